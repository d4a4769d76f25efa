// main for the web player page tests: QtWebEngine is set up before the application object exists, as the host
// program does it, and the test hosts (*.test) resolve to loopback, so the page's frames can come from other sites.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <vector>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<char *> args(argv, argv + argc);
    static char resolverRule[] = "--host-resolver-rules=MAP *.test 127.0.0.1";
    args.push_back(resolverRule);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngineQuick::initialize();
    QGuiApplication app(count, args.data());
    return RUN_ALL_TESTS();
}
