/*
 * Tests AppShareService against a fake share dialog installed as the engine host's messenger. Each
 * template must name the product and end with the website, optionally followed by a space and one
 * emoji. Sharing sends a share call with the picked text and a fixed subject, and an optional
 * picker chooses the index. Random picks reach all five texts. A failing dialog or a missing
 * messenger gives one logged warning instead of an exception. Warnings are captured by swapping in
 * a Qt message handler around the call.
 */
#include "core/services/app_share_service.h"

#include "core/constants/api_constants.h"
#include "core/platform/engine_host.h"
#include "core/platform/share_client.h"
#include "support/storage_test_support.h"

#include "engine/channels.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

const QString kWebsite = QStringLiteral("https://zentaphor.example");

// The host's share dialog on a test messenger: records what it was asked to show and answers as scripted.
class FakeShareSheet {
public:
    FakeShareSheet() {
        // Each call is stored before it is answered, so tests can inspect the arguments even when
        // the answer is an error.
        messenger.setMethodHandler(QString::fromLatin1(ShareClient::kChannel),
                                   [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                       calls.append(call);
                                       // An empty failWith means success with the result text
                                       // dismissed; any other text becomes the error's message.
                                       if (failWith.isEmpty())
                                           result->success(QStringLiteral("dismissed"));
                                       else
                                           result->error(QStringLiteral("share-failed"), failWith);
                                   });
        EngineHost::setMessengerForTesting(&messenger);
    }
    // Clearing the global messenger keeps later tests from reaching a destroyed sheet.
    ~FakeShareSheet() { EngineHost::setMessengerForTesting(nullptr); }

    QString text(qsizetype i) const { return calls.at(i).arguments["text"].toString(); }

    engine::Messenger messenger;
    QList<engine::MethodCall> calls;
    QString failWith;
};

// Global because a Qt message handler is a plain function pointer and cannot capture state.
QStringList g_warnings;
void recordWarnings(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtWarningMsg) g_warnings.append(message);
}

// Collects the warnings written while `f` runs.
template<typename F>
QStringList warningsOf(F &&f) {
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarnings);
    f();
    // The previous handler comes back after f, so only warnings written during f are returned.
    qInstallMessageHandler(previous);
    return g_warnings;
}

TEST(AppShareTexts, EveryTextEndsWithTheWebsiteOrTheWebsiteAndOneEmoji) {
    const QStringList texts = AppShareService::_shareTemplates(kWebsite);
    ASSERT_EQ(texts.size(), 5);
    for (const QString &text : texts) {
        const qsizetype at = text.lastIndexOf(kWebsite);
        // lastIndexOf gives -1 when the website is absent, and the bound of 0 also rejects a text
        // that starts with it.
        ASSERT_GT(at, 0) << text.toStdString();
        const QString rest = text.mid(at + kWebsite.size());
        if (rest.isEmpty()) continue;
        ASSERT_TRUE(rest.startsWith(QLatin1Char(' '))) << text.toStdString();
        // toUcs4 turns a surrogate pair into one code point, so an emoji outside the BMP counts as
        // 1; the 0x2000 bound rules out ASCII and Latin letters.
        const QList<uint> codePoints = rest.mid(1).toUcs4();
        ASSERT_EQ(codePoints.size(), 1) << text.toStdString();
        EXPECT_GE(codePoints.first(), 0x2000u) << text.toStdString();
    }
    EXPECT_EQ(texts.filter(QStringLiteral("Zentaphor")).size(), 5);
    EXPECT_TRUE(texts[2].contains(QString::fromUcs4(U"\U0001F6CB\uFE0F Zentaphor gives you")));
}

TEST(AppShareService, SharesThePickedTextWithTheFixedSubject) {
    FakeShareSheet sheet;
    const QStringList texts = AppShareService::_shareTemplates(ApiConstants::productWebsite());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto warnings = warningsOf([&] {
            // The picker receives the template count and returns the index to share, so pass i
            // shares text i.
            storagetest::run(AppShareService::shareApp([i](qsizetype count) {
                EXPECT_EQ(count, 5);
                return i;
            }));
        });
        EXPECT_TRUE(warnings.isEmpty());
        // calls accumulates over the passes, so after pass i it holds i + 1 entries and text(i) is
        // the one just shared.
        ASSERT_EQ(sheet.calls.size(), i + 1);
        EXPECT_EQ(sheet.calls.last().method, QStringLiteral("share"));
        EXPECT_EQ(sheet.text(i), texts[i]);
        // The website is followed either by a space and emoji or by nothing.
        EXPECT_TRUE(sheet.text(i).contains(ApiConstants::productWebsite() + QStringLiteral(" ")) ||
                    sheet.text(i).endsWith(ApiConstants::productWebsite()));
        EXPECT_EQ(sheet.calls.last().arguments["subject"].toString(), QStringLiteral("Check out Zentaphor!"));
    }
}

TEST(AppShareService, RandomPickReachesEveryText) {
    FakeShareSheet sheet;
    QSet<QString> seen;
    // If picks are uniform, a given text is missed in 200 tries with chance (4/5)^200, about
    // 4e-20.
    for (int i = 0; i < 200; ++i) {
        storagetest::run(AppShareService::shareApp());
        seen.insert(sheet.text(i));
    }
    EXPECT_EQ(seen.size(), 5);
}

TEST(AppShareService, FailureIsLoggedAndSwallowed) {
    FakeShareSheet sheet;
    sheet.failWith = QStringLiteral("no share target");
    // EXPECT_NO_THROW proves the dialog's error is swallowed rather than propagated.
    const auto warnings = warningsOf([] { EXPECT_NO_THROW(storagetest::run(AppShareService::shareApp())); });
    EXPECT_EQ(sheet.calls.size(), 1);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), QStringLiteral("[AppShareService] Error sharing app: no share target"));
}

TEST(AppShareService, MissingShareSheetIsLoggedAndSwallowed) {
    EngineHost::setMessengerForTesting(nullptr);
    const auto warnings = warningsOf([] { EXPECT_NO_THROW(storagetest::run(AppShareService::shareApp())); });
    ASSERT_EQ(warnings.size(), 1);
    // Only the prefix is checked; the rest of the message is not fixed by this test.
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("[AppShareService] Error sharing app: ")));
}

}  // namespace
