#pragma once
// Shared by the benchmark programs: the build type they were compiled in (a Debug build is refused unless
// BENCH_ALLOW_DEBUG=1), the scene graph's renderer as its QSG_INFO line names it, and failing with a reason
// instead of a figure.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#ifndef ZEN_BENCH_BUILD_TYPE
#define ZEN_BENCH_BUILD_TYPE "unknown"
#endif

namespace bench {

// Ends the benchmark with exit status 1 and the reason on stderr; no figure is printed after it.
[[noreturn]] inline void fail(const QString &reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "FAILED: %s\n", qPrintable(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

namespace detail {
inline QtMessageHandler &previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}
inline bool &rendererPrinted() {
    static bool printed = false;
    return printed;
}
// Keeps the QSG_INFO lines out of the output but prints the graphics driver's line ("OpenGL VENDOR: …
// RENDERER: …") and the render loop's once.
inline void handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const bool rhi = context.category && qstrcmp(context.category, "qt.rhi.general") == 0;
    const bool sceneGraph = context.category && qstrcmp(context.category, "qt.scenegraph.general") == 0;
    // QSG_INFO turns these categories on at the debug level.
    if ((rhi || sceneGraph) && (type == QtDebugMsg || type == QtInfoMsg)) {
        static bool loopPrinted = false;
        if (rhi && message.contains(QLatin1String("RENDERER:")) && !rendererPrinted()) {
            rendererPrinted() = true;
            std::printf("renderer: %s\n", qPrintable(message.simplified()));
        } else if (sceneGraph && message.endsWith(QLatin1String("render loop")) && !loopPrinted) {
            loopPrinted = true;
            std::printf("render loop: %s\n", qPrintable(message));
        }
        std::fflush(stdout);
        return;
    }
    if (previousHandler()) previousHandler()(type, context, message);
}
}  // namespace detail

enum class Drawing { InProcess, Children, Nothing };

// Before the application object: prints the build type (refusing a Debug build unless BENCH_ALLOW_DEBUG=1).
// InProcess: asks for the scene graph's QSG_INFO lines and prints the renderer line when it comes; Children:
// the programs it starts get QSG_INFO=1 and the benchmark prints their line (rendererLineOf); Nothing: says so.
inline void start(Drawing drawing = Drawing::InProcess) {
    const QByteArray type = ZEN_BENCH_BUILD_TYPE;
    std::printf("build type: %s\n", type.constData());
    if (type == "Debug" && qEnvironmentVariableIntValue("BENCH_ALLOW_DEBUG") != 1)
        fail(QStringLiteral("a Debug build measures unoptimised code (BENCH_ALLOW_DEBUG=1 runs it anyway)"));
    if (drawing == Drawing::Nothing) std::printf("renderer: none (draws nothing)\n");
    if (drawing != Drawing::Nothing) qputenv("QSG_INFO", "1");
    if (drawing == Drawing::InProcess) detail::previousHandler() = qInstallMessageHandler(detail::handler);
    std::fflush(stdout);
}

// The graphics driver's line in a started program's QSG_INFO output; empty when it has none.
inline QString rendererLineOf(const QByteArray &output) {
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("qt.rhi.general: ") && line.contains("RENDERER:"))
            return QString::fromUtf8(line.mid(int(qstrlen("qt.rhi.general: "))));
    }
    return {};
}

// Ends a thread's loop and waits for it when it goes out of scope (before the application object goes).
struct ThreadStop {
    explicit ThreadStop(QThread *t) : thread(t) {}
    ~ThreadStop() {
        thread->quit();
        thread->wait();
    }
    ThreadStop(const ThreadStop &) = delete;
    ThreadStop &operator=(const ThreadStop &) = delete;
    QThread *thread;
};

// Whether start() has seen the renderer line (a drawing benchmark checks it after its first frame).
inline bool rendererKnown() { return detail::rendererPrinted(); }

}  // namespace bench
