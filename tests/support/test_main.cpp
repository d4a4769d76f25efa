// Shared main for the GoogleTest binaries: a GUI application object exists for every test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char **argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery lists names only; it must not need a display.
    std::unique_ptr<QCoreApplication> app;
    if (listing)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QGuiApplication>(argc, argv);
    return RUN_ALL_TESTS();
}
