#include "features/person_details/presentation/person_details_face.h"

#include <QHash>
#include <QQmlEngine>

namespace {

QString keyOf(const MediaListModel &item) { return item.mediaType() + QLatin1Char('/') + QString::number(item.id()); }

// Each credit's row is made once and shared by the lists that show it.
class RowCache {
public:
    QList<QVariantMap> rowsOf(const QList<MediaListModel> &items) {
        QList<QVariantMap> rows;
        rows.reserve(items.size());
        for (const MediaListModel &item : items) {
            const QString key = keyOf(item);
            auto it = m_rows.constFind(key);
            if (it == m_rows.constEnd()) it = m_rows.insert(key, PersonDetailsFace::rowOf(item));
            rows.append(*it);
        }
        return rows;
    }

private:
    QHash<QString, QVariantMap> m_rows;
};

}  // namespace

PersonDetailsFace::PersonDetailsFace(std::shared_ptr<PersonDetailsBloc> bloc, QObject *parent)
    : StateFace(parent),
      m_knownFor(rowRoles(), QByteArrayLiteral("key")),
      m_allCredits(rowRoles(), QByteArrayLiteral("key")),
      m_movieCredits(rowRoles(), QByteArrayLiteral("key")),
      m_tvCredits(rowRoles(), QByteArrayLiteral("key")),
      m_bloc(this, std::move(bloc), [this](const PersonDetailsState &state) { apply(state); }) {
    // credits() hands these to QML, which would otherwise own (and delete) what an invokable returns.
    for (KeyedListModel *model : {&m_knownFor, &m_allCredits, &m_movieCredits, &m_tvCredits})
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    apply(m_bloc.state());
}

QList<QByteArray> PersonDetailsFace::rowRoles() {
    return {"key", "id", "mediaType", "title", "posterUrl", "year", "rating", "item"};
}

QVariantMap PersonDetailsFace::rowOf(const MediaListModel &item) {
    return {
        {QStringLiteral("key"), keyOf(item)},
        {QStringLiteral("id"), item.id()},
        {QStringLiteral("mediaType"), item.mediaType()},
        {QStringLiteral("title"), item.title().value_or(QString())},
        {QStringLiteral("posterUrl"), item.posterUrl().value_or(QString())},
        {QStringLiteral("year"), item.year()},
        {QStringLiteral("rating"), item.rating()},
        {QStringLiteral("item"), QVariant::fromValue(item)},
    };
}

const PersonDetailsModel *PersonDetailsFace::person() const {
    const auto *loaded = std::get_if<PersonDetailsLoaded>(&m_shown);
    return loaded ? &loaded->person : nullptr;
}

QString PersonDetailsFace::errorMessage() const {
    const auto *error = std::get_if<PersonDetailsError>(&m_shown);
    return error ? error->message : QString();
}

KeyedListModel *PersonDetailsFace::credits(const QString &filter) {
    if (filter == QLatin1String("movies")) return &m_movieCredits;
    if (filter == QLatin1String("tv")) return &m_tvCredits;
    return &m_allCredits;
}

void PersonDetailsFace::request(qint64 personId) { m_bloc.holder().add(PersonDetailsRequested{personId}); }

void PersonDetailsFace::apply(const PersonDetailsState &state) {
    static const PersonDetailsModel nobody;
    m_shown = state;
    const auto *loaded = std::get_if<PersonDetailsLoaded>(&m_shown);
    const PersonDetailsModel &shown = loaded ? loaded->person : nobody;
    m_status = std::visit(
        [](const auto &s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, PersonDetailsLoading>) return Loading;
            else if constexpr (std::is_same_v<S, PersonDetailsLoaded>) return Loaded;
            else if constexpr (std::is_same_v<S, PersonDetailsError>) return Error;
            else return Initial;
        },
        state);
    m_counts = loaded ? persondetails::creditCounts(shown) : persondetails::CreditCounts{};
    RowCache rows;
    m_movieCredits.setRows(rows.rowsOf(shown.movieCredits()));
    m_tvCredits.setRows(rows.rowsOf(shown.tvCredits()));
    m_allCredits.setRows(rows.rowsOf(persondetails::filteredCredits(shown, QStringLiteral("all"))));
    m_knownFor.setRows(rows.rowsOf(shown.knownFor()));
}
