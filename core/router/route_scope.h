#pragma once

#include "core/router/route_holders.h"
#include "core/router/route_table.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

// One opened page: its route, location and values, and its state holder. The holder is made at its first
// read (from the route's factory) and closed when the scope goes, that is when its page is removed; a handler
// of the holder that is still waiting then emits nothing. A holder that cannot be made fails the scope: its
// page becomes the route error page, naming the route and the reason.
class RouteScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by AppRouter")
    Q_PROPERTY(QString location READ location CONSTANT)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString screen READ screen CONSTANT)
    Q_PROPERTY(QString transition READ transition CONSTANT)
    Q_PROPERTY(int branch READ branch CONSTANT)
    Q_PROPERTY(bool branchRoot READ branchRoot CONSTANT)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(QString error READ error NOTIFY failedChanged)
    Q_PROPERTY(QUrl page READ page NOTIFY failedChanged)
    Q_PROPERTY(QVariantMap arguments READ arguments CONSTANT)
    Q_PROPERTY(bool hasHolder READ hasHolder CONSTANT)
    // The page's own face: reading it makes the holder; null for a route without one.
    Q_PROPERTY(QObject *face READ face NOTIFY faceChanged)

public:
    // `table` is the table the resolution points into; the scope keeps it alive.
    RouteScope(RouteResolution resolution, std::shared_ptr<const RouteTable> table, QObject *parent = nullptr);
    ~RouteScope() override;

    QString location() const { return m_resolution.location; }
    QString path() const;
    QString name() const;
    QString screen() const;
    // "slide", "default" or "fade"; the error page uses "default".
    QString transition() const;
    int branch() const;
    bool branchRoot() const;
    bool failed() const { return !m_resolution.ok() || !m_holderError.isEmpty(); }
    QString error() const { return m_holderError.isEmpty() ? m_resolution.error : m_holderError; }
    QUrl page() const;
    QVariantMap arguments() const { return m_resolution.values; }
    // One of the arguments, undefined in QML when the route has none of that name.
    Q_INVOKABLE QVariant argument(const QString &name) const { return m_resolution.values.value(name); }
    const RouteResolution &resolution() const { return m_resolution; }

    // Whether the route builds a holder, and whether it has been made.
    bool hasHolder() const;
    bool holderMade() const { return m_made; }
    // The face QML reads (made with the holder at the first read), or null.
    QObject *face() const;
    // The holder itself, made at the first read; null for a route without one.
    std::shared_ptr<StateHolderBase> stateHolder() const;

    // The page takes the scope: the scope, and with it the holder, goes when the page is destroyed.
    Q_INVOKABLE void adopt(QObject *page);
    // Closes the holder now (it is closed anyway when the scope goes).
    void close();

signals:
    void faceChanged();
    void failedChanged();

private:
    void make() const;

    std::shared_ptr<const RouteTable> m_table;
    RouteResolution m_resolution;
    mutable bool m_made = false;
    mutable QString m_holderError;
    mutable std::shared_ptr<StateHolderBase> m_holder;
    mutable QPointer<QObject> m_face;
};
