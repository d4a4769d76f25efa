/*
 * Serves the web player screen from QML as a singleton: script and style-sheet texts read once
 * from the Qt resources and cached in function-local statics, one web engine profile per QML
 * engine built from a QML component, and pure checks on addresses and load errors. The
 * load-stopped script is assembled from the late blocker, the style injection and the
 * download-link script, so those resources are read before it. Profiles are cached in a map keyed
 * by engine pointer; an entry is dropped when its engine is destroyed, and the profile itself is
 * parented to that engine.
 */
#include "features/player/presentation/web_player_page.h"

#include "features/player/presentation/web_player_defences.h"
#include "core/platform/web_engine_library.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

Q_LOGGING_CATEGORY(lcWebPlayerPage, "zentaphor.player.web.page")

namespace {

// Reads one asset as UTF-8. A missing resource is logged and yields an empty string, and since
// each caller stores its text in a static, that empty text is what it keeps returning.
QString resource(const char *name) {
    QFile file(QStringLiteral(":/qt/qml/Zentaphor/assets/web_player/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcWebPlayerPage).noquote() << "[WebPlayer] Missing script resource" << name;
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Fixed notation with two decimals, independent of locale: 0.5 becomes "0.50" and 1280 becomes
// "1280.00".
QString number(qreal value) { return QString::number(value, 'f', 2); }

// Works on a copy of the template, since the script is taken by value, so the cached static is
// untouched; each replace acts on every occurrence. Example: x 10, y 20, width 0, height 720
// writes "10.00", "20.00", "1.00", "720.00".
QString withPoint(QString script, qreal x, qreal y, qreal width, qreal height) {
    // A zero size would make the page's mapping divide by zero.
    return script.replace(QLatin1String("__ZEN_X__"), number(x))
        .replace(QLatin1String("__ZEN_Y__"), number(y))
        .replace(QLatin1String("__ZEN_WIDTH__"), number(width > 0 ? width : 1))
        .replace(QLatin1String("__ZEN_HEIGHT__"), number(height > 0 ? height : 1));
}

// Engine-to-profile map shared by every instance. A QPointer slot turns null if its profile is
// deleted, and profileFor then treats it as absent and builds a new one.
QHash<QQmlEngine *, QPointer<QObject>> &profiles() {
    static QHash<QQmlEngine *, QPointer<QObject>> map;
    return map;
}

}  // namespace

WebPlayerPage::WebPlayerPage(QQmlEngine *engine) : m_engine(engine) {}

// QML singleton factory. It keeps the QML engine so that profile() can find that engine's entry.
WebPlayerPage *WebPlayerPage::create(QQmlEngine *engine, QJSEngine *) { return new WebPlayerPage(engine); }

// Each getter of this kind reads its resource on the first call only; later calls return the
// cached text.
QString WebPlayerPage::serviceWorkerBlocker() {
    static const QString script = resource("service_worker_blocker.js");
    return script;
}

QString WebPlayerPage::windowOpenLock() {
    static const QString script = resource("window_open_lock.js");
    return script;
}

QString WebPlayerPage::earlyAdBlocker() {
    static const QString script = resource("early_ad_blocker.js");
    return script;
}

QString WebPlayerPage::lateAdBlocker() {
    static const QString script = resource("late_ad_blocker.js");
    return script;
}

QString WebPlayerPage::downloadLinkStyleSheet() {
    static const QString sheet = resource("download_links.css");
    return sheet;
}

QString WebPlayerPage::downloadLinkStyleScript() {
    // Built once. Wrapping the sheet in a one-element list makes the JSON writer escape it as a
    // string. Example: a sheet a{} gives ["a{}"] (7 characters); mid(1, 5) keeps "a{}" with its
    // quotes, and that replaces the placeholder.
    static const QString script = [] {
        const QString sheet = QString::fromUtf8(
            QJsonDocument::fromVariant(QVariantList{downloadLinkStyleSheet()}).toJson(QJsonDocument::Compact));
        // The sheet as a JSON text: the one-element array's brackets are dropped.
        return resource("style_injection.js").replace(QLatin1String("__ZEN_CSS__"), sheet.mid(1, sheet.size() - 2));
    }();
    return script;
}

QString WebPlayerPage::downloadLinkScript() {
    static const QString script = resource("download_links.js");
    return script;
}

QString WebPlayerPage::loadStoppedScript() {
    // Its value: whether one of the steps had not yet run in this document.
    static const QString script =
        QStringLiteral("(function () {\nvar fresh = !window.__zentaphorLateAdBlocker || "
                       "!window.__zentaphorDownloadLinkStyle || !window.__zentaphorDownloadLinks;\n") +
        lateAdBlocker() + QLatin1Char('\n') + downloadLinkStyleScript() + QLatin1Char('\n') + downloadLinkScript() +
        QStringLiteral("\nreturn fresh;\n})()");
    return script;
}

// A literal expression, rebuilt on each call, whose value is the evaluation's result. All three
// markers must be absent, so a document that any load-stopped step has reached reads false.
QString WebPlayerPage::pageDocumentScript() {
    return QStringLiteral("(location.protocol === 'http:' || location.protocol === 'https:') && "
                          "!window.__zentaphorLateAdBlocker && !window.__zentaphorDownloadLinkStyle && "
                          "!window.__zentaphorDownloadLinks");
}

// Wraps the library call only to log the script's name on failure; the result passes through
// unchanged.
bool WebPlayerPage::addUserScript(QObject *webView, const QString &name, const QString &source, int world) {
    if (!WebEngineLibrary::addUserScript(webView, name, source, world)) {
        qCWarning(lcWebPlayerPage).noquote() << "[WebPlayer] No user scripts on the view for" << name;
        return false;
    }
    return true;
}

bool WebPlayerPage::guardView(QObject *webView) { return WebEngineLibrary::guardView(webView); }

// The template is read once, and the point is written into a fresh copy on every call.
QString WebPlayerPage::mouseMoveScript(qreal x, qreal y, qreal width, qreal height) {
    static const QString script = resource("mouse_move.js");
    return withPoint(script, x, y, width, height);
}

QString WebPlayerPage::mouseClickScript(qreal x, qreal y, qreal width, qreal height) {
    static const QString script = resource("mouse_click.js");
    return withPoint(script, x, y, width, height);
}

// Prefers the engine given at creation. If that engine is gone, or none was given, it falls back
// to the engine that owns this object, which may be null.
QObject *WebPlayerPage::profile() { return profileFor(m_engine ? m_engine.data() : qmlEngine(this)); }

QObject *WebPlayerPage::profileFor(QQmlEngine *engine) {
    if (!engine) return nullptr;
    QPointer<QObject> &slot = profiles()[engine];
    // operator[] has already inserted an empty slot for a new engine, so a failed build leaves a
    // null entry that the next call retries.
    if (slot) return slot;
    QQmlComponent component(engine, QUrl(QStringLiteral(
                                         "qrc:/qt/qml/Zentaphor/features/player/presentation/WebPlayerProfile.qml")));
    // A component with errors, or one still loading, yields no object; an object of any other type
    // is rejected as well.
    QObject *profile = component.isReady() ? component.create() : nullptr;
    if (!profile || !profile->inherits("QQuickWebEngineProfile")) {
        qCWarning(lcWebPlayerPage).noquote() << "[WebPlayer] The profile did not load:" << component.errorString();
        delete profile;
        return nullptr;
    }
    // C++ ownership keeps QML's collector from deleting the profile; its lifetime is tied to the
    // engine through setParent below.
    QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
    // Without its interceptor the profile is not used at all. The ad domains are those known now.
    const QSet<QString> adDomains = WebPlayerDefences::adDomains();
    // The lambda holds its own copy of the set and tests each request's fully encoded URL against
    // it.
    const auto isAd = [adDomains](const QUrl &url) {
        return WebPlayerDefences::isAdRequest(url.toString(QUrl::FullyEncoded), adDomains);
    };
    if (!WebEngineLibrary::installRequestInterceptor(profile, isAd)) {
        qCWarning(lcWebPlayerPage).noquote() << "[WebPlayer] The ad request interceptor could not be installed";
        delete profile;
        return nullptr;
    }
    // It lives as long as its engine.
    profile->setParent(engine);
    // The engine pointer is only used as a map key here, so the entry is removed as the engine
    // goes away.
    QObject::connect(engine, &QObject::destroyed, [engine] { profiles().remove(engine); });
    // Stored only after every step has succeeded, so a cached profile always has its interceptor.
    slot = profile;
    return profile;
}

QString WebPlayerPage::defencesFailure() {
    // Empty when the engine library is available; otherwise the message carries the library's own
    // failure text.
    if (WebEngineLibrary::available()) return {};
    return QStringLiteral("The page defences could not be set up: ") + WebEngineLibrary::failure();
}

bool WebPlayerPage::isLoadableAddress(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool WebPlayerPage::allowsNavigation(const QString &address) {
    // Unlike isLoadableAddress, this parses leniently and needs no host. An empty address is
    // refused outright, and the defences' suspicious check runs before the scheme test.
    if (address.isEmpty() || WebPlayerDefences::isSuspiciousNavigation(address)) return false;
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool WebPlayerPage::showsErrorView(int errorDomain, int errorCode) {
    // net::ERR_ABORTED: a navigation that was cancelled or replaced.
    constexpr int kAborted = -3;
    // QWebEngineLoadingInfo::ErrorDomain's values (App does not link the web engine). The engine files a network
    // error by its number's range, so time-outs, generic failures and cache misses come as internal ones.
    enum Domain { None = 0, HttpStatusCode = 7 };
    // Examples: domain 7 with any code returns false; domain 0 returns false; any other domain
    // with code -3 returns false; an internal-domain time-out returns true.
    return errorDomain != None && errorDomain != HttpStatusCode && errorCode != kAborted;
}
