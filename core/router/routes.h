#pragma once

#include "core/models/media_list_model.h"
#include "core/playback/player_params.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// Where a page opens: its location and the extra handed to it.
struct RouteTarget {
    QString location;
    QVariant extra;
};

// Composes every location the screens open, each parameter percent-encoded as the route patterns decode it.
// In QML the open* calls push the page:
//
//   Routes.openTitle(item)                      // /media/<type>/<id>, the item as extra
//   Routes.openPerson(id, name, picture)        // /person/<id>, {name, profileUrl}
//   Routes.openGenre(id, name)                  // /genre/<id>, {title}
//   Routes.openNetwork(name)                    // /network/<name>, {title}
//   Routes.openFolder(folder)                   // /playlist-details, the folder (a playlistModel) as extra
//   Routes.openHistory(), Routes.openDownloads(), Routes.openSettings(), Routes.showSearchTab()
//   Routes::activeSearch(query)                 // /search/active-search, the first query (if any) as extra
// The tabs' own locations are their branch roots' patterns (ShellTabs); /live-sports is reached only by its
// location.
//   Routes.openPlayer(parameters)               // /player, the player parameter map
//   Routes.openEmbedPlayer(address)             // /embed-player, the page address
class Routes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Routes *create(QQmlEngine *, QJSEngine *);

    static RouteTarget title(const MediaListModel &item);
    static QString titleLocation(const QString &type, qint64 id);
    // A missing name or picture is handed as none (the page names "Cast Member" and shows no picture).
    static RouteTarget person(qint64 id, const std::optional<QString> &name,
                              const std::optional<QString> &picture = std::nullopt);
    static RouteTarget genre(qint64 id, const QString &name);
    static RouteTarget network(const QString &name);

    // The title page of an item (a MediaListModel, or a map with mediaType and id); "" for anything else.
    Q_INVOKABLE static QString locationOf(const QVariant &item);
    Q_INVOKABLE static void openTitle(const QVariant &item);
    // An empty name or picture counts as none.
    Q_INVOKABLE static void openPerson(qint64 id, const QString &name, const QString &picture = QString());
    Q_INVOKABLE static void openGenre(qint64 id, const QString &name);
    Q_INVOKABLE static void openNetwork(const QString &name);

    // --- the library's pages, the settings and the search tab ---
    static RouteTarget folder(const QVariant &folder);
    Q_INVOKABLE static void openFolder(const QVariant &folder);
    Q_INVOKABLE static void openHistory();
    Q_INVOKABLE static void openDownloads();
    Q_INVOKABLE static void openSettings();
    // Switches to the search tab, as the tab bar does.
    Q_INVOKABLE static void showSearchTab();
    // The search page with its field, on the search tab; an empty query as none.
    static RouteTarget activeSearch(const QString &initialQuery);
    // The players: the server player and the MovieBox player with their parameters, the web player with the
    // address of its page.
    static RouteTarget player(const PlayerParams &parameters);
    static RouteTarget movieBoxPlayer(const PlayerParams &parameters);
    static RouteTarget embedPlayer(const QString &address);
    // `parameters` as PlayerParams::toMap makes them (a face hands them over); the route checks them.
    Q_INVOKABLE static void openPlayer(const QVariantMap &parameters);
    Q_INVOKABLE static void openEmbedPlayer(const QString &address);

private:
    explicit Routes(QObject *parent = nullptr);
};
