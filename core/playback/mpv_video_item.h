#pragma once

#include "core/playback/mpv_controller.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <memory>
#include <mutex>

class MpvVideoItem;

// Lets libmpv's render-update callback (any thread) ask the item for a new frame while the item exists.
class MpvUpdateRelay {
public:
    explicit MpvUpdateRelay(MpvVideoItem *item) : m_item(item) {}
    void requestUpdate();
    void forget();

private:
    std::mutex m_mutex;
    MpvVideoItem *m_item;
};

// Draws an MpvController's video. The render context is made on the render thread when the item first draws a
// controller, and freed there before a replacing controller's context is made; the controller then turns its
// video on (and starts an open that waited for the item).
// While the item sits on the window's origin corner (GL's bottom-left: the whole window, or the window below a
// title bar), upright, opaque and unclipped, libmpv draws straight into the window within the scene (items above it
// still draw over it); otherwise (also inside a layer) it draws into a framebuffer of the item's size, which is then
// drawn into the scene with the item's transform, clip and opacity.
class MpvVideoItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY framesRenderedChanged)

public:
    explicit MpvVideoItem(QQuickItem *parent = nullptr);
    ~MpvVideoItem() override;


    MpvController *controller() const { return m_controller; }
    void setController(MpvController *controller);
    // Frames drawn with a render context (tests and diagnostics).
    int framesRendered() const { return m_framesRendered; }

    // For the renderer, during synchronisation.
    std::shared_ptr<MpvCore> currentCore() const;
    const std::shared_ptr<MpvUpdateRelay> &relay() const { return m_relay; }
    // Called by the renderer while the scene is synchronised (the GUI thread waits).
    // New frames drawn in all, those of them drawn straight into the window's target.
    void countFrames(int frames, int direct);
    // New frames libmpv drew straight into the window's target, without a framebuffer of the item's own
    // (tests and diagnostics).
    int directFrames() const { return m_directFrames; }

signals:
    void controllerChanged();
    void framesRenderedChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<MpvController> m_controller;
    std::shared_ptr<MpvUpdateRelay> m_relay;
    int m_framesRendered = 0;
    int m_directFrames = 0;
};
