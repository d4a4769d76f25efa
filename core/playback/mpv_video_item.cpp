#include "core/playback/mpv_video_item.h"

#include "core/playback/mpv_api.h"

#include <QLoggingCategory>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QtGui/qguiapplication_platform.h>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

Q_DECLARE_LOGGING_CATEGORY(lcMpv)

namespace {

void *procAddress(void *, const char *name) {
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    ~MpvRenderer() override { freeContext(); }

    void synchronize(QQuickFramebufferObject *item) override {
        auto *video = static_cast<MpvVideoItem *>(item);
        m_relay = video->relay();
        m_wanted = video->currentCore();
        if (m_framesDrawn > 0) {
            video->countFrames(m_framesDrawn);
            m_framesDrawn = 0;
        }
    }

    void render() override {
        if (m_wanted != m_core) {
            freeContext();  // the old context goes before a new one is made
            if (m_wanted) createContext(m_wanted);
        }
        QOpenGLFramebufferObject *fbo = framebufferObject();
        if (!m_context) {
            QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // Draw only when libmpv has a new frame, or into a new framebuffer; the old picture stays otherwise.
        const uint64_t flags = m_core->api()->renderContextUpdate(m_context);
        const bool newTarget = fbo != m_lastTarget;
        m_lastTarget = fbo;
        if (!(flags & MPV_RENDER_UPDATE_FRAME) && !newTarget) return;
        mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flipY = 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        m_core->api()->renderContextRender(m_context, params);
        QQuickOpenGLUtils::resetOpenGLState();
        ++m_framesDrawn;
    }

private:
    void createContext(const std::shared_ptr<MpvCore> &core) {
        mpv_opengl_init_params gl{procAddress, nullptr};
        std::vector<mpv_render_param> params{{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                                             {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl}};
        void *x11 = nullptr;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            if (auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) x11 = native->display();
        }
        if (x11) params.push_back({MPV_RENDER_PARAM_X11_DISPLAY, x11});
        params.push_back({MPV_RENDER_PARAM_INVALID, nullptr});
        mpv_render_context *context = nullptr;
        const int rc = core->api()->renderContextCreate(&context, core->handle(), params.data());
        if (rc < 0 || !context) {
            qCWarning(lcMpv).noquote() << "[MpvRenderer] No render context:" << core->api()->errorString(rc);
            m_core = core;  // do not retry every frame
            return;
        }
        m_core = core;
        m_context = context;
        m_lastTarget = nullptr;  // the first frame of this context is drawn whatever the flags say
        // libmpv's thread: only ask the item for a frame.
        m_core->api()->renderContextSetUpdateCallback(
            m_context, [](void *relay) { static_cast<MpvUpdateRelay *>(relay)->requestUpdate(); }, m_relay.get());
        m_relayInUse = m_relay;
        m_core->notifyVideoAttached();
    }

    void freeContext() {
        if (m_context) {
            m_core->api()->renderContextFree(m_context);  // before the handle may go
            m_context = nullptr;
        }
        m_relayInUse.reset();
        m_core.reset();
    }

    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<MpvCore> m_wanted;
    std::shared_ptr<MpvUpdateRelay> m_relay;
    std::shared_ptr<MpvUpdateRelay> m_relayInUse;
    mpv_render_context *m_context = nullptr;
    QOpenGLFramebufferObject *m_lastTarget = nullptr;
    int m_framesDrawn = 0;
};

}  // namespace

void MpvUpdateRelay::requestUpdate() {
    std::lock_guard lock(m_mutex);
    if (m_item) QMetaObject::invokeMethod(m_item, &QQuickItem::update, Qt::QueuedConnection);
}

void MpvUpdateRelay::forget() {
    std::lock_guard lock(m_mutex);
    m_item = nullptr;
}

MpvVideoItem::MpvVideoItem(QQuickItem *parent)
    : QQuickFramebufferObject(parent), m_relay(std::make_shared<MpvUpdateRelay>(this)) {
    setMirrorVertically(false);
}

MpvVideoItem::~MpvVideoItem() {
    m_relay->forget();
    if (m_controller) m_controller->unbindItem();
}

QQuickFramebufferObject::Renderer *MpvVideoItem::createRenderer() const { return new MpvRenderer(); }

void MpvVideoItem::setController(MpvController *controller) {
    if (m_controller == controller) return;
    if (m_controller) {
        m_controller->unbindItem();
        disconnect(m_controller, nullptr, this, nullptr);
    }
    m_controller = controller;
    if (m_controller) {
        m_controller->bindItem();
        // A controller that goes away releases its context at the next frame.
        connect(m_controller, &QObject::destroyed, this, [this] {
            update();
            emit controllerChanged();
        });
    }
    update();
    emit controllerChanged();
}

std::shared_ptr<MpvCore> MpvVideoItem::currentCore() const {
    return m_controller ? m_controller->core() : nullptr;
}

void MpvVideoItem::countFrames(int frames) {
    m_framesRendered += frames;
    QMetaObject::invokeMethod(this, [this] { emit framesRenderedChanged(); }, Qt::QueuedConnection);
}
