// The web engine's calls are opened from beside App on first use: the library is found there, and each call
// answers false for an object that is not what it needs instead of failing.
#include "core/platform/web_engine_library.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include <gtest/gtest.h>

TEST(WebEngineLibrary, LiesBesideAppAndAnswersFalseForObjectsThatAreNotItsKind) {
    const QFileInfo library(WebEngineLibrary::path());
    EXPECT_EQ(library.fileName(), QStringLiteral("libAppWebEngine.so"));
    ASSERT_TRUE(library.exists()) << qPrintable(library.filePath());
    EXPECT_TRUE(QDir(library.absolutePath()).exists(QStringLiteral("libApp.so")));

    QObject notAProfile;
    EXPECT_FALSE(WebEngineLibrary::installRequestInterceptor(&notAProfile));
    EXPECT_FALSE(WebEngineLibrary::installRequestInterceptor(nullptr));
    QObject notAView;
    EXPECT_FALSE(WebEngineLibrary::addUserScript(&notAView, QStringLiteral("s"), QStringLiteral("1"), 0));
    EXPECT_FALSE(WebEngineLibrary::addUserScript(nullptr, QStringLiteral("s"), QStringLiteral("1"), 0));
    EXPECT_FALSE(WebEngineLibrary::guardView(&notAView));
    EXPECT_FALSE(WebEngineLibrary::guardView(nullptr));
}

TEST(WebEngineLibrary, AFileThatCannotBeOpenedIsReportedWithItsReasonAndEveryCallFails) {
    const QString missing = QDir::temp().filePath(QStringLiteral("zen-no-such-folder/libAppWebEngine.so"));
    WebEngineLibrary::setPathForTesting(missing);
    EXPECT_FALSE(WebEngineLibrary::available());
    EXPECT_TRUE(WebEngineLibrary::failure().contains(missing)) << qPrintable(WebEngineLibrary::failure());
    QObject object;
    EXPECT_FALSE(WebEngineLibrary::installRequestInterceptor(&object));
    EXPECT_FALSE(WebEngineLibrary::addUserScript(&object, QStringLiteral("s"), QStringLiteral("1"), 0));
    EXPECT_FALSE(WebEngineLibrary::guardView(&object));

    // A library without the calls is refused as well.
    WebEngineLibrary::setPathForTesting(QFileInfo(WebEngineLibrary::path()).dir().filePath(QStringLiteral("libApp.so")));
    EXPECT_FALSE(WebEngineLibrary::available());
    EXPECT_TRUE(WebEngineLibrary::failure().contains(QLatin1String("lacks"))) << qPrintable(WebEngineLibrary::failure());

    WebEngineLibrary::setPathForTesting(std::nullopt);
    EXPECT_TRUE(WebEngineLibrary::available()) << qPrintable(WebEngineLibrary::failure());
    EXPECT_TRUE(WebEngineLibrary::failure().isEmpty());
}
