// Loading libmpv by name: the real library loads; a missing library, a library without the client API and one of
// another major version each raise an explanation naming the library.
#include "core/platform/media_engine.h"

#include <gtest/gtest.h>

namespace {

struct LoadCase {
    const char *library;
    const char *explanation;  // part of the error's message
};

}  // namespace

TEST(MediaEngine, UnusableLibrariesAreRefusedWithAnExplanation) {
    MediaEngine::resetForTesting();
    const LoadCase cases[] = {
        {"libmpv-absent.so.2", "could not be loaded"},
        {FAKE_MPV_NOTHING, "is not libmpv"},
        {FAKE_MPV_API1, "client API 1.109"},
    };
    for (const LoadCase &c : cases) {
        const QString library = QString::fromLatin1(c.library);
        try {
            MediaEngine::ensureInitialized(library);
            ADD_FAILURE() << c.library << " was accepted";
        } catch (const MediaEngineError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.explanation))) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains(library)) << qPrintable(e.message());
            EXPECT_FALSE(e.message().contains(QLatin1Char('\n')));
        }
        EXPECT_FALSE(MediaEngine::isInitialized()) << c.library;
        EXPECT_EQ(MediaEngine::symbol("mpv_client_api_version"), nullptr);
    }
}

TEST(MediaEngine, RealLibraryLoadsOnceAndKeepsItsFirstHandle) {
    MediaEngine::resetForTesting();
    MediaEngine::ensureInitialized();
    ASSERT_TRUE(MediaEngine::isInitialized());
    void *create = MediaEngine::symbol("mpv_create");
    EXPECT_NE(create, nullptr);
    // Loaded once per process: a later call, whatever it names, keeps the library loaded first.
    EXPECT_NO_THROW(MediaEngine::ensureInitialized(QStringLiteral("libmpv-absent.so.2")));
    EXPECT_EQ(MediaEngine::symbol("mpv_create"), create);
}
