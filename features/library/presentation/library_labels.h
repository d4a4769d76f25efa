#pragma once

#include <QObject>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

// The texts of the library, history, watchlist and folder views, kept out of QML so they can be table-tested.
namespace library_labels {

// Mobile continue-watching cover: "S2 • E5" when the episode is known, else "Series" for a series, "Movie".
QString byEpisode(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode);
// Desktop and television continue-watching cards: "S2 E5" for a series (each 1 when absent), else "Movie".
QString byKindDefaultOne(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode);
// Desktop history card, television history tile: "S3 • E1" for a series with a season (episode 1 when absent),
// else the type label.
QString byKindAndSeason(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode,
                        const QString &typeLabel);
// Mobile history tile: the type label, then " • " and the year when there is one.
QString typeOnly(const QString &typeLabel, const QString &year);
// "3 items", also for 1 and 0.
QString folderCount(int count);
// The icon glyph of a folder icon name; any name outside the six known ones gives the folder's.
QString folderGlyph(const QString &iconName);
// The rating as shown after a star: library and history views only above 0, the watchlist and folders always.
// Empty when no rating shows.
QString ratingText(double voteAverage, const QString &rating, bool always);
QString titleOrUntitled(const QString &title);
QString overviewOrPlaceholder(const QString &overview);
// Whether a title of that media type passes the filter "All", "movie" or "tv".
bool passesFilter(const QString &mediaType, const QString &filter);
// "No saved movies" / "No saved series" followed by `ending`.
QString noneOfFilter(const QString &filter, const QString &ending);

}  // namespace library_labels

// QML access to the texts above. Season and episode undefined or null when absent.
class LibraryLabels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit LibraryLabels(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString byEpisode(const QString &mediaType, const QVariant &season, const QVariant &episode);
    Q_INVOKABLE static QString byKindDefaultOne(const QString &mediaType, const QVariant &season,
                                                const QVariant &episode);
    Q_INVOKABLE static QString byKindAndSeason(const QString &mediaType, const QVariant &season,
                                               const QVariant &episode, const QString &typeLabel);
    Q_INVOKABLE static QString typeOnly(const QString &typeLabel, const QString &year);
    Q_INVOKABLE static QString folderCount(int count);
    Q_INVOKABLE static QString folderGlyph(const QString &iconName);
    Q_INVOKABLE static QString ratingText(double voteAverage, const QString &rating, bool always);
    Q_INVOKABLE static QString titleOrUntitled(const QString &title);
    Q_INVOKABLE static QString overviewOrPlaceholder(const QString &overview);
    Q_INVOKABLE static bool passesFilter(const QString &mediaType, const QString &filter);
    Q_INVOKABLE static QString noneOfFilter(const QString &filter, const QString &ending);
};

// The rows of a list model whose "mediaType" passes `filter` ("All", "movie" or "tv"), kept in order and changed
// in place as the source changes.
class MediaTypeFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ sourceModel WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit MediaTypeFilterModel(QObject *parent = nullptr);

    void setSource(QAbstractItemModel *source);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    int count() const { return rowCount(); }
    // The source row of a shown row.
    Q_INVOKABLE int sourceRow(int row) const;

signals:
    void sourceChanged();
    void filterChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_filter = QStringLiteral("All");
    int m_typeRole = -1;
};
