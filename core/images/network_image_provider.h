#pragma once

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QtQml/qqml.h>

#include <functional>

class NetworkImageCache;
class QQmlEngine;

// Serves "image://netimage/<percent-encoded address>" from the network-image cache. A refused address or a
// failed fetch ends the response with an error text, so the Image's status becomes Error and the view shows its
// fallback. Pictures are decoded at the requested size (sourceSize), keeping the aspect ratio.
class NetworkImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *kProviderId = "netimage";

    // `cache` null: NetworkImageCache::instance(), looked up at each request (made at the first).
    explicit NetworkImageProvider(NetworkImageCache *cache = nullptr);

    // Adds the provider to the engine (which owns it), replacing one it had.
    static void install(QQmlEngine *engine, NetworkImageCache *cache = nullptr);
    // Adds the provider unless the engine has one under kProviderId. Start-up calls it before any page exists.
    static void ensureInstalled(QQmlEngine *engine);
    // The Image source of an address; "" for an empty address (an Image without source shows its fallback).
    static QString sourceFor(const QString &address);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    NetworkImageCache *m_cache;
};

// For QML: the source of a network picture and clearing the whole cache (the storage screen). NetworkImage.qml
// is the view over it.
class NetworkImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString source(const QString &address) { return NetworkImageProvider::sourceFor(address); }
    // Whether the cache would fetch the address (http or https with a host).
    Q_INVOKABLE static bool isFetchable(const QString &address);
    Q_INVOKABLE static void clearAll();
};
