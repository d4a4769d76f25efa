#pragma once

#include "core/models/media_list_model.h"
#include "engine/value.h"

#include <QList>
#include <QString>

// One cast member as the movie database describes them, with the combined credits already turned into
// catalogue items. Built only by fromJson.
class PersonDetailsModel {
public:
    struct Fields {
        int id = 0;
        QString name = QStringLiteral("Unknown");
        QString biography;
        QString profileUrl;  // image server + "/t/p/w500" + profile_path; empty without one
        QString birthday;    // the service's text, unparsed
        QString placeOfBirth;
        QString knownForDepartment = QStringLiteral("Acting");
        QList<MediaListModel> knownFor;      // top 15 credits by vote average
        QList<MediaListModel> movieCredits;  // newest first, undated last
        QList<MediaListModel> tvCredits;     // newest first, undated last
    };

    static constexpr int kKnownForCount = 15;

    PersonDetailsModel() = default;

    // Reads a person answer. Cast entries that are not maps or have no poster_path (missing or null) are
    // skipped, the first entry of an id wins, and an entry with a field of the wrong kind is dropped (its id
    // still blocks later ones). Raises ModelReadError for a person field of the wrong kind and for a cast
    // entry whose id is present but not an integer.
    static PersonDetailsModel fromJson(const engine::ValueMap &json);

    // The credits ordered by release date compared as text, greatest first; undated ones last. Stable: equal
    // dates keep their order.
    static QList<MediaListModel> sortedByReleaseDate(QList<MediaListModel> credits);

    const Fields &fields() const { return m_f; }
    int id() const { return m_f.id; }
    const QString &name() const { return m_f.name; }
    const QString &biography() const { return m_f.biography; }
    const QString &profileUrl() const { return m_f.profileUrl; }
    const QString &birthday() const { return m_f.birthday; }
    const QString &placeOfBirth() const { return m_f.placeOfBirth; }
    const QString &knownForDepartment() const { return m_f.knownForDepartment; }
    const QList<MediaListModel> &knownFor() const { return m_f.knownFor; }
    const QList<MediaListModel> &movieCredits() const { return m_f.movieCredits; }
    const QList<MediaListModel> &tvCredits() const { return m_f.tvCredits; }

private:
    explicit PersonDetailsModel(Fields fields) : m_f(std::move(fields)) {}

    Fields m_f;
};
