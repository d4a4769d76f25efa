/*
 * Fetches a person through the client and turns the answer into a model. getPersonDetails builds
 * the address outside any guard, awaits the GET, and parses only a 200 or 304 with a non-null body
 * through readPerson. Any exception inside the guard is logged and answers none. readPerson
 * accepts a map body, or a text body holding JSON, and raises ModelReadError for any other shape.
 */
#include "features/person_details/data/repositories/person_details_repository.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/models/model_read_error.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcPersonDetails, "zentaphor.person_details.repository")

namespace {

QString personTag(qint64 personId) { return QString::number(personId); }

}  // namespace

PersonDetailsRepository::PersonDetailsRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

PersonDetailsRepository::~PersonDetailsRepository() = default;

PersonDetailsModel PersonDetailsRepository::readPerson(const ApiResponse &response) {
    engine::Value body = response.data;
    // A text body is parsed first; e.g. the text {"id":1} becomes a map and goes on to fromJson.
    if (body.isString()) {
        bool ok = false;
        body = engine::Value::fromJsonText(body.toString().toUtf8(), &ok);
        if (!ok) throw ModelReadError(ModelReadError::Kind::BadFormat, QStringLiteral("the answer is not JSON"));
    }
    // A text body that parses to a list or a number fails here too, with its type name in the
    // message.
    if (!body.isMap())
        throw ModelReadError(ModelReadError::Kind::WrongKind,
                             QStringLiteral("the answer must be an object, not %1")
                                 .arg(QLatin1String(engine::Value::typeName(body.type()))));
    return PersonDetailsModel::fromJson(body.toMap());
}

QCoro::Task<std::optional<PersonDetailsModel>> PersonDetailsRepository::getPersonDetails(qint64 personId) {
    // Outside the guard below: a configuration that is not loaded is the caller's error.
    const QString address = ApiConstants::personDetails(personId);
    // The address is not logged: it would name the service's host.
    qCDebug(lcPersonDetails).noquote() << QStringLiteral("[PersonDetailsRepository] Fetching Person Details | Person ID: ") +
                                              personTag(personId);
    std::optional<PersonDetailsModel> person;
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await m_client->get(address);
        // Any other status, or a null body, leaves person empty without logging anything.
        if ((response.statusCode == 200 || response.statusCode == 304) && !response.data.isNull()) {
            person = readPerson(response);
            qCDebug(lcPersonDetails).noquote()
                << QStringLiteral("[PersonDetailsRepository] Parsed Person Details successfully | Name: %1 | Credits: %2 titles")
                       .arg(person->name())
                       .arg(person->movieCredits().size() + person->tvCredits().size());
        }
    } catch (const ApiError &) {
        // Request failures are logged here; any other exception, such as one from readPerson, is
        // kept and logged after the try block, and both paths answer none.
        qCDebug(lcPersonDetails).noquote()
            << QStringLiteral("[PersonDetailsRepository] Request failed for Person ID: %1 (%2)")
                   .arg(personTag(personId), describeFailure(std::current_exception()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCDebug(lcPersonDetails).noquote()
            << QStringLiteral("[PersonDetailsRepository] Unexpected error fetching person details for Person ID: %1 (%2)")
                   .arg(personTag(personId), describeFailure(failure));
    // person stays empty on every failure path, so callers get none instead of an exception.
    co_return person;
}
