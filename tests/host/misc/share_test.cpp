// The share dialog that stands in for a share sheet: plain-text display, copy, e-mail link, and the answer
// given when the dialog closes.
#include "service_harness.h"
#include "url_recorder.h"

#include "core/platform/share_client.h"
#include "services/share.h"

#include <QClipboard>
#include <QQuickItem>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>

using engine::Value;
using engine::ValueMap;
using misctest::findWindow;
using misctest::PendingCall;
using misctest::runClient;

namespace {

// The channel name comes from the client's own constant, so raw calls and client calls reach the
// same handler.
const QString kShareChannel = QString::fromLatin1(ShareClient::kChannel);
// Tags, an ampersand, a link, a newline and a non-ASCII character: if any of it were rendered or
// dropped, the shown text or its length would differ from this string.
const QString kRichText = QStringLiteral("<b>Bold</b> & <a href=\"https://evil.example\">link</a>\nline two 🍿");
const QString kRichSubject = QStringLiteral("<h1>Check out</h1> Zentaphor!");

// Each test gets a fresh harness with the share service registered. `mail` is declared before
// `harness`, so it is built first and destroyed last.
class ShareTest : public ::testing::Test {
protected:
    // Opens the dialog and waits until it shows.
    PendingCall openDialog(const Value &args) {
        // `start` returns at once. The call stays unanswered while the dialog is open, so the test
        // can act on the dialog first and read the answer afterwards.
        PendingCall pending = harness.start(kShareChannel, "share", args);
        EXPECT_TRUE(testsupport::spinUntil([] { return findWindow("shareDialog") != nullptr; }))
            << "the share dialog did not show";
        // The window is looked up again because the spin may have timed out. Waiting for exposure
        // lets later clicks and key presses reach a laid-out scene.
        if (QQuickWindow *dialog = findWindow("shareDialog")) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return pending;
    }

    // The dialog is looked up anew on every call. When no dialog is shown, `findItem` gets a null
    // window and returns null.
    static QQuickItem *item(const char *name) {
        return misctest::findItem(findWindow("shareDialog"), QString::fromLatin1(name));
    }

    // `ASSERT_NE` in a void helper returns only from this helper, not from the test. The test then
    // goes on, and its answer check reports the failure.
    static void click(const char *name) {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name;
        misctest::clickItem(target);
    }

    // Returns an empty string when no answer arrives, so `get()` is never called on an empty
    // response and the caller's comparison fails with a readable value.
    static QString answerOf(const PendingCall &pending) {
        EXPECT_TRUE(testsupport::spinUntil([&] { return pending.answered(); })) << "no answer";
        if (!pending.answered()) return {};
        EXPECT_TRUE(pending.get().ok()) << qPrintable(pending.get().message);
        return pending.get().result.toString();
    }

    // A window that is hidden but not destroyed also counts as gone, since `findWindow` skips
    // invisible windows.
    static bool dialogGone() {
        return testsupport::spinUntil([] { return findWindow("shareDialog") == nullptr; });
    }

    // The tests read `mail.urls` as the mailto URLs the dialog opened.
    misctest::UrlRecorder mail{{QStringLiteral("mailto")}};
    // The harness shows the main window, registers the share service and installs its messenger
    // for the client.
    misctest::ServiceHarness harness{QStringLiteral("share"), &host::registerShare};
};

TEST_F(ShareTest, DialogShowsTextAndSubjectAsPlainTextOverTheMainWindow) {
    PendingCall pending = openDialog(ValueMap{{"text", kRichText}, {"subject", kRichSubject}});
    QQuickWindow *dialog = findWindow("shareDialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog must be window-modal and tied to the harness's own main window.
    EXPECT_EQ(dialog->transientParent(), &harness.mainWindow);
    EXPECT_EQ(dialog->modality(), Qt::WindowModal);

    // Each pair is the object name of a label item and the exact text it must show.
    for (const auto &[name, expected] : {std::pair{"shareText", kRichText}, std::pair{"shareSubject", kRichSubject}}) {
        QQuickItem *shown = item(name);
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_TRUE(shown->isVisible()) << name;
        EXPECT_EQ(shown->property("text").toString(), expected) << name;
        // Markup that were rendered would leave fewer visible characters than the text has.
        EXPECT_EQ(shown->property("length").toInt(), expected.size()) << name;
    }
    // Nothing is answered while the dialog is open.
    EXPECT_FALSE(pending.answered());
}

TEST_F(ShareTest, CopyPutsTheTextOnTheClipboardAndAnswersCopied) {
    // Seeding the clipboard with other text proves that the copy happened during this test.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    PendingCall pending = openDialog(ValueMap{{"text", kRichText}, {"subject", "Subject"}});
    click("copyButton");
    EXPECT_EQ(answerOf(pending), "copied");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kRichText);
    EXPECT_TRUE(dialogGone());
    // Copying must not also open a mail address.
    EXPECT_TRUE(mail.urls.isEmpty());
}

TEST_F(ShareTest, EmailLinkOpensAMailtoAddressWithEncodedSubjectAndBody) {
    // `&`, `=`, `#`, `%` and `+` all mean something in a URL query. Any of them left unencoded
    // would split or cut the body or subject, so decoding must give back exactly this input.
    const QString text = QStringLiteral("Watch & enjoy: https://zentaphor.example/?a=1&b=2 #fun 100% 🍿+more");
    const QString subject = QStringLiteral("Check out Zentaphor! & more=yes");
    PendingCall pending = openDialog(ValueMap{{"text", text}, {"subject", subject}});
    click("emailLink");
    EXPECT_EQ(answerOf(pending), "email");
    ASSERT_EQ(mail.urls.size(), 1);
    const QUrl url = mail.urls.first();
    EXPECT_EQ(url.scheme(), "mailto");
    // No recipient is filled in: the address part of the mailto URL stays empty.
    EXPECT_TRUE(url.path().isEmpty());
    const QUrlQuery query(url);
    // Exactly two query items; an ampersand from the text leaking through unencoded would add
    // more.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2) << url.toEncoded().toStdString();
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), subject);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), text);
    EXPECT_TRUE(dialogGone());
}

TEST_F(ShareTest, EmailWithoutSubjectCarriesOnlyTheBody) {
    PendingCall pending = openDialog(ValueMap{{"text", "just text"}});
    EXPECT_FALSE(item("shareSubject")->isVisible());
    click("emailLink");
    EXPECT_EQ(answerOf(pending), "email");
    ASSERT_EQ(mail.urls.size(), 1);
    // The exact encoding: there is no subject parameter at all, and the space becomes `%20`.
    EXPECT_EQ(mail.urls.first().toEncoded(), QByteArray("mailto:?body=just%20text"));
}

TEST_F(ShareTest, EveryOtherWayOfClosingAnswersDismissed) {
    // Each entry pairs a label for failure messages with an action on the open dialog.
    const std::pair<const char *, std::function<void(QQuickWindow *)>> ways[] = {
        {"Close button", [](QQuickWindow *) { click("closeButton"); }},
        {"Escape key", [](QQuickWindow *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"window system close", [](QQuickWindow *d) { d->close(); }},
        {"main window hidden", [this](QQuickWindow *) { harness.mainWindow.hide(); }},
    };
    for (const auto &[label, closeIt] : ways) {
        // The main window is shown again on every pass because the last way hides it, and the
        // dialog opens over it.
        harness.mainWindow.show();
        PendingCall pending = openDialog(ValueMap{{"text", "t"}});
        QQuickWindow *dialog = findWindow("shareDialog");
        ASSERT_NE(dialog, nullptr) << label;
        closeIt(dialog);
        EXPECT_EQ(answerOf(pending), "dismissed") << label;
        EXPECT_TRUE(dialogGone()) << label;
    }
    EXPECT_TRUE(mail.urls.isEmpty());
}

TEST_F(ShareTest, OneDialogAtATimeAndArgumentsAreChecked) {
    PendingCall first = openDialog(ValueMap{{"text", "first"}});
    // `call` spins until the second request is answered. The first dialog is still open, so the
    // answer is busy and the first call stays pending.
    const auto second = harness.call(kShareChannel, "share", ValueMap{{"text", "second"}});
    EXPECT_EQ(second.code, "busy");
    EXPECT_FALSE(first.answered());
    click("closeButton");
    EXPECT_EQ(answerOf(first), "dismissed");

    // Missing text and non-string text are both refused with `bad-args`.
    EXPECT_EQ(harness.call(kShareChannel, "share", ValueMap{{"subject", "no text"}}).code, "bad-args");
    EXPECT_EQ(harness.call(kShareChannel, "share", ValueMap{{"text", 42}}).code, "bad-args");
    // A method the channel does not handle answers not-implemented rather than an error code.
    EXPECT_TRUE(harness.call(kShareChannel, "shareFiles", ValueMap{{"text", "x"}}).isNotImplemented());
}

TEST_F(ShareTest, ClientAnswersTheOutcome) {
    // `startClient` returns at once, so the test can click while the client coroutine is still
    // waiting for its answer.
    auto outcome = misctest::startClient(ShareClient::share(QStringLiteral("Recommend this"), QStringLiteral("Subject")));
    ASSERT_TRUE(testsupport::spinUntil([] { return findWindow("shareDialog") != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(findWindow("shareDialog")));
    EXPECT_EQ(item("shareSubject")->property("text").toString(), "Subject");
    click("copyButton");
    ASSERT_TRUE(testsupport::spinUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->value.has_value());
    // The client turns the `copied` answer string into `Outcome::Copied`.
    EXPECT_EQ(*outcome->value, ShareClient::Outcome::Copied);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Recommend this");
}

// A handler set directly on a bare messenger answers for the service, so the client can be fed
// errors and unknown strings.
TEST(ShareClientTest, ErrorsAndUnknownOutcomesRaisePlatformError) {
    engine::Messenger messenger;
    EngineHost::setMessengerForTesting(&messenger);
    QString nextAnswer;
    messenger.setMethodHandler(kShareChannel, [&](const engine::MethodCall &, engine::MethodResultPtr result) {
        // An empty `nextAnswer` makes the handler answer with an error; any other value is sent as
        // a successful answer string.
        if (nextAnswer.isEmpty())
            result->error("launch-failed", "No e-mail program took the message.");
        else
            result->success(nextAnswer);
    });

    const auto failed = runClient(ShareClient::share("t"));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code(), "launch-failed");

    // A string that names no outcome becomes a `PlatformError` with code `bad-answer` rather than
    // a value.
    nextAnswer = "teleported";
    const auto odd = runClient(ShareClient::share("t"));
    ASSERT_TRUE(odd.error);
    EXPECT_EQ(odd.error->code(), "bad-answer");

    nextAnswer = "email";
    EXPECT_EQ(runClient(ShareClient::share("t")).value, ShareClient::Outcome::Email);
    EngineHost::setMessengerForTesting(nullptr);
}

}  // namespace
