// main for the in-app web view tests: QtWebEngine must be set up before the application object exists,
// exactly as the host program does it.
#include "services/web_view.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    host::prepareWebViewProcess();
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
