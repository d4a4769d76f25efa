#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QUrl;

// The defences every web view of the program shares (the web player's, the advertisement window's and the in-app
// view's): the request rule on its profile and the answers to its page's requests (WebViewGuard.qml).
namespace WebViewGuard {

// Installs the request rule (PageRequestInterceptor) on a QQuickWebEngineProfile, with `alsoBlocked` as the
// profile's own addition; a profile that has it keeps the one it has. False when `profile` is not one.
bool installRequestRule(QObject *profile, std::function<bool(const QUrl &)> alsoBlocked);
// Answers the requests of a WebEngineView's pages from now on (the guard lives as long as the view). False, with
// the reason in `failure`, when `view` is not a web view in a QML engine or the guard cannot be made.
bool guardView(QObject *view, QString *failure);

}  // namespace WebViewGuard

// Where a guarded view's page console goes: the first kLogged messages of the view to the debug category
// zentaphor.web.console, then one line saying that the rest is not logged.
class PageConsoleLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kLogged = 20;

    using QObject::QObject;

    Q_INVOKABLE void consoleMessage(int level, const QString &message, int lineNumber, const QString &sourceID);

private:
    int m_count = 0;
};
