#pragma once

#include "engine/value.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration>

#include <optional>

// One catalogue item (film, series or person) as the movie database lists it, plus the library's fields. Also the
// stored record of the watch history, the watchlist and the folders. Immutable: changed copies come from copyWith.
// No equality of its own. In QML a value type: optional values read as undefined (numbers, dates) or "" (texts).
class MediaListModel {
    Q_GADGET
    QML_VALUE_TYPE(mediaListModel)

    Q_PROPERTY(bool adult READ adult CONSTANT)
    Q_PROPERTY(QString backdropPath READ qmlBackdropPath CONSTANT)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString title READ qmlTitle CONSTANT)
    Q_PROPERTY(QString originalLanguage READ qmlOriginalLanguage CONSTANT)
    Q_PROPERTY(QString originalTitle READ qmlOriginalTitle CONSTANT)
    Q_PROPERTY(QString overview READ overview CONSTANT)
    Q_PROPERTY(QString posterPath READ qmlPosterPath CONSTANT)
    Q_PROPERTY(QString mediaType READ mediaType CONSTANT)
    Q_PROPERTY(QVariantList genreIds READ qmlGenreIds CONSTANT)
    Q_PROPERTY(double popularity READ popularity CONSTANT)
    Q_PROPERTY(QString releaseDate READ qmlReleaseDate CONSTANT)
    Q_PROPERTY(double voteAverage READ voteAverage CONSTANT)
    Q_PROPERTY(qint64 voteCount READ voteCount CONSTANT)
    Q_PROPERTY(double progress READ progress CONSTANT)
    Q_PROPERTY(qint64 lastPositionMs READ lastPositionMs CONSTANT)
    Q_PROPERTY(QVariant seasonNumber READ qmlSeasonNumber CONSTANT)
    Q_PROPERTY(QVariant episodeNumber READ qmlEpisodeNumber CONSTANT)
    Q_PROPERTY(QVariant lastWatchedAt READ qmlLastWatchedAt CONSTANT)
    Q_PROPERTY(QString posterUrl READ qmlPosterUrl CONSTANT)
    Q_PROPERTY(QString backdropUrl READ qmlBackdropUrl CONSTANT)
    Q_PROPERTY(QString year READ year CONSTANT)
    Q_PROPERTY(QString typeLabel READ typeLabel CONSTANT)
    Q_PROPERTY(QString rating READ rating CONSTANT)

public:
    // Every field, with the defaults of a missing key.
    struct Fields {
        bool adult = false;
        std::optional<QString> backdropPath;
        qint64 id = 0;
        std::optional<QString> title;
        std::optional<QString> originalLanguage;
        std::optional<QString> originalTitle;
        QString overview;
        std::optional<QString> posterPath;
        QString mediaType = QStringLiteral("movie");
        QList<qint64> genreIds;
        double popularity = 0.0;
        std::optional<QString> releaseDate;
        double voteAverage = 0.0;
        qint64 voteCount = 0;
        double progress = 0.0;
        qint64 lastPositionMs = 0;
        std::optional<qint64> seasonNumber;
        std::optional<qint64> episodeNumber;
        std::optional<QDateTime> lastWatchedAt;
        int lastWatchedAtMicros = 0;  // below the millisecond, kept so a stored time reads back unchanged
    };

    // The fields copyWith replaces; an absent one is kept.
    struct Changes {
        std::optional<double> progress = std::nullopt;
        std::optional<QDateTime> lastWatchedAt = std::nullopt;
        std::optional<qint64> seasonNumber = std::nullopt;
        std::optional<qint64> episodeNumber = std::nullopt;
    };

    MediaListModel() = default;
    explicit MediaListModel(Fields fields);

    // Reads a list item or stored record. `type` is the media type when the map has no "media_type".
    // Raises ModelReadError: WrongKind for a value of the wrong kind, BadFormat for a "last_watched_at" text that is
    // no ISO-8601 date-time. Missing or null keys take their defaults.
    static MediaListModel fromJson(const engine::ValueMap &json, const QString &type = QStringLiteral("movie"));
    // The 19 keys, in field order, every one present (null for an absent value), always under the film keys.
    engine::ValueMap toJson() const;
    MediaListModel copyWith(const Changes &changes) const;

    const Fields &fields() const { return m_f; }
    bool adult() const { return m_f.adult; }
    const std::optional<QString> &backdropPath() const { return m_f.backdropPath; }
    qint64 id() const { return m_f.id; }
    const std::optional<QString> &title() const { return m_f.title; }
    const std::optional<QString> &originalLanguage() const { return m_f.originalLanguage; }
    const std::optional<QString> &originalTitle() const { return m_f.originalTitle; }
    QString overview() const { return m_f.overview; }
    const std::optional<QString> &posterPath() const { return m_f.posterPath; }
    QString mediaType() const { return m_f.mediaType; }
    const QList<qint64> &genreIds() const { return m_f.genreIds; }
    double popularity() const { return m_f.popularity; }
    const std::optional<QString> &releaseDate() const { return m_f.releaseDate; }
    double voteAverage() const { return m_f.voteAverage; }
    qint64 voteCount() const { return m_f.voteCount; }
    double progress() const { return m_f.progress; }
    qint64 lastPositionMs() const { return m_f.lastPositionMs; }
    std::optional<qint64> seasonNumber() const { return m_f.seasonNumber; }
    std::optional<qint64> episodeNumber() const { return m_f.episodeNumber; }
    const std::optional<QDateTime> &lastWatchedAt() const { return m_f.lastWatchedAt; }

    // Derived on every read.
    std::optional<QString> posterUrl() const;    // image server + "/t/p/w500" + path; "http…" paths unchanged
    std::optional<QString> backdropUrl() const;  // image server + "/t/p/original" + path
    QString year() const;                        // first four characters of the release date, else ""
    QString typeLabel() const;                   // "TV Series" for "tv", else "Movie"
    QString rating() const;                      // vote average with one decimal: "7.3", "0.0"

    // One digit after the point; an exact tie rounds away from zero (7.25 -> "7.3").
    static QString fixedOneDecimal(double value);

private:
    QString qmlBackdropPath() const { return m_f.backdropPath.value_or(QString()); }
    QString qmlTitle() const { return m_f.title.value_or(QString()); }
    QString qmlOriginalLanguage() const { return m_f.originalLanguage.value_or(QString()); }
    QString qmlOriginalTitle() const { return m_f.originalTitle.value_or(QString()); }
    QString qmlPosterPath() const { return m_f.posterPath.value_or(QString()); }
    QString qmlReleaseDate() const { return m_f.releaseDate.value_or(QString()); }
    QVariantList qmlGenreIds() const;
    QVariant qmlSeasonNumber() const;
    QVariant qmlEpisodeNumber() const;
    QVariant qmlLastWatchedAt() const;
    QString qmlPosterUrl() const { return posterUrl().value_or(QString()); }
    QString qmlBackdropUrl() const { return backdropUrl().value_or(QString()); }

    Fields m_f;
};
