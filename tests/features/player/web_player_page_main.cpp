// main for the web player page tests: QtWebEngine is set up before the application object exists, as the host
// program does it, and the test hosts (*.test) resolve to loopback, so that a frame can come from another site and
// an ad request that got through would reach the page server; a name written with the DNS root's dot needs a
// rule of its own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Chromium takes the arguments after the marker, but only while the flags variable is unset: its flags
    // move behind the marker (the resolver rule holds spaces, which the variable cannot carry).
    static QList<QByteArray> extra{"--webEngineArgs", "--host-resolver-rules=MAP *.test 127.0.0.1,MAP *.test. 127.0.0.1"};
    extra.append(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' '));
    ::unsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::vector<char *> args(argv, argv + argc);
    for (QByteArray &arg : extra)
        if (!arg.isEmpty()) args.push_back(arg.data());
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(count, args.data());
    return RUN_ALL_TESTS();
}
