#pragma once
// What a page asks of the web view it is shown in (script dialogs, a file chooser, a context menu, the program's own
// resources, a flood of console messages), checked in a real web view, with the web engine's optional dialog
// module (Debian's qml6-module-qtwebengine-controlsdelegates: QML files under QtWebEngine/ControlsDelegates in a QML
// import folder, which the engine shows for every request its view leaves unanswered) as installed or, with
// ZEN_TEST_WEBENGINE_DELEGATES=hidden, hidden from the QML engine by an import folder of links to the system's that
// lacks it.

#include "support/event_loop.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace webtest {

inline bool delegatesHidden() { return qgetenv("ZEN_TEST_WEBENGINE_DELEGATES") == "hidden"; }

inline bool delegatesReachable(const QStringList &importPaths) {
    for (const QString &path : importPaths)
        if (QFileInfo::exists(path + QStringLiteral("/QtWebEngine/ControlsDelegates/AlertDialog.qml"))) return true;
    return QFileInfo::exists(QStringLiteral(":/qt-project.org/imports/QtWebEngine/ControlsDelegates/AlertDialog.qml"));
}

inline QString importFolderWithoutDelegates() {
    static QTemporaryDir folder;
    static bool made = false;
    if (made) return folder.path();
    made = true;
    const auto linkAll = [](const QDir &from, const QDir &to, const QString &except) {
        for (const QFileInfo &entry : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            if (entry.fileName() != except) QFile::link(entry.absoluteFilePath(), to.filePath(entry.fileName()));
    };
    const QDir system(QLibraryInfo::path(QLibraryInfo::QmlImportsPath));
    const QDir mirror(folder.path());
    linkAll(system, mirror, QStringLiteral("QtWebEngine"));
    mirror.mkdir(QStringLiteral("QtWebEngine"));
    linkAll(QDir(system.filePath(QStringLiteral("QtWebEngine"))), QDir(mirror.filePath(QStringLiteral("QtWebEngine"))),
            QStringLiteral("ControlsDelegates"));
    return folder.path();
}

// Hides the module from `engine` when the run asks for it; otherwise it must be installed. Call with
// ASSERT_NO_FATAL_FAILURE.
inline void prepareImportPaths(QQmlEngine &engine) {
    if (delegatesHidden()) {
        const QDir system(QLibraryInfo::path(QLibraryInfo::QmlImportsPath));
        QStringList paths = engine.importPathList();
        for (QString &path : paths)
            if (QDir(path) == system) path = importFolderWithoutDelegates();
        engine.setImportPathList(paths);
        ASSERT_FALSE(delegatesReachable(engine.importPathList()))
            << engine.importPathList().join(QLatin1Char(' ')).toStdString();
    } else {
        ASSERT_TRUE(delegatesReachable(engine.importPathList()))
            << "the web engine's dialog module is not installed (qml6-module-qtwebengine-controlsdelegates, "
               "scripts/install-deps)";
    }
}

// Every message of the run while it lives: its category, type and text.
class LogWatch {
public:
    struct Line {
        QString category;
        QtMsgType type;
        QString text;
    };

    // Debug messages of `debugCategory` are on while it lives.
    explicit LogWatch(const QString &debugCategory = {}) {
        if (!debugCategory.isEmpty()) QLoggingCategory::setFilterRules(debugCategory + QStringLiteral(".debug=true"));
        current() = this;
        m_previous = qInstallMessageHandler(&LogWatch::handle);
    }
    ~LogWatch() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }

    QList<Line> lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    QStringList texts(const std::function<bool(const Line &)> &keep) const {
        QStringList found;
        for (const Line &line : lines())
            if (keep(line)) found.append(line.category + QLatin1Char(' ') + line.text);
        return found;
    }
    // What the engine's dialog module said (its warnings when it cannot show a dialog).
    QStringList delegateWarnings() const {
        static const QRegularExpression delegate(QStringLiteral("delegate|dialog|menu|filepicker|tooltip"),
                                                 QRegularExpression::CaseInsensitiveOption);
        return texts([](const Line &line) {
            return (line.type == QtWarningMsg || line.type == QtCriticalMsg) && line.text.contains(delegate);
        });
    }
    // The page's console messages that reached the log: the engine's own "js" lines, and those of the given
    // category.
    QStringList consoleLines(const QString &category) const {
        return texts([&](const Line &line) {
            return line.category == QLatin1String("js") || line.category == category ||
                   line.text.contains(QLatin1String("console flood"));
        });
    }

private:
    static LogWatch *&current() {
        static LogWatch *watch = nullptr;
        return watch;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        LogWatch *watch = current();
        if (!watch) return;
        {
            QMutexLocker lock(&watch->m_mutex);
            watch->m_lines.append({QString::fromUtf8(context.category ? context.category : ""), type, text});
        }
        // The flood itself is not written out.
        if (!text.contains(QLatin1String("console flood")) && watch->m_previous) watch->m_previous(type, context, text);
    }

    mutable QMutex m_mutex;
    QList<Line> m_lines;
    QtMessageHandler m_previous = nullptr;
};

// What shows over a window's page: Qt Quick popups and dialogs in it, and top-level windows other than it and
// `others`.
inline QStringList shownOver(QQuickWindow *window, const QList<QWindow *> &others = {}) {
    QStringList shown;
    QList<QObject *> objects = window->findChildren<QObject *>();
    objects += window->contentItem()->findChildren<QObject *>();
    for (QObject *object : std::as_const(objects))
        if ((object->inherits("QQuickPopup") || object->inherits("QQuickAbstractDialog")) &&
            object->property("visible").toBool())
            shown.append(QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') +
                         object->objectName());
    for (QWindow *other : QGuiApplication::topLevelWindows())
        if (other != window && !others.contains(other) && other->isVisible())
            shown.append(QStringLiteral("window ") + other->objectName());
    return shown;
}

// A page that asks for everything: a file input, an area to right-click, a confirmation and a prompt (zenAsk), the
// program's own resources (a script, a picture, a fetch), and two thousand console messages as it loads.
constexpr char kRequestsPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Requests</title>
<style>
body { margin: 0; background: #222; color: #fff; }
#file { position: absolute; left: 20px; top: 20px; width: 300px; height: 80px; }
#menu { position: absolute; left: 20px; top: 140px; width: 300px; height: 80px; background: #468; }
</style>
<script>
window.zenResults = { changes: 0 };
function zenAsk() {
  zenResults.confirm = String(confirm('Keep watching?'));
  zenResults.prompt = String(prompt('Card number', '0000'));
}
for (var i = 0; i < 1000; ++i) { console.error('console flood ' + i); console.warn('console flood ' + i); }
</script>
<script src="qrc:/qt/qml/Zentaphor/assets/web_player/download_links.js"
        onload="zenResults.script = 'loaded'" onerror="zenResults.script = 'failed'"></script>
</head><body>
<input id="file" type="file" onchange="zenResults.changes++">
<div id="menu">menu</div>
<img src="qrc:/qt/qml/Zentaphor/assets/logo.png"
     onload="zenResults.image = 'loaded'" onerror="zenResults.image = 'failed'">
<script>
fetch('qrc:/qt/qml/Zentaphor/assets/web_player/early_ad_blocker.js')
  .then(function (r) { return r.text(); })
  .then(function (t) { zenResults.fetch = 'read ' + t.length; }, function () { zenResults.fetch = 'failed'; });
</script>
</body></html>
)HTML";

// The view's requests as the test sees them, after the view's own handlers (each "<kind> answered" when the view
// answered it, "<kind> left" when it left it to the engine), and scripts evaluated in its page.
class PageProbe {
public:
    PageProbe(QQmlEngine *engine, QQuickItem *view) {
        QQmlComponent component(engine);
        component.setData(R"QML(
import QtQuick
import QtWebEngine
QtObject {
    id: probe
    required property WebEngineView view
    property var dialogs: []
    property var result
    property int count: 0
    function run(script) { view.runJavaScript(script, function(value) { probe.result = value; probe.count++ }) }
    function note(kind, request) {
        probe.dialogs = probe.dialogs.concat([kind + " " + (request.accepted ? "answered" : "left")])
    }
    property Connections watch: Connections {
        target: probe.view
        function onJavaScriptDialogRequested(request) { probe.note("javascript", request) }
        function onFileDialogRequested(request) { probe.note("file", request) }
        function onContextMenuRequested(request) { probe.note("menu", request) }
    }
})QML",
                          QUrl(QStringLiteral("qrc:/web_page_probe.qml")));
        m_object.reset(component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(view)}}));
        EXPECT_NE(m_object, nullptr) << component.errorString().toStdString();
    }

    bool valid() const { return m_object != nullptr; }
    QStringList dialogs() const { return m_object->property("dialogs").toStringList(); }

    // The script's value, or an invalid variant when it gives none within ten seconds.
    QVariant evaluate(const QString &script) {
        const int before = m_object->property("count").toInt();
        QMetaObject::invokeMethod(m_object.get(), "run", Q_ARG(QVariant, script));
        if (!testsupport::spinUntil([&] { return m_object->property("count").toInt() > before; }, 10000)) return {};
        return m_object->property("result");
    }
    // "undefined" also before the page has made zenResults (a script that throws gives an empty value, which the
    // waits would take for an answer).
    QString result(const char *name) {
        return evaluate(QStringLiteral("typeof zenResults === 'undefined' ? 'undefined' : String(zenResults.%1)")
                            .arg(QString::fromLatin1(name)))
            .toString();
    }

private:
    std::unique_ptr<QObject> m_object;
};

// The requests page, loaded in `view` of `window`: every request of the page is answered by the view with nothing
// shown, the program's resources are not the page's, and the page's console stays out of the log but for at most
// a few lines of `consoleCategory`. The log watch is to have been made before the page loaded. `others` are the
// test's own windows.
inline void expectEveryRequestAnswered(QQuickWindow *window, QQuickItem *view, PageProbe &probe, const LogWatch &log,
                                       const QString &consoleCategory, const QList<QWindow *> &others = {}) {
    const auto shownOver = [&](QQuickWindow *over) { return webtest::shownOver(over, others); };
    ASSERT_TRUE(testsupport::spinUntil([&] { return probe.result("fetch") != QLatin1String("undefined"); }, 30000))
        << probe.result("fetch").toStdString();
    // The program's own resources.
    ASSERT_TRUE(testsupport::spinUntil([&] { return probe.result("image") != QLatin1String("undefined"); }, 10000));
    EXPECT_EQ(probe.result("script"), QStringLiteral("failed"));
    EXPECT_EQ(probe.result("image"), QStringLiteral("failed"));
    EXPECT_EQ(probe.result("fetch"), QStringLiteral("failed"));

    // A confirmation and a prompt: refused at once, the page gets no and nothing.
    probe.evaluate(QStringLiteral("setTimeout(zenAsk, 0); 1"));
    EXPECT_TRUE(testsupport::spinUntil([&] { return probe.result("prompt") != QLatin1String("undefined"); }, 15000))
        << shownOver(window).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(probe.result("confirm") + QLatin1Char(' ') + probe.result("prompt"), QStringLiteral("false null"));
    EXPECT_TRUE(shownOver(window).isEmpty()) << shownOver(window).join(QLatin1Char(',')).toStdString();

    ASSERT_TRUE(testsupport::spinUntil([&] {
        if (!window->isActive()) window->requestActivate();
        return QTest::qWaitForWindowActive(window, 500);
    }, 30000));
    const auto click = [&](QPointF inPage, Qt::MouseButton button) {
        const QPoint point = view->mapToScene(inPage).toPoint();
        QTest::mouseMove(window, point);
        QTest::mouseClick(window, button, Qt::NoModifier, point);
    };
    // Clicks until the page has asked for `kind` more often than before (the view may take a moment to take input).
    const auto clickUntilAsked = [&](QPointF point, Qt::MouseButton button, const QString &kind) {
        const qsizetype before = probe.dialogs().filter(kind).size();
        return testsupport::spinUntil([&] {
            click(point, button);
            return testsupport::spinUntil([&] { return probe.dialogs().filter(kind).size() > before; }, 500);
        }, 20000);
    };

    // A menu asked for over the page.
    ASSERT_TRUE(clickUntilAsked({170, 180}, Qt::RightButton, QStringLiteral("menu")));
    // Only to see that nothing comes up afterwards.
    testsupport::spinFor(300);
    EXPECT_TRUE(shownOver(window).isEmpty()) << shownOver(window).join(QLatin1Char(',')).toStdString();

    // A file input clicked, and again: each chooser is refused (an unanswered one keeps the next from coming).
    ASSERT_TRUE(clickUntilAsked({170, 60}, Qt::LeftButton, QStringLiteral("file")));
    testsupport::spinFor(300);
    EXPECT_TRUE(shownOver(window).isEmpty()) << shownOver(window).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(clickUntilAsked({170, 60}, Qt::LeftButton, QStringLiteral("file")))
        << probe.dialogs().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(probe.evaluate(QStringLiteral("zenResults.changes")).toInt(), 0);
    EXPECT_TRUE(shownOver(window).isEmpty()) << shownOver(window).join(QLatin1Char(',')).toStdString();

    EXPECT_TRUE(probe.dialogs().filter(QStringLiteral(" left")).isEmpty())
        << probe.dialogs().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(log.delegateWarnings().isEmpty()) << log.delegateWarnings().join(QLatin1Char('\n')).toStdString();
    // Two thousand console messages: a few lines at most, none of them the engine's own.
    const QStringList console = log.consoleLines(consoleCategory);
    EXPECT_LE(console.size(), 25) << console.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.consoleLines(QString()).filter(QRegularExpression(QStringLiteral("^js "))).isEmpty());
}

}  // namespace webtest
