/*
 * Opens http, https and mailto addresses requested over a message channel, either through the
 * desktop's default handler or in a separate QML window holding a web view. checkUrl screens every
 * address; handle routes canLaunch, launch and closeInAppWebView, and launch picks the mode. An
 * in-app launch keeps its result pending in m_result until closeWebView tears the window down and
 * answers it with true. Only one such window exists: opening another, hiding the main window or
 * destroying it all go through closeWebView.
 */
#include "url_launcher.h"

#include "engine/registry.h"
#include "web_view.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(lcUrlLauncher, "zentaphor.host.url_launcher")

namespace host {
namespace {

constexpr auto kChannel = "zentaphor/url_launcher";

// A top-level window of its own (not a child of the main window). Its view's answers to the page's requests
// (dialogs, choosers, menus, permissions, popups, console, navigations to anything but web pages, so that no page
// starts a desktop program through its URL scheme) are the guard every web view of the program has
// (guardWebView), given before the page address.
constexpr auto kWebViewQml = R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtWebEngine

Window {
    id: window
    objectName: "inAppWebView"
    property url pageUrl
    width: 1024
    height: 720
    minimumWidth: 360
    minimumHeight: 300
    title: web.title.length > 0 ? web.title : "Zentaphor"
    color: "#101014"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            color: "#1b1b22"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 6
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    text: web.title.length > 0 ? web.title : web.url.toString()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#e8e8ee"
                }
                Button {
                    objectName: "closeButton"
                    text: qsTr("Close")
                    onClicked: window.close()
                }
            }
        }

        WebEngineView {
            id: web
            objectName: "webView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            url: window.pageUrl
            settings.javascriptEnabled: true
            settings.localStorageEnabled: true
            settings.javascriptCanOpenWindows: false
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: window.close()
    }
}
)QML";

// A rejected address: the error code and message given to the caller.
struct Refusal {
    QString code;
    QString message;
};

// Only web pages with a host and mail addresses are opened.
std::optional<Refusal> checkUrl(const engine::Value &value, QUrl *out) {
    if (!value.isString() || value.toString().isEmpty())
        return Refusal{QStringLiteral("invalid-url"), QStringLiteral("\"url\" must be non-empty text.")};
    const QUrl url(value.toString());
    if (!url.isValid()) return Refusal{QStringLiteral("invalid-url"), QStringLiteral("The address does not parse.")};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return Refusal{QStringLiteral("invalid-url"), QStringLiteral("A web address needs a host.")};
    } else if (scheme != QLatin1String("mailto")) {
        return Refusal{QStringLiteral("unsupported-scheme"),
                       QStringLiteral("Only http, https and mailto addresses are opened.")};
    }
    *out = url;
    return std::nullopt;
}

// One in-app web view at a time. A launch answers true once its window is closed.
class UrlLauncherService : public QObject {
public:
    // The QML engine and main window come from the registrar at construction; either may be null
    // or vanish later, which the QPointers record.
    explicit UrlLauncherService(engine::Registrar *registrar)
        : QObject(registrar), m_engine(registrar->qmlEngine()), m_mainWindow(registrar->window()) {
        if (m_mainWindow) {
            // The web view goes with the main window.
            connect(m_mainWindow, &QWindow::visibleChanged, this, [this](bool visible) {
                if (!visible) closeWebView();
            });
            connect(m_mainWindow, &QObject::destroyed, this, [this] { closeWebView(); });
        }
    }

    ~UrlLauncherService() override { closeWebView(Teardown::Now); }

    void handle(const engine::MethodCall &call, engine::MethodResultPtr result) {
        const QString &m = call.method;
        if (m == QLatin1String("canLaunch")) {
            QUrl url;
            // Answers by the same rules as launch, without asking the desktop whether anything can
            // handle the address.
            result->success(!checkUrl(call.arguments["url"], &url).has_value());
        } else if (m == QLatin1String("launch")) {
            launch(call.arguments, std::move(result));
        } else if (m == QLatin1String("closeInAppWebView")) {
            // Any pending launch is answered with true before this call is answered.
            closeWebView();
            result->success();
        } else {
            result->notImplemented();
        }
    }

private:
    void launch(const engine::Value &args, engine::MethodResultPtr result) {
        QUrl url;
        if (auto refusal = checkUrl(args["url"], &url)) {
            result->error(refusal->code, refusal->message);
            return;
        }
        // Mode defaults to external when absent; openUrl's own success flag is the answer.
        const QString mode = args["mode"].toString(QStringLiteral("external"));
        if (mode == QLatin1String("external")) {
            result->success(QDesktopServices::openUrl(url));
        } else if (mode == QLatin1String("inAppWebView")) {
            if (url.scheme().toLower() == QLatin1String("mailto")) {
                result->error(QStringLiteral("unsupported-scheme"),
                              QStringLiteral("Only web pages open in the in-app web view."));
                return;
            }
            openWebView(url, std::move(result));
        } else {
            result->error(QStringLiteral("bad-args"), QStringLiteral("Unknown launch mode \"%1\".").arg(mode));
        }
    }

    void openWebView(const QUrl &url, engine::MethodResultPtr result) {
        // A window still open is closed first, which answers its launch with true.
        closeWebView();
        QQmlComponent component(qmlEngine());
        // The qrc address only names the document for resolution and error messages; the QML text
        // itself comes from kWebViewQml.
        component.setData(kWebViewQml, QUrl(QStringLiteral("qrc:/zentaphor/host/InAppWebView.qml")));
        // create is tried only when the component compiled; the caller owns what it returns, so an
        // object of the wrong type is deleted.
        QObject *object = component.isReady() ? component.create() : nullptr;
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (!window) {
            delete object;
            qCWarning(lcUrlLauncher) << "[UrlLauncher] The in-app web view failed to load:" << component.errorString();
            result->error(QStringLiteral("webview-failed"), component.errorString());
            return;
        }
        // Without the defences the page is not loaded.
        QString failure;
        // The view is found by the objectName set on it in the QML.
        if (!guardWebView(window->findChild<QObject *>(QStringLiteral("webView")), &failure)) {
            delete window;
            qCWarning(lcUrlLauncher).noquote() << "[UrlLauncher] The in-app web view has no defences:" << failure;
            result->error(QStringLiteral("webview-failed"), QStringLiteral("The web view's defences: ") + failure);
            return;
        }
        // The QML binds the view's url to pageUrl, so loading starts only here, after the guard
        // succeeded.
        window->setProperty("pageUrl", url);
        m_webView = window;
        // The launch stays unanswered until the window closes.
        m_result = std::move(result);
        // Closed by the user, by the window system or by closeInAppWebView: the launch is over.
        connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible) closeWebView();
        });
        window->show();
        window->requestActivate();
    }

    enum class Teardown { Later, Now };

    // Later: the window may be the sender of the signal that got us here.
    void closeWebView(Teardown teardown = Teardown::Later) {
        // The pending result and the window are taken out before anything is closed, so a signal
        // fired during teardown finds nothing left to answer twice.
        engine::MethodResultPtr result = std::move(m_result);
        m_result.reset();
        if (QQuickWindow *window = m_webView.data()) {
            m_webView.clear();
            // Drops this service's connections to the window, so the close below does not call
            // back in here.
            window->disconnect(this);
            window->close();
            // The destructor uses Now, deleting the window before the service itself is gone.
            if (teardown == Teardown::Now)
                delete window;
            else
                window->deleteLater();
        }
        // The launch answers true however its window was closed.
        if (result) result->success(true);
    }

    // Falls back to a private engine, built once on first need, when the registrar gave none or it
    // has been destroyed.
    QQmlEngine *qmlEngine() {
        if (m_engine) return m_engine;
        if (!m_ownEngine) m_ownEngine = std::make_unique<QQmlEngine>();
        return m_ownEngine.get();
    }

    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    QPointer<QQuickWindow> m_mainWindow;
    QPointer<QQuickWindow> m_webView;
    engine::MethodResultPtr m_result;
};

}  // namespace

// Nothing is installed without a messenger, and a destroyed service answers unavailable; method
// names are checked inside handle.
void registerUrlLauncher(engine::Registrar *registrar) {
    if (!registrar || !registrar->messenger()) return;
    QPointer<UrlLauncherService> service = new UrlLauncherService(registrar);
    registrar->messenger()->setMethodHandler(
        QString::fromLatin1(kChannel), [service](const engine::MethodCall &call, engine::MethodResultPtr result) {
            if (!service) {
                result->error(QStringLiteral("unavailable"), QStringLiteral("The URL opener is gone."));
                return;
            }
            service->handle(call, std::move(result));
        });
}

}  // namespace host
