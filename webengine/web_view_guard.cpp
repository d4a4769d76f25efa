/*
 * Puts one PageRequestInterceptor on each profile and creates the QML guard for each view. The
 * guard gets the view and a PageConsoleLog, and parenting ties both to the view's lifetime.
 */
#include "webengine/web_view_guard.h"

#include "webengine/page_request_interceptor.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

// Messages below info are off by default, so the console's debug lines stay silent unless enabled.
Q_LOGGING_CATEGORY(lcPageConsole, "zentaphor.web.console", QtInfoMsg)

namespace {

const QUrl kGuardQml(QStringLiteral("qrc:/zentaphor/webengine/WebViewGuard.qml"));

// Each profile's rule, found again by its object name.
const QString kRuleName = QStringLiteral("zentaphorPageRequestRule");

}  // namespace

bool WebViewGuard::installRequestRule(QObject *object, std::function<bool(const QUrl &)> alsoBlocked) {
    auto *profile = qobject_cast<QQuickWebEngineProfile *>(object);
    if (!profile) return false;
    // A repeated call keeps the first rule and its alsoBlocked, drops the new one, and still
    // succeeds.
    if (profile->findChild<PageRequestInterceptor *>(kRuleName, Qt::FindDirectChildrenOnly)) return true;
    auto *rule = new PageRequestInterceptor(std::move(alsoBlocked), profile);
    rule->setObjectName(kRuleName);
    profile->setUrlRequestInterceptor(rule);
    return true;
}

bool WebViewGuard::guardView(QObject *view, QString *failure) {
    QQmlEngine *engine = view ? qmlEngine(view) : nullptr;
    if (!view || !view->inherits("QQuickWebEngineView") || !engine) {
        if (failure) *failure = QStringLiteral("not a web view of a QML engine");
        return false;
    }
    QQmlComponent component(engine, kGuardQml);
    // Creating from a component in error ends the process on Qt 6.4.
    if (!component.isReady()) {
        if (failure)
            *failure = component.isError() ? component.errorString().trimmed()
                                           : QStringLiteral("the guard's QML is not ready");
        return false;
    }
    // Needed as an initial property; deleted by hand if creation fails, since nothing owns it yet.
    auto *log = new PageConsoleLog();
    QObject *guard = component.createWithInitialProperties(
        {{QStringLiteral("view"), QVariant::fromValue(view)}, {QStringLiteral("consoleLog"), QVariant::fromValue(log)}},
        qmlContext(view));
    if (!guard) {
        delete log;
        if (failure) *failure = component.errorString().trimmed();
        return false;
    }
    // Keeps the JavaScript collector off the guard, so deleting the view deletes the guard and the
    // log.
    QQmlEngine::setObjectOwnership(guard, QQmlEngine::CppOwnership);
    guard->setParent(view);
    log->setParent(guard);
    return true;
}

void PageConsoleLog::consoleMessage(int level, const QString &message, int lineNumber, const QString &sourceID) {
    // With kLogged 20, messages 1 to 20 are logged and the 21st logs the notice. After that, this
    // check returns at once, so the count stops growing.
    if (m_count > kLogged) return;
    if (++m_count > kLogged) {
        qCDebug(lcPageConsole).noquote() << "Further console messages of the page are not logged";
        return;
    }
    qCDebug(lcPageConsole).noquote() << level << sourceID + QLatin1Char(':') + QString::number(lineNumber) << message;
}
