#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// What the web player screen gives its web view: the profile of its own (with the ad request interceptor), the
// user scripts and the scripts it evaluates after a load and for the virtual mouse, and its address and error
// rules. The scripts are resources under assets/web_player/.
class WebPlayerPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int pageWorld READ pageWorld CONSTANT)
    Q_PROPERTY(int scriptWorld READ scriptWorld CONSTANT)
    Q_PROPERTY(QString serviceWorkerBlocker READ serviceWorkerBlocker CONSTANT)
    Q_PROPERTY(QString windowOpenLock READ windowOpenLock CONSTANT)
    Q_PROPERTY(QString earlyAdBlocker READ earlyAdBlocker CONSTANT)
    Q_PROPERTY(QString lateAdBlocker READ lateAdBlocker CONSTANT)
    Q_PROPERTY(QString downloadLinkStyleScript READ downloadLinkStyleScript CONSTANT)
    Q_PROPERTY(QString downloadLinkScript READ downloadLinkScript CONSTANT)
    Q_PROPERTY(QString loadStoppedScript READ loadStoppedScript CONSTANT)
    Q_PROPERTY(QString pageDocumentScript READ pageDocumentScript CONSTANT)

public:
    // The script worlds of a page (QWebEngineScript's world ids): the page's own, where the page's scripts run, and
    // the screen's, which shares the page's document and events but not its globals. What the screen's scripts
    // remember (their once-per-document markers) lives in the screen's world, out of the page's reach.
    static constexpr int kPageWorld = 0;
    static constexpr int kScriptWorld = 1;
    static int pageWorld() { return kPageWorld; }
    static int scriptWorld() { return kScriptWorld; }

    static WebPlayerPage *create(QQmlEngine *engine, QJSEngine *);

    // The user scripts, at document creation in every frame: the first two in the page's world (what they change
    // is the page's own), the early ad blocker in the screen's.
    static QString serviceWorkerBlocker();
    static QString windowOpenLock();
    static QString earlyAdBlocker();
    static QString lateAdBlocker();
    // The download-link style sheet, as a script that adds it to the page.
    static QString downloadLinkStyleScript();
    static QString downloadLinkStyleSheet();
    static QString downloadLinkScript();
    // What runs after every load, in one evaluation in the screen's world: the late blocker, the download-link
    // style sheet and script, each guarded so that a document gets it once. Its value is true when one of them had
    // not yet run there.
    static QString loadStoppedScript();
    // Evaluated in the screen's world once the screen's own request went nowhere (refused, stopped, unanswered):
    // true when the main frame holds a web page's document that the load-stopped script has not reached yet, the one
    // that request brought. The document from before it (the view's first empty one, an error page, an earlier
    // page) is not.
    static QString pageDocumentScript();
    // Adds to a web view's user scripts one that runs in the given world of every frame, before the page's
    // scripts; false (and a warning) when the object has none.
    Q_INVOKABLE static bool addUserScript(QObject *webView, const QString &name, const QString &source, int world);
    // Has the view answer its page's requests (dialogs, choosers, menus, permissions, console) with nothing shown;
    // false (and a warning) when it cannot.
    Q_INVOKABLE static bool guardView(QObject *webView);
    // The virtual mouse's scripts with the point and the screen's size written in (numbers locale-free).
    Q_INVOKABLE static QString mouseMoveScript(qreal x, qreal y, qreal width, qreal height);
    Q_INVOKABLE static QString mouseClickScript(qreal x, qreal y, qreal width, qreal height);

    // The web player's profile of the engine (a QQuickWebEngineProfile, made once per engine, with the request
    // interceptor); null when the interceptor cannot be installed.
    Q_INVOKABLE QObject *profile();
    static QObject *profileFor(QQmlEngine *engine);
    // Why the page defences cannot be set up (the web engine's calls cannot be opened); empty when they can.
    Q_INVOKABLE static QString defencesFailure();

    // An http(s) address with a host: the only kind the screen loads.
    Q_INVOKABLE static bool isLoadableAddress(const QString &address);
    // Whether a navigation goes ahead, in any frame: only to http(s) (another scheme would be handed to a desktop
    // program), and never a suspicious one.
    Q_INVOKABLE static bool allowsNavigation(const QString &address);
    // Whether a failed main-frame load shows the error view: a network-level failure does, whichever domain the
    // engine files it under; an answer with an HTTP error status, and a cancelled load, do not.
    Q_INVOKABLE static bool showsErrorView(int errorDomain, int errorCode);

private:
    explicit WebPlayerPage(QQmlEngine *engine);

    QPointer<QQmlEngine> m_engine;
};
