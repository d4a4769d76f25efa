// main for the libmpv tests: the scene graph must use OpenGL, chosen before the application object exists.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
