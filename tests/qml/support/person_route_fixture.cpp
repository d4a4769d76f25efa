/*
 * Lets QML tests open the real person page through AppRouter by swapping in a route factory at
 * /person/:id. The factory builds a PersonDetailsBloc over a scripted repository. That repository
 * asks the fixture for its answer, logs each requested id there, and may wait for release(). The
 * constructor installs a television query reading the fixture's flag. The destructor restores it,
 * and also the route's first factory if install() ran.
 */
#include "person_route_fixture.h"

#include "features/person_details/presentation/bloc/person_details_bloc.h"
#include "features/person_details/presentation/person_details_face.h"

#include "core/api/api_types.h"
#include "core/router/app_router.h"

#include <QCoroSignal>
#include <QDir>
#include <QPointer>

namespace {

// The same pattern is used to replace the factory and to put the old one back.
const QString kPerson = QStringLiteral("/person/:id");

class ScriptedPersonRepository : public PersonDetailsRepository {
public:
    explicit ScriptedPersonRepository(PersonRouteFixture *fixture) : PersonDetailsRepository(nullptr), m_fixture(fixture) {}

    // The fixture is re-read after the wait because it may be destroyed meanwhile, and then the
    // result is nullopt. An empty answer gives nullopt. Any other answer is parsed as a status 200
    // JSON body through readPerson.
    QCoro::Task<std::optional<PersonDetailsModel>> getPersonDetails(qint64 personId) override {
        QPointer<PersonRouteFixture> fixture = m_fixture;
        if (!fixture) co_return std::nullopt;
        fixture->record(personId);
        // The id is recorded before any wait, so tests see the request while the answer is still
        // held.
        if (fixture->holding()) co_await qCoro(fixture.data(), &PersonRouteFixture::released);
        if (!fixture || fixture->answer().isEmpty()) co_return std::nullopt;
        ApiResponse response;
        response.statusCode = 200;
        response.data = engine::Value::fromJsonText(fixture->answer().toUtf8());
        co_return readPerson(response);
    }

private:
    QPointer<PersonRouteFixture> m_fixture;
};

}  // namespace

PersonRouteFixture::PersonRouteFixture(QObject *parent) : QObject(parent) {
    QPointer<PersonRouteFixture> self(this);
    // The lambda holds a QPointer, so it answers false once the fixture is gone instead of reading
    // freed memory.
    m_savedQuery = LayoutChooser::setTelevisionQuery([self] { return self && self->m_television; });
}

PersonRouteFixture::~PersonRouteFixture() {
    if (m_installed) AppRouter::instance()->replaceHolder(kPerson, m_saved);
    LayoutChooser::setTelevisionQuery(m_savedQuery);
}

QString PersonRouteFixture::artifactsDir() {
    const QString dir = QStringLiteral(ZEN_ARTIFACTS_DIR);
    // The folder is created on each read, so screenshots can be written there at once.
    QDir().mkpath(dir);
    return dir;
}

void PersonRouteFixture::install() {
    // A single repository is shared by every bloc the route makes after this call, and each route
    // open gets a new bloc and face.
    auto repository = std::make_shared<ScriptedPersonRepository>(this);
    RouteHolderFactory previous =
        AppRouter::instance()->replaceHolder(kPerson, [repository](const RouteArguments &a) {
            auto bloc = std::make_shared<PersonDetailsBloc>(repository);
            return RouteHolder{bloc, new PersonDetailsFace(bloc, a.integer(QStringLiteral("id")))};
        });
    // Only the first install keeps the replaced factory. A later install would otherwise save the
    // fixture's own factory and never restore the real one.
    if (!m_installed) m_saved = std::move(previous);
    m_installed = true;
}

void PersonRouteFixture::release() { Q_EMIT released(); }

void PersonRouteFixture::record(qint64 personId) {
    m_requests.append(personId);
    Q_EMIT requestsChanged();
}
