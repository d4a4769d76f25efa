#pragma once
// Two ways a web view of the program cannot be made, for one QML engine: the web engine's QML module missing (an
// import folder of links to the system's that lacks QtWebEngine takes the system's place), and the guard every
// web view has (webengine/WebViewGuard.qml) in error (the engine reads a file that does not compile in its place,
// through a URL interceptor of its own). Each goes with a process of its own: the engine keeps what it compiled.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

namespace webtest {

inline QString importFolderWithoutWebEngine() {
    static QTemporaryDir folder;
    static bool made = false;
    if (made) return folder.path();
    made = true;
    const QDir system(QLibraryInfo::path(QLibraryInfo::QmlImportsPath));
    const QDir mirror(folder.path());
    for (const QFileInfo &entry : system.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (entry.fileName() != QLatin1String("QtWebEngine"))
            QFile::link(entry.absoluteFilePath(), mirror.filePath(entry.fileName()));
    return folder.path();
}

// `engine` imports no QtWebEngine from now on, as on a machine without the module. Call with
// ASSERT_NO_FATAL_FAILURE.
inline void hideWebEngineModule(QQmlEngine &engine) {
    const QDir system(QLibraryInfo::path(QLibraryInfo::QmlImportsPath));
    QStringList paths = engine.importPathList();
    for (QString &path : paths)
        if (QDir(path) == system) path = importFolderWithoutWebEngine();
    engine.setImportPathList(paths);
    QQmlComponent probe(&engine);
    probe.setData("import QtWebEngine\nWebEngineProfile {}\n", QUrl(QStringLiteral("qrc:/zen_webengine_probe.qml")));
    ASSERT_TRUE(probe.isError()) << "QtWebEngine is still imported";
}

// While it lives, `engine` reads a guard in error in place of the web views' guard.
class BrokenGuard : public QQmlAbstractUrlInterceptor {
public:
    explicit BrokenGuard(QQmlEngine &engine) : m_engine(engine) {
        QFile file(m_folder.filePath(QStringLiteral("WebViewGuard.qml")));
        if (file.open(QIODevice::WriteOnly))
            file.write("import QtQuick\nimport QtWebEngine\n\nZenGuardTypeThatDoesNotExist {\n"
                       "    required property WebEngineView view\n    required property var consoleLog\n}\n");
        m_broken = QUrl::fromLocalFile(file.fileName());
        m_engine.addUrlInterceptor(this);
    }
    ~BrokenGuard() override { m_engine.removeUrlInterceptor(this); }
    BrokenGuard(const BrokenGuard &) = delete;
    BrokenGuard &operator=(const BrokenGuard &) = delete;

    // The name in the broken guard's error.
    static QString missingType() { return QStringLiteral("ZenGuardTypeThatDoesNotExist"); }

    // Called on the engine's loader thread too.
    QUrl intercept(const QUrl &url, DataType type) override {
        if (type != QmlFile || url != QUrl(QStringLiteral("qrc:/zentaphor/webengine/WebViewGuard.qml"))) return url;
        ++m_reads;
        return m_broken;
    }

    // Whether the engine asked for the guard (and was given the broken one).
    bool read() const { return m_reads > 0; }

private:
    QQmlEngine &m_engine;
    QTemporaryDir m_folder;
    QUrl m_broken;
    std::atomic<int> m_reads{0};
};

}  // namespace webtest
