/*
 * Presents one PersonDetailsBloc to QML. Each new state goes through apply, which keeps a copy in
 * m_shown for the accessors and rebuilds four keyed list models from it. load adds a request for
 * the stored person id. credits hands the lists out by pointer while the face keeps ownership, and
 * media looks a row's key back up to its MediaListModel.
 */
#include "features/person_details/presentation/person_details_face.h"

#include "core/models/media_row.h"
#include "core/models/preview_text.h"

#include <QQmlEngine>

PersonDetailsFace::PersonDetailsFace(std::shared_ptr<PersonDetailsBloc> bloc, qint64 personId, QObject *parent)
    : StateFace(parent),
      m_knownFor(media_row::roles(), QByteArrayLiteral("key")),
      m_allCredits(media_row::roles(), QByteArrayLiteral("key")),
      m_movieCredits(media_row::roles(), QByteArrayLiteral("key")),
      m_tvCredits(media_row::roles(), QByteArrayLiteral("key")),
      m_personId(personId),
      m_bloc(this, std::move(bloc), [this](const PersonDetailsState &state) { apply(state); }) {
    // credits() hands these to QML, which would otherwise own (and delete) what an invokable returns.
    for (KeyedListModel *model : {&m_knownFor, &m_allCredits, &m_movieCredits, &m_tvCredits})
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    // Applies the state the bloc already holds, so the lists and accessors reflect it before any
    // later change.
    apply(m_bloc.state());
}

const PersonDetailsModel *PersonDetailsFace::person() const {
    const auto *loaded = std::get_if<PersonDetailsLoaded>(&m_shown);
    return loaded ? &loaded->person : nullptr;
}

QString PersonDetailsFace::errorMessage() const {
    const auto *error = std::get_if<PersonDetailsError>(&m_shown);
    return error ? error->message : QString();
}

QVariantList PersonDetailsFace::facts() const {
    const PersonDetailsModel *shown = person();
    return shown ? PersonDetailsRules::badges(shown->knownForDepartment(), shown->birthday(), shown->placeOfBirth())
                 : QVariantList();
}

QString PersonDetailsFace::biographyPreview() const { return preview_text::of(biography()); }

// Any filter other than "movies" or "tv", including an empty one, answers the combined list.
KeyedListModel *PersonDetailsFace::credits(const QString &filter) {
    if (filter == QLatin1String("movies")) return &m_movieCredits;
    if (filter == QLatin1String("tv")) return &m_tvCredits;
    return &m_allCredits;
}

// An unknown key answers a default-constructed MediaListModel.
MediaListModel PersonDetailsFace::media(const QString &key) const { return m_records.value(key); }

void PersonDetailsFace::load() { m_bloc.holder().add(PersonDetailsRequested{m_personId}); }

void PersonDetailsFace::apply(const PersonDetailsState &state) {
    // Stands in when nothing is loaded, so every list is emptied through the same code path.
    static const PersonDetailsModel nobody;
    m_shown = state;
    const auto *loaded = std::get_if<PersonDetailsLoaded>(&m_shown);
    const PersonDetailsModel &shown = loaded ? loaded->person : nobody;
    m_counts = loaded ? persondetails::creditCounts(shown) : persondetails::CreditCounts{};
    // Each credit's row is made once and shared by the lists that show it.
    m_records.clear();
    QHash<QString, QVariantMap> made;
    const auto rows = [&](const QList<MediaListModel> &items) {
        QList<QVariantMap> out;
        out.reserve(items.size());
        for (const MediaListModel &item : items) {
            const QString key = media_row::key(item);
            auto it = made.constFind(key);
            // A key already seen in an earlier list reuses that row; e.g. a film in both
            // movieCredits and knownFor yields one map and one record.
            if (it == made.constEnd()) {
                it = made.insert(key, media_row::of(item));
                m_records.insert(key, item);
            }
            out.append(*it);
        }
        return out;
    };
    m_movieCredits.setRows(rows(shown.movieCredits()));
    m_tvCredits.setRows(rows(shown.tvCredits()));
    m_allCredits.setRows(rows(persondetails::filteredCredits(shown, QStringLiteral("all"))));
    m_knownFor.setRows(rows(shown.knownFor()));
}
