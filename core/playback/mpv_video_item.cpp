#include "core/playback/mpv_video_item.h"

#include "core/playback/mpv_api.h"

#include <QLoggingCategory>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QtGui/qguiapplication_platform.h>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGRenderNode>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcMpv)

namespace {

void *procAddress(void *, const char *name) {
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

// Whether libmpv can draw the item straight into a target of `target` pixels: upright, on whole pixels, its corner
// on the target's origin (GL's bottom-left) and within the target. Gives the item's size in pixels and whether libmpv
// flips the picture (the item's top towards clip-space y 1).
bool atTargetOrigin(const QMatrix4x4 &toTarget, const QSizeF &size, const QSize &target, bool *flipY, QSize *pixels) {
    if (!qFuzzyIsNull(toTarget(0, 1)) || !qFuzzyIsNull(toTarget(1, 0))) return false;  // rotated or sheared
    const QPointF topLeft = toTarget.map(QPointF(0, 0));
    const QPointF bottomRight = toTarget.map(QPointF(size.width(), size.height()));
    const double left = (topLeft.x() + 1) / 2 * target.width();
    const double right = (bottomRight.x() + 1) / 2 * target.width();
    const double top = (topLeft.y() + 1) / 2 * target.height();  // rows from the origin
    const double bottom = (bottomRight.y() + 1) / 2 * target.height();
    *flipY = top > bottom;
    const double low = std::min(top, bottom);
    const double high = std::max(top, bottom);
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 0.01; };
    if (std::abs(left) > 0.01 || std::abs(low) > 0.01 || !whole(right) || !whole(high)) return false;
    if (right > target.width() + 0.01 || high > target.height() + 0.01) return false;
    *pixels = QSize(int(std::lround(right)), int(std::lround(high)));
    return !pixels->isEmpty();
}

constexpr char kVertexShader[] = R"(
attribute highp vec4 vertex;
attribute highp vec2 texCoord;
uniform highp mat4 matrix;
varying highp vec2 coord;
void main() {
    coord = texCoord;
    gl_Position = matrix * vertex;
}
)";

constexpr char kFragmentShader[] = R"(
uniform sampler2D frame;
uniform lowp float opacity;
varying highp vec2 coord;
void main() {
    gl_FragColor = texture2D(frame, coord) * opacity;
}
)";

// Draws the video within the scene on the render thread. While the item covers the whole target unclipped and
// opaque, libmpv draws straight into the target, every scene frame (the scene was cleared); otherwise libmpv draws
// into a framebuffer of the item's size when it has a new frame, and the framebuffer is drawn like a texture.
class MpvRenderNode : public QSGRenderNode {
public:
    // Made on the render thread while the scene is synchronised. The render context is made at the start of
    // the window's next frame, whether or not the item is drawn in it (hidden, or in a page still faded out), so
    // the engine can start its open while the rest of the scene draws.
    explicit MpvRenderNode(QQuickWindow *window) : m_hook(std::make_unique<QObject>()) {
        if (window)
            QObject::connect(window, &QQuickWindow::beforeRendering, m_hook.get(), [this, window] {
                if (m_wanted == m_core || !QOpenGLContext::currentContext()) return;
                window->beginExternalCommands();
                makeWantedContext();
                window->endExternalCommands();
            }, Qt::DirectConnection);
    }
    ~MpvRenderNode() override {
        m_hook.reset();
        releaseResources();
    }

    // During synchronisation (the GUI thread waits).
    void synchronize(MpvVideoItem *item) {
        m_relay = item->relay();
        m_wanted = item->currentCore();
        m_size = item->size();
        m_pixelRatio = item->window() ? item->window()->effectiveDevicePixelRatio() : 1.0;
        m_windowPixels = item->window() ? (QSizeF(item->window()->size()) * m_pixelRatio).toSize() : QSize();
        if (m_framesDrawn > 0) {
            item->countFrames(m_framesDrawn, m_directDrawn);
            m_framesDrawn = 0;
            m_directDrawn = 0;
        }
    }

    StateFlags changedStates() const override {
        return DepthState | StencilState | ScissorState | ColorState | BlendState | CullState | ViewportState |
               RenderTargetState;
    }

    RenderingFlags flags() const override { return {}; }
    QRectF rect() const override { return QRectF(QPointF(), m_size); }

    // The item's transform is dependable here, not in render() (with this Qt).
    void prepare() override { m_itemToScene = matrix() ? *matrix() : QMatrix4x4(); }

    void releaseResources() override {
        freeContext();
        m_program.reset();
        m_framebuffer.reset();
    }

    void render(const RenderState *state) override {
        QOpenGLContext *glContext = QOpenGLContext::currentContext();
        if (!glContext || m_size.isEmpty()) return;
        QOpenGLFunctions *gl = glContext->functions();
        if (m_wanted != m_core) makeWantedContext();
        GLint target = 0;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        // Drawing into the window, the GL viewport is not dependable: it keeps the window's first size while
        // nothing was drawn before this node in the frame. The window's own size is.
        const bool toWindow = GLuint(target) == glContext->defaultFramebufferObject() && !m_windowPixels.isEmpty();
        QRect targetRect(QPoint(0, 0), m_windowPixels);
        if (!toWindow) {
            GLint viewport[4] = {0, 0, 0, 0};
            gl->glGetIntegerv(GL_VIEWPORT, viewport);
            targetRect = QRect(viewport[0], viewport[1], viewport[2], viewport[3]);
        }
        const QMatrix4x4 toTarget = *state->projectionMatrix() * m_itemToScene;
        bool flipY = true;
        QSize pixels;
        const bool direct = toWindow && m_context && inheritedOpacity() >= 0.999 && !state->stencilEnabled() &&
                            atTargetOrigin(toTarget, m_size, targetRect.size(), &flipY, &pixels) &&
                            (!state->scissorEnabled() || state->scissorRect().contains(QRect(QPoint(0, 0), pixels)));
        const bool newFrame =
            m_context && (m_core->api()->renderContextUpdate(m_context) & MPV_RENDER_UPDATE_FRAME);
        if (newFrame) m_hasFrame = true;
        QQuickOpenGLUtils::resetOpenGLState();
        if (direct) {
            if (m_hasFrame) {
                drawVideo(target, pixels, flipY);
            } else {
                clearBlack(gl, pixels);
            }
            m_framebufferCurrent = false;  // it holds an older frame now
            if (newFrame) {
                ++m_framesDrawn;
                ++m_directDrawn;
            }
        } else {
            updateFramebuffer(gl, newFrame);
            gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
            gl->glViewport(targetRect.x(), targetRect.y(), targetRect.width(), targetRect.height());
            drawFramebuffer(gl, toTarget, state);
        }
        QQuickOpenGLUtils::resetOpenGLState();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        gl->glViewport(targetRect.x(), targetRect.y(), targetRect.width(), targetRect.height());
    }

private:
    void makeWantedContext() {
        freeContext();  // the old context goes before a new one is made
        if (m_wanted) createContext(m_wanted);
        QQuickOpenGLUtils::resetOpenGLState();
    }

    void drawVideo(GLint fbo, const QSize &size, bool flipY) {
        mpv_opengl_fbo target{fbo, size.width(), size.height(), 0};
        int flip = flipY ? 1 : 0;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                     {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        m_core->api()->renderContextRender(m_context, params);
        QQuickOpenGLUtils::resetOpenGLState();
    }

    // Brings the item's framebuffer to the current frame (black without a render context).
    void updateFramebuffer(QOpenGLFunctions *gl, bool newFrame) {
        const QSize pixels = (m_size * m_pixelRatio).toSize().expandedTo(QSize(1, 1));
        bool fresh = false;
        if (!m_framebuffer || m_framebuffer->size() != pixels) {
            m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(pixels);
            fresh = true;
        }
        if (!m_hasFrame) {
            if (fresh || !m_framebufferBlack) {
                m_framebuffer->bind();
                clearBlack(gl, pixels);
                m_framebufferBlack = true;
            }
            m_framebufferCurrent = false;
            return;
        }
        if (!newFrame && !fresh && m_framebufferCurrent) return;
        drawVideo(GLint(m_framebuffer->handle()), pixels, false);
        m_framebufferCurrent = true;
        m_framebufferBlack = false;
        if (newFrame) ++m_framesDrawn;
    }

    // Black in the bound target's corner of `pixels`: what the item shows until libmpv has a frame. libmpv is not
    // asked to draw before then, as its first drawing compiles its programs, which holds up the whole scene.
    static void clearBlack(QOpenGLFunctions *gl, const QSize &pixels) {
        gl->glEnable(GL_SCISSOR_TEST);
        gl->glScissor(0, 0, pixels.width(), pixels.height());
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glDisable(GL_SCISSOR_TEST);
    }

    void drawFramebuffer(QOpenGLFunctions *gl, const QMatrix4x4 &toTarget, const RenderState *state) {
        if (!m_program) {
            m_program = std::make_unique<QOpenGLShaderProgram>();
            m_program->addCacheableShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
            m_program->addCacheableShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
            m_program->bindAttributeLocation("vertex", 0);
            m_program->bindAttributeLocation("texCoord", 1);
            if (!m_program->link()) qCWarning(lcMpv).noquote() << "[MpvRenderer] Shader:" << m_program->log();
        }
        if (!m_program->isLinked()) return;
        const float w = float(m_size.width());
        const float h = float(m_size.height());
        const GLfloat vertices[] = {0, 0, w, 0, 0, h, w, h};
        const GLfloat coords[] = {0, 0, 1, 0, 0, 1, 1, 1};  // the framebuffer's first row is the picture's top
        const float opacity = float(inheritedOpacity());
        m_program->bind();
        m_program->setUniformValue("matrix", toTarget);
        m_program->setUniformValue("opacity", opacity);
        m_program->setUniformValue("frame", 0);
        gl->glActiveTexture(GL_TEXTURE0);
        gl->glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (opacity < 0.999f) {
            gl->glEnable(GL_BLEND);
            gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (state->scissorEnabled()) {
            const QRect clip = state->scissorRect();
            gl->glEnable(GL_SCISSOR_TEST);
            gl->glScissor(clip.x(), clip.y(), clip.width(), clip.height());
        }
        if (state->stencilEnabled()) {
            gl->glEnable(GL_STENCIL_TEST);
            gl->glStencilFunc(GL_EQUAL, state->stencilValue(), 0xff);
            gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coords);
        gl->glEnableVertexAttribArray(0);
        gl->glEnableVertexAttribArray(1);
        gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl->glDisableVertexAttribArray(0);
        gl->glDisableVertexAttribArray(1);
        m_program->release();
    }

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
        QQuickOpenGLUtils::resetOpenGLState();
        if (rc < 0 || !context) {
            qCWarning(lcMpv).noquote() << "[MpvRenderer] No render context:" << core->api()->errorString(rc);
            m_core = core;  // do not retry every frame
            return;
        }
        m_core = core;
        m_context = context;
        m_hasFrame = false;  // black until libmpv has a frame for this context
        m_framebufferCurrent = false;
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
        m_framebufferCurrent = false;
        m_hasFrame = false;
    }

    std::unique_ptr<QObject> m_hook;  // receives the window's frame starts; goes with the node
    std::shared_ptr<MpvCore> m_core;
    std::shared_ptr<MpvCore> m_wanted;
    std::shared_ptr<MpvUpdateRelay> m_relay;
    std::shared_ptr<MpvUpdateRelay> m_relayInUse;
    mpv_render_context *m_context = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    QSizeF m_size;
    QMatrix4x4 m_itemToScene;
    qreal m_pixelRatio = 1.0;
    QSize m_windowPixels;
    bool m_framebufferCurrent = false;
    bool m_hasFrame = false;
    bool m_framebufferBlack = false;
    int m_framesDrawn = 0;
    int m_directDrawn = 0;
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
    : QQuickItem(parent), m_relay(std::make_shared<MpvUpdateRelay>(this)) {
    setFlag(ItemHasContents);
}

MpvVideoItem::~MpvVideoItem() {
    m_relay->forget();
    if (m_controller) m_controller->unbindItem();
}

QSGNode *MpvVideoItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) {
    auto *node = static_cast<MpvRenderNode *>(oldNode);
    if (!node) node = new MpvRenderNode(window());
    node->synchronize(this);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

void MpvVideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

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

void MpvVideoItem::countFrames(int frames, int direct) {
    m_framesRendered += frames;
    m_directFrames += direct;
    QMetaObject::invokeMethod(this, [this] { emit framesRenderedChanged(); }, Qt::QueuedConnection);
}
