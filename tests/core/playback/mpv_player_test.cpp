// MpvController and MpvVideoItem with the real libmpv in a window under X, playing the fakes' generated clips
// over loopback HTTPS with the fakes' certificate authority.
#include "core/playback/mpv_controller.h"
#include "core/playback/mpv_video_item.h"
#include "core/playback/wake_lock_hold.h"
#include "core/platform/media_engine.h"
#include "fakes/fake_services.h"
#include "fakes/playback_routes.h"
#include "support/engine_property.h"
#include "support/event_loop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using fakes::FakeReply;
using fakes::FakeRequest;
using testsupport::spinUntil;

QList<QPair<QString, QString>> mediaHeaders() {
    QList<QPair<QString, QString>> out;
    for (const auto &[name, value] : fakes::movieBoxMediaHeaders())
        out.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    return out;
}

int distinctColours(const QImage &image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return int(colours.size());
}

class MpvPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        MediaEngine::ensureInitialized();
        s_services = new fakes::FakeServices();
        s_dir = new QTemporaryDir();
        const QString ca = s_dir->filePath(QStringLiteral("ca.pem"));
        QFile file(ca);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(s_services->authority().certificatePem());
        file.close();
        MpvSettings settings;
        settings.extraCaFile = ca;
        settings.audioOutput = QStringLiteral("null");
        settings.cacheDirectory = s_dir->filePath(QStringLiteral("cache"));
        MpvSettings::setCurrent(settings);
    }
    static void TearDownTestSuite() {
        delete s_services;
        delete s_dir;
    }

    void SetUp() override {
        ASSERT_TRUE(QFile::exists(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4"))))
            << "the fake media clips were not made (ffmpeg)";
        services().reset();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(320, 240);
        m_window->setColor(Qt::black);
        m_item = new MpvVideoItem(m_window->contentItem());
        m_item->setSize(QSizeF(320, 240));
    }
    void TearDown() override {
        m_item->setController(nullptr);
        m_window.reset();
    }

    static fakes::FakeServices &services() { return *s_services; }
    fakes::FakeServer &movieBox() { return services().movieBox(); }
    QString media(const QString &file) { return movieBox().origin() + QStringLiteral("/media/") + file; }

    // A controller drawn by the window's item.
    std::unique_ptr<MpvController> attachedController() {
        auto controller = std::make_unique<MpvController>();
        EXPECT_TRUE(controller->valid());
        m_item->setController(controller.get());
        m_window->show();
        return controller;
    }

    bool playsPast(MpvController &controller, double seconds) {
        return spinUntil([&] { return controller.playing() && controller.position() > seconds; }, 30000);
    }

    std::unique_ptr<QQuickWindow> m_window;
    MpvVideoItem *m_item = nullptr;

private:
    static inline fakes::FakeServices *s_services = nullptr;
    static inline QTemporaryDir *s_dir = nullptr;
};

TEST_F(MpvPlayerTest, TheClipPlaysAndItsFrameShowsOnScreen) {
    auto controller = attachedController();
    QSignalSpy errors(controller.get(), &MpvController::errorOccurred);
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(playsPast(*controller, 1.0)) << "position " << controller->position();
    EXPECT_NEAR(controller->duration(), 6.0, 0.1);
    EXPECT_EQ(controller->videoTrackCount(), 1);
    EXPECT_EQ(controller->audioTracks().size(), 1);
    EXPECT_TRUE(controller->firstPlaylistEntry().startsWith(movieBox().origin()));
    EXPECT_GT(m_item->framesRendered(), 0);
    const QImage frame = m_window->grabWindow();
    QDir().mkpath(QStringLiteral(ZEN_ARTIFACTS_DIR));
    frame.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/mpv_loopback_frame.png"));
    EXPECT_GT(distinctColours(frame), 20);  // the test pattern's colours, not a black or single-colour picture
    EXPECT_EQ(errors.size(), 0);

    // Stop reports that the engine stopped.
    bool stopped = false;
    bool done = false;
    // Named: the coroutine reads its captures through the lambda, which must outlive it.
    const auto stopping = [&]() -> QCoro::Task<void> {
        stopped = co_await controller->stop();
        done = true;
    };
    auto task = stopping();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(controller->playing());
}

// Where the item fills its window (or its lower part, from the bottom-left corner), opaque and unclipped, libmpv
// draws straight into the window (no second pass
// through a framebuffer of the item's own); anywhere else the framebuffer carries the picture. Either way the
// picture is upright in the item's place, the window shows around it, and an item stacked above still shows.
TEST_F(MpvPlayerTest, TheVideoIsDrawnStraightIntoAWindowItFillsAndThroughAFramebufferElsewhere) {
    const QColor windowColour(0, 0, 128);
    m_window->setColor(windowColour);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: \"red\"; width: 40; height: 40 }\n", QUrl());
    std::unique_ptr<QQuickItem> above(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(above);
    above->setParentItem(m_window->contentItem());  // after the video: drawn over it
    auto controller = attachedController();
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(playsPast(*controller, 0.3));

    struct Case {
        const char *name;
        QRectF geometry;
        qreal opacity;
        bool direct;
    };
    const Case cases[] = {
        {"fills the window", {0, 0, 320, 240}, 1.0, true},
        {"a pixel to the right", {1, 0, 320, 240}, 1.0, false},
        {"smaller, in the middle", {80, 60, 160, 120}, 1.0, false},
        {"half transparent", {0, 0, 320, 240}, 0.5, false},
        {"below a strip, on the bottom-left corner", {0, 40, 320, 200}, 1.0, true},
        {"fills the window again", {0, 0, 320, 240}, 1.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_item->setPosition(c.geometry.topLeft());
        m_item->setSize(c.geometry.size());
        m_item->setOpacity(c.opacity);
        // Frames drawn before the change may still be counted; count from a few frames later.
        int frames = m_item->framesRendered();
        ASSERT_TRUE(spinUntil([&] { return m_item->framesRendered() > frames + 2; }, 30000));
        frames = m_item->framesRendered();
        const int direct = m_item->directFrames();
        ASSERT_TRUE(spinUntil([&] { return m_item->framesRendered() > frames + 3; }, 30000));
        const int drawn = m_item->framesRendered() - frames;
        EXPECT_EQ(m_item->directFrames() - direct, c.direct ? drawn : 0);

        const QImage shot = m_window->grabWindow();
        ASSERT_EQ(shot.size(), QSize(320, 240));
        EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(Qt::red));  // the item above
        const QRect area = c.geometry.toRect();
        EXPECT_GT(distinctColours(shot.copy(area.adjusted(40, 40, 0, 0))), 20);
        if (area.right() < 300) EXPECT_EQ(QColor(shot.pixel(area.right() + 10, area.center().y())), windowColour);
        if (area.top() >= 20) EXPECT_EQ(QColor(shot.pixel(area.center().x(), area.top() - 10)), windowColour);
    }

    // The same paused frame drawn both ways: the same picture, a pixel apart.
    controller->pause();
    ASSERT_TRUE(spinUntil([&] { return !controller->playing(); }, 30000));
    // A frame queued before the pause can still be shown after it: the pair counts only when the straight
    // picture is the same after the framebuffer's.
    QImage straight, throughFramebuffer;
    for (int attempt = 0; attempt < 20; ++attempt) {
        m_item->setPosition({0, 0});
        straight = m_window->grabWindow();
        m_item->setPosition({1, 0});
        throughFramebuffer = m_window->grabWindow();
        m_item->setPosition({0, 0});
        if (m_window->grabWindow() == straight) break;
    }
    QDir().mkpath(QStringLiteral(ZEN_ARTIFACTS_DIR));
    straight.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/mpv_direct_frame.png"));
    throughFramebuffer.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/mpv_framebuffer_frame.png"));
    double difference = 0;
    int samples = 0;
    for (int y = 50; y < 240; y += 3) {
        for (int x = 50; x < 318; x += 3) {
            const QColor a(straight.pixel(x, y));
            const QColor b(throughFramebuffer.pixel(x + 1, y));
            difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            ++samples;
        }
    }
    EXPECT_LT(difference / samples, 12.0);
}

// Alone in a window that grew after its first frame, with nothing drawn before it, the video fills the whole
// window: it is drawn for the window's size now, not for the size the window first had.
TEST_F(MpvPlayerTest, AVideoAloneInAWindowThatGrewFillsIt) {
    const QColor windowColour(0, 0, 128);
    m_window->setColor(windowColour);
    auto controller = attachedController();
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(playsPast(*controller, 0.3));

    m_window->resize(480, 360);
    m_item->setSize(QSizeF(480, 360));
    ASSERT_TRUE(spinUntil([&] { return m_window->width() == 480 && m_window->height() == 360; }, 10000));
    const int frames = m_item->framesRendered();
    ASSERT_TRUE(spinUntil([&] { return m_item->framesRendered() > frames + 5; }, 30000));
    const QImage shot = m_window->grabWindow();
    ASSERT_EQ(shot.size(), QSize(480, 360));
    QDir().mkpath(QStringLiteral(ZEN_ARTIFACTS_DIR));
    shot.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/mpv_grown_window.png"));
    // The part beyond the first size, top right: the clip's moving pattern, not the window's colour.
    const QImage grown = shot.copy(QRect(330, 10, 140, 100));
    EXPECT_GT(distinctColours(grown), 20);
    EXPECT_NE(QColor(shot.pixel(400, 60)), windowColour);
}

// A playing file left for another is not playing any more: from the open on, until the new file plays, no
// position is reported as playing, however late the engine's events of the old file are read.
TEST_F(MpvPlayerTest, AFileLeftForAnotherIsNotPlayingUntilTheNewOnePlays) {
    auto controller = attachedController();
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(playsPast(*controller, 1.0));
    QStringList playingBeforeTheNewFile;
    QObject::connect(controller.get(), &MpvController::positionChanged, controller.get(), [&] {
        if (controller->playing() && !controller->firstPlaylistEntry().contains(QStringLiteral("clip_40s")))
            playingBeforeTheNewFile.append(QString::number(controller->position()));
    });
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_40s.mp4")), mediaHeaders(), 0));
    EXPECT_FALSE(controller->playing());
    // A busy thread: the engine leaves the first file before its events are read, so they are read together.
    QThread::msleep(300);
    ASSERT_TRUE(spinUntil([&] {
        return controller->playing() && controller->firstPlaylistEntry().contains(QStringLiteral("clip_40s"));
    }, 30000));
    EXPECT_TRUE(playingBeforeTheNewFile.isEmpty()) << qPrintable(playingBeforeTheNewFile.join(QLatin1Char(' ')));
}

TEST_F(MpvPlayerTest, OpenAtAPositionAndSeekLandWhereAsked) {
    auto controller = attachedController();
    QSignalSpy loaded(controller.get(), &MpvController::fileLoaded);
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_40s.mp4")), mediaHeaders(), 2500));
    ASSERT_TRUE(spinUntil([&] { return loaded.size() == 1 && controller->position() > 0; }, 30000));
    EXPECT_NEAR(controller->position(), 2.5, 0.3);
    controller->seek(4.0);
    ASSERT_TRUE(spinUntil([&] { return std::abs(controller->position() - 2.5) > 0.5; }, 30000));
    EXPECT_NEAR(controller->position(), 4.0, 0.3);
}

TEST_F(MpvPlayerTest, AnAddedSubtitleIsATrackAndItsCueTheSubtitleText) {
    auto controller = attachedController();
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
    const QString srt = services().subtitles().origin() + QStringLiteral("/files/clip.srt");
    ASSERT_TRUE(controller->addSubtitle(srt, QStringLiteral("English"), QStringLiteral("en")));
    controller->play();
    ASSERT_TRUE(spinUntil([&] { return controller->subText() == QStringLiteral("Hello from the fake subtitles"); }, 30000))
        << controller->subText().toStdString() << " tracks " << controller->subtitleTracks().size() << " sid "
        << controller->subtitleTrackId() << " at " << controller->position();
    ASSERT_EQ(controller->subtitleTracks().size(), 1);
    const QVariantMap track = controller->subtitleTracks().first().toMap();
    EXPECT_EQ(track.value(QStringLiteral("title")).toString(), QStringLiteral("English"));
    EXPECT_EQ(track.value(QStringLiteral("lang")).toString(), QStringLiteral("en"));
    EXPECT_EQ(controller->subtitleTrackId(), track.value(QStringLiteral("id")).toInt());
}

TEST_F(MpvPlayerTest, TheVideoViewDrawsTheSubtitleLineAndKeepsTheScreenAwakeWhilePlaying) {
    QList<bool> wakeLock;
    WakeLockHold::setSwitchForTesting([&](bool on) { wakeLock.append(on); });
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import Zentaphor\nVideoView { width: 320; height: 240 }\n", QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    m_item->setVisible(false);
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(view);
    view->setParentItem(m_window->contentItem());
    auto controller = std::make_unique<MpvController>();
    view->setProperty("controller", QVariant::fromValue(controller.get()));
    m_window->show();
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
    ASSERT_TRUE(controller->addSubtitle(services().subtitles().origin() + QStringLiteral("/files/clip.srt")));
    controller->play();
    auto *line = view->findChild<QQuickItem *>(QStringLiteral("videoSubtitle"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(spinUntil([&] { return line->property("text").toString() == QStringLiteral("Hello from the fake subtitles"); }, 30000));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_GT(view->property("framesRendered").toInt(), 0);
    EXPECT_EQ(wakeLock, QList<bool>{true});  // on while playing
    controller->pause();
    ASSERT_TRUE(spinUntil([&] { return wakeLock.size() == 2; }, 30000));
    EXPECT_EQ(wakeLock, (QList<bool>{true, false}));  // off when paused
    view->setProperty("controller", QVariant::fromValue<MpvController *>(nullptr));
    view.reset();
    WakeLockHold::setSwitchForTesting(nullptr);
}

TEST_F(MpvPlayerTest, HeadersReachThePlaylistAndEverySegmentIntact) {
    auto controller = attachedController();
    QList<QPair<QString, QString>> headers = mediaHeaders();
    headers.append({QStringLiteral("X-Split"), QStringLiteral("a\r\nX-Injected: 1")});
    headers.append({QStringLiteral("X-Injected\r\nX"), QStringLiteral("2")});
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("hls/clip.m3u8")), headers, 0));
    controller->play();
    ASSERT_TRUE(playsPast(*controller, 4.5));
    QList<FakeRequest> hls;
    for (const FakeRequest &r : movieBox().requests())
        if (r.path.startsWith(QStringLiteral("/media/hls/"))) hls.append(r);
    bool playlist = false;
    int segments = 0;
    for (const FakeRequest &r : hls) {
        playlist = playlist || r.path.endsWith(QStringLiteral(".m3u8"));
        segments += r.path.endsWith(QStringLiteral(".ts")) ? 1 : 0;
        int agents = 0;
        for (const auto &[name, value] : r.headers) {
            if (name.compare("User-Agent", Qt::CaseInsensitive) == 0) ++agents;
            EXPECT_NE(name.toLower(), QByteArray("x-injected")) << r.path.toStdString();
            EXPECT_NE(name.toLower(), QByteArray("x-split")) << r.path.toStdString();
        }
        EXPECT_EQ(agents, 1) << r.path.toStdString();
        EXPECT_EQ(r.header("User-Agent"), QByteArray("ZenFakePlayer/1.0")) << r.path.toStdString();
        EXPECT_EQ(r.header("X-Stream-Token"), QByteArray("zen,token")) << r.path.toStdString();
        EXPECT_EQ(r.header("Referer"), QByteArray("https://moviebox.example/")) << r.path.toStdString();
    }
    EXPECT_TRUE(playlist);
    EXPECT_GE(segments, 3);
}

TEST_F(MpvPlayerTest, ACertificateOfAnotherAuthorityFailsTheLoad) {
    fakes::TestCertificateAuthority other;
    auto server = std::make_unique<fakes::FakeServer>(QStringLiteral("other"), QHostAddress(QStringLiteral("127.0.0.9")),
                                                      other.issue(QStringLiteral("other"), {QStringLiteral("127.0.0.9")}));
    server->start();
    server->route("GET", QStringLiteral("/clip.mp4"), [](const FakeRequest &r) {
        return FakeReply::file(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")), r, "video/mp4");
    });
    auto controller = attachedController();
    QSignalSpy errors(controller.get(), &MpvController::errorOccurred);
    ASSERT_TRUE(controller->openStream(server->origin() + QStringLiteral("/clip.mp4"), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(spinUntil([&] { return errors.size() > 0; }, 30000));
    EXPECT_FALSE(controller->playing());
    EXPECT_TRUE(server->requests().isEmpty());  // nothing was sent over the untrusted connection
}

TEST_F(MpvPlayerTest, OnlyHttpAddressesAndExistingFilesReachTheEngine) {
    auto controller = attachedController();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("local.mp4"));
    ASSERT_TRUE(QFile::copy(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")), file));
    const char *refused[] = {
        "file:///etc/passwd", "av://lavfi:testsrc=duration=3", "lavfi://testsrc", "edl://%0%/etc/passwd",
        "data:video/mp4;base64,AAAA", "", "https://", "https:///clip.mp4", "/etc/passwd", "memory://abc",
        "ftp://127.0.0.5/clip.mp4", "https://127.0.0.5/clip.mp4\nfile:///etc/passwd",
    };
    for (const char *url : refused) {
        EXPECT_FALSE(controller->openStream(QString::fromLatin1(url), mediaHeaders(), 0)) << url;
        EXPECT_FALSE(controller->addSubtitle(QString::fromLatin1(url))) << url;
    }
    EXPECT_FALSE(controller->openLocalFile(QStringLiteral("local.mp4")));  // relative
    EXPECT_FALSE(controller->openLocalFile(dir.path()));                   // a folder
    EXPECT_FALSE(controller->openLocalFile(dir.filePath(QStringLiteral("missing.mp4"))));
    // Only to see that nothing reaches the engine.
    testsupport::spinFor(300);
    EXPECT_TRUE(controller->firstPlaylistEntry().isEmpty());  // nothing was handed to the engine
    EXPECT_TRUE(controller->idle());

    ASSERT_TRUE(controller->openLocalFile(file));
    controller->play();
    EXPECT_TRUE(playsPast(*controller, 0.5));
}

TEST_F(MpvPlayerTest, ARemotePlaylistNamingALocalFileDoesNotReadIt) {
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("secret.mp4"));
    ASSERT_TRUE(QFile::copy(fakes::playbackMediaPath(QStringLiteral("clip_6s.mp4")), local));
    const QByteArray m3u = "#EXTM3U\n#EXTINF:6,local\n" + local.toUtf8() + "\n#EXTINF:6,url\nfile://" + local.toUtf8() + "\n";
    const QByteArray hls = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:6\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:6.0,\nfile://" +
                           local.toUtf8() + "\n#EXT-X-ENDLIST\n";
    for (const auto &[path, body] : {std::pair{QStringLiteral("/list.m3u"), m3u}, std::pair{QStringLiteral("/list.m3u8"), hls}}) {
        FakeReply reply = FakeReply::empty(200);
        reply.body = body;
        reply.header("Content-Type", path.endsWith(QLatin1String("8")) ? "application/vnd.apple.mpegurl" : "audio/x-mpegurl");
        movieBox().route("GET", path, reply);
        auto controller = attachedController();
        QSignalSpy loaded(controller.get(), &MpvController::fileLoaded);
        QSignalSpy ended(controller.get(), &MpvController::errorOccurred);
        ASSERT_TRUE(controller->openStream(movieBox().origin() + path, QList<QPair<QString, QString>>{}, 0));
        controller->play();
        ASSERT_TRUE(spinUntil([&] { return controller->idle() || ended.size() > 0; }, 30000)) << path.toStdString();
        // Only to see that nothing of the clip plays later.
        testsupport::spinFor(500);
        EXPECT_FALSE(controller->playing()) << path.toStdString();
        EXPECT_LT(controller->duration(), 5.0) << path.toStdString();  // the local clip's 6 s never loaded
        EXPECT_LT(controller->position(), 0.5) << path.toStdString();  // no frame of it played
        EXPECT_EQ(controller->videoTrackCount(), 0) << path.toStdString();
        m_item->setController(nullptr);
    }
}

TEST_F(MpvPlayerTest, AMissingStreamGivesOneError) {
    auto controller = attachedController();
    QSignalSpy errors(controller.get(), &MpvController::errorOccurred);
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("missing.mp4")), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(spinUntil([&] { return errors.size() > 0; }, 30000));
    // Only to see that no second error follows.
    testsupport::spinFor(500);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(controller->playing());
}

TEST_F(MpvPlayerTest, AVideoOnlyClipOpenedBeforeTheItemDrawsPlaysOnceAttached) {
    auto controller = std::make_unique<MpvController>();
    m_item->setController(controller.get());
    QSignalSpy attached(controller.get(), &MpvController::videoAttached);
    // The window is not shown yet: the open waits for the item's first frame.
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("video_only.mp4")), mediaHeaders(), 0));
    controller->play();
    // Only to see that nothing opens before the window shows.
    testsupport::spinFor(200);
    EXPECT_TRUE(controller->firstPlaylistEntry().isEmpty());
    m_window->show();
    ASSERT_TRUE(playsPast(*controller, 1.0));
    EXPECT_EQ(attached.size(), 1);
    EXPECT_EQ(controller->videoTrackCount(), 1);
    EXPECT_TRUE(controller->audioTracks().isEmpty());
    EXPECT_TRUE(spinUntil([&] { return m_item->framesRendered() > 10; }, 30000));
}

TEST_F(MpvPlayerTest, ControllersSwappedUnderTheItemKeepShowingFrames) {
    std::unique_ptr<MpvController> previous;
    for (int round = 0; round < 5; ++round) {
        auto controller = std::make_unique<MpvController>();
        m_item->setController(controller.get());
        m_window->show();
        previous.reset();  // the old controller goes after its replacement took the item
        ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
        controller->play();
        const int before = m_item->framesRendered();
        ASSERT_TRUE(playsPast(*controller, 0.5)) << "round " << round;
        ASSERT_TRUE(spinUntil([&] { return m_item->framesRendered() > before + 5; }, 30000)) << "round " << round;
        previous = std::move(controller);
    }
    EXPECT_GT(distinctColours(m_window->grabWindow()), 20);
}

// The destruction runs under the test's own deadline: a guard thread ends the program if it has not returned by
// then (a wait on the stalled engine would otherwise hang until the server gave up).
TEST_F(MpvPlayerTest, DestroyingAControllerOnAHangingStreamReturnsAtOnce) {
    movieBox().route("GET", QStringLiteral("/media/hang.mp4"), FakeReply::hang());
    auto controller = attachedController();
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("hang.mp4")), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(spinUntil([&] { return !movieBox().requestsTo(QStringLiteral("/media/hang.mp4")).isEmpty(); }, 30000));
    EXPECT_GE(movieBox().openConnectionCount(), 1) << "the request still hangs as the controller goes";

    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, std::chrono::seconds(3), [&] { return done; })) {
            std::fprintf(stderr, "Destroying the controller waited for the stalled engine\n");
            std::_Exit(3);
        }
    });
    m_item->setController(nullptr);
    controller.reset();  // returns although the server never answers
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    guard.join();
    movieBox().closeConnections();
}

// The engine draws nothing of its own over the picture: no messages (its OSD level is 0) and no subtitles,
// neither the primary nor a secondary one, though both are selected and the primary's text is read. The
// clip is letterboxed in a tall window, where the engine would put its message and a secondary subtitle
// (top band) and the primary subtitle (bottom band): both bands stay black. The display options are read back
// from the engine as well: its own ASS styling (off) would only show on a subtitle it draws.
TEST_F(MpvPlayerTest, TheEngineDrawsNoMessagesOrSubtitlesOfItsOwn) {
    const MpvSettings before = MpvSettings::current();
    struct Restore {
        MpvSettings settings;
        ~Restore() { MpvSettings::setCurrent(settings); }
    } restore{before};
    // What the engine would draw: a message at OSD level 1, and two subtitle files given with every file, the
    // first selected as the subtitle and the second as the secondary one.
    QTemporaryDir dir;
    QStringList files;
    for (const char *name : {"primary.srt", "secondary.srt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:00,000 --> 00:00:06,000\nWWWWWWWWWWWW WWWWWWWWWWWW\n");
        files.append(file.fileName());
    }
    MpvSettings drawing = before;
    drawing.extraOptions = {{"osd-msg1", "WWWWWWWWWWWW"}, {"osd-font-size", "40"},
                            {"sub-files", files.join(QLatin1Char(':')).toUtf8()},
                            {"sid", "1"}, {"secondary-sid", "2"}, {"sub-font-size", "40"}};
    MpvSettings::setCurrent(drawing);

    m_window->resize(320, 480);
    m_item->setSize(QSizeF(320, 480));
    auto controller = attachedController();
    ASSERT_TRUE(controller->openStream(media(QStringLiteral("clip_6s.mp4")), mediaHeaders(), 0));
    controller->play();
    ASSERT_TRUE(spinUntil([&] { return controller->subText().startsWith(QStringLiteral("WWW")); }, 30000))
        << "tracks " << controller->subtitleTracks().size() << " at " << controller->position();
    ASSERT_EQ(controller->subtitleTracks().size(), 2);
    EXPECT_EQ(testsupport::engineProperty(*controller, "secondary-sid").toStdString(), "2");
    const int frames = m_item->framesRendered();
    ASSERT_TRUE(spinUntil([&] { return m_item->framesRendered() > frames + 5; }, 30000));
    controller->pause();
    ASSERT_TRUE(spinUntil([&] { return !controller->playing(); }, 30000));
    ASSERT_LT(controller->position(), 5.5) << "the cue is still up";
    const QImage shot = m_window->grabWindow();
    QDir().mkpath(QStringLiteral(ZEN_ARTIFACTS_DIR));
    shot.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/mpv_no_engine_drawing.png"));
    ASSERT_EQ(shot.size(), QSize(320, 480));
    EXPECT_GT(distinctColours(shot.copy(QRect(0, 140, 320, 200))), 20) << "the picture itself";
    const auto litIn = [&](const QRect &band) {
        int lit = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                if (qGray(shot.pixel(x, y)) > 60) ++lit;
        return lit;
    };
    EXPECT_EQ(litIn(QRect(0, 0, 320, 110)), 0) << "the top band: a message or a secondary subtitle";
    EXPECT_EQ(litIn(QRect(0, 370, 320, 110)), 0) << "the bottom band: a subtitle";
    for (const auto &[name, value] : {std::pair{"osd-level", "0"}, std::pair{"sub-ass", "no"},
                                      std::pair{"sub-visibility", "no"}, std::pair{"secondary-sub-visibility", "no"}})
        EXPECT_EQ(testsupport::engineProperty(*controller, name).toStdString(), value) << name;
}

}  // namespace
