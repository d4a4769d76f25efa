#pragma once

#include "core/models/media_list_model.h"
#include "core/router/routes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class RouteScope;

// Where the search pages lead: a result to its title or person page, a streaming-service tile to its listing,
// a genre tile to its listing, a recent search to the active-search page. Every layout opens through here.
class SearchNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The platform names of the streaming-service tiles, in table order.
    Q_PROPERTY(QStringList streamingPlatforms READ streamingPlatforms CONSTANT)
    // The genre tiles: {id, title, icon, startColor, endColor}, in display order.
    Q_PROPERTY(QVariantList exploreGenres READ exploreGenres CONSTANT)

public:
    using Target = RouteTarget;

    static SearchNavigation *create(QQmlEngine *, QJSEngine *);

    // A person opens /person/:id with {name, profileUrl} (no profileUrl without a picture); anything else
    // opens /media/:type/:id with the item itself.
    static Target resultTarget(const MediaListModel &item);
    static Target networkTarget(const QString &platformName);
    static Target genreTarget(qint64 genreId, const QString &title);

    // Pushes the result's page.
    static void openResult(const MediaListModel &item);

    static QStringList streamingPlatforms();
    static QVariantList exploreGenres();

    Q_INVOKABLE void openNetwork(const QString &platformName) const;
    Q_INVOKABLE void openGenre(qint64 genreId, const QString &title) const;
    // The "Active Search" page; with a text, the page starts with it in its field and searches it.
    Q_INVOKABLE void openActiveSearch(const QString &initialQuery = QString()) const;
    // The text an active-search page was opened with; "" when none.
    Q_INVOKABLE static QString initialQueryOf(RouteScope *route);

private:
    explicit SearchNavigation(QObject *parent = nullptr);
};
