#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <optional>

// Small rules of the home views (tiles, continue-watching cards, desktop rows), kept out of QML so they can be
// table-tested.
namespace home_view {

// Which arrows a desktop row shows for its scroll offset.
struct ArrowFlags {
    bool left = false;
    bool right = true;
};

// "S<season> E<episode>" for a series entry (each 1 when absent), "Movie" for anything else.
QString episodeLabel(const QString &mediaType, std::optional<qint64> season, std::optional<qint64> episode);
// The card's picture: the backdrop, else the poster, else "" (the fallback block).
QString pictureOf(const QString &backdropUrl, const QString &posterUrl);
// Left when the offset is past 20, right while it is more than 20 short of the end.
ArrowFlags arrowFlags(double offset, double maxExtent);
// Where an arrow press scrolls to: offset + delta, kept within 0 and the maximum extent.
double scrollTarget(double offset, double delta, double maxExtent);
// Rating, " • ", then the year (which may be empty).
QString ratingLine(const QString &rating, const QString &year);
// A hero's type line: the type, " • ", then the year (which may be empty).
QString typeLine(const QString &typeLabel, const QString &year);
// The title a hero shows: the title, "Untitled" for one without.
QString heading(const QString &title);
// Side inset of the mobile page: 32 in a landscape window, else 18.
int mobileSideInset(double width, double height);

}  // namespace home_view

// QML access to the rules above.
class HomeViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit HomeViewRules(QObject *parent = nullptr) : QObject(parent) {}

    // The scroll step of a desktop row's arrows.
    static constexpr double kArrowStep = 500;

    // `season` and `episode` undefined or null when absent.
    Q_INVOKABLE static QString episodeLabel(const QString &mediaType, const QVariant &season,
                                            const QVariant &episode);
    Q_INVOKABLE static QString pictureOf(const QString &backdropUrl, const QString &posterUrl);
    // {left, right}.
    Q_INVOKABLE static QVariantMap arrowFlags(double offset, double maxExtent);
    Q_INVOKABLE static double scrollTarget(double offset, double delta, double maxExtent);
    Q_INVOKABLE static QString ratingLine(const QString &rating, const QString &year);
    Q_INVOKABLE static int mobileSideInset(double width, double height);
    // The id of a mediaListModel value; undefined for anything else and for a title without one (id 0).
    Q_INVOKABLE static QVariant titleId(const QVariant &item);
};
