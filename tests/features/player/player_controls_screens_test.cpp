// The player screens' controls over a clip playing in the real libmpv, under X: the desktop controls, the
// settings drawer on its main and quality pages, the television controls and the television settings dialog.
// Each picture is kept in the artifacts folder and checked for what it must show.
#include "core/api/api_test_support.h"
#include "core/platform/media_engine.h"
#include "core/playback/mpv_controller.h"
#include "core/router/layout_chooser.h"
#include "core/theme/app_theme.h"
#include "fakes/playback_routes.h"
#include "features/moviebox_player/presentation/moviebox_player_face.h"
#include "features/player/presentation/video_player_face.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <functional>

namespace {

using fakes::FakeReply;
using testsupport::spinUntil;

// Serialises JSON without whitespace for the fakes' response bodies.
QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A 1280x720 black window whose Loader shows the MovieBox screen or the server screen, depending
// on movieBox, with both bound to the same face. The pixel coordinates and rectangles in the tests
// assume this fixed size.
const char *kScene = R"(
import QtQuick
import Zentaphor
Window {
    id: window
    width: 1280
    height: 720
    visible: true
    color: "black"
    property QtObject face: null
    property bool movieBox: true
    readonly property Item screen: loader.item
    FocusRoot {
        anchors.fill: parent
        alwaysShowFocus: true
        Loader {
            id: loader
            anchors.fill: parent
            focus: true
            sourceComponent: window.movieBox ? movieBoxScreen : serverScreen
        }
    }
    Component { id: movieBoxScreen; MovieBoxPlayerScreen { face: window.face } }
    Component { id: serverScreen; VideoPlayerScreen { face: window.face } }
}
)";

class PlayerControlsScreensTest : public apitest::ApiFixture {
protected:
    // Runs once before the suite's tests. It initialises the media engine and installs player
    // settings through MpvSettings::setCurrent before any player is built.
    static void SetUpTestSuite() {
        ApiFixture::SetUpTestSuite();
        MediaEngine::ensureInitialized();
        s_dir = new QTemporaryDir();
        // The fakes' certificate authority is written to a temporary file and passed as
        // extraCaFile. Audio goes to the null output, and the cache sits in the same temporary
        // directory.
        const QString ca = s_dir->filePath(QStringLiteral("ca.pem"));
        QFile file(ca);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(services().authority().certificatePem());
        file.close();
        MpvSettings settings;
        settings.extraCaFile = ca;
        settings.audioOutput = QStringLiteral("null");
        settings.cacheDirectory = s_dir->filePath(QStringLiteral("cache"));
        MpvSettings::setCurrent(settings);
        // shoot() saves its pictures here. The folder is created now because QImage::save fails
        // when the folder is missing.
        QDir().mkpath(QStringLiteral(ZEN_ARTIFACTS_DIR));
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the certificate file and the cache inside it.
        delete s_dir;
        ApiFixture::TearDownTestSuite();
    }

    void TearDown() override {
        // The window goes before the engine that created it and before the faces its scene is
        // bound to. The television query is then cleared so the next test chooses its layout
        // afresh.
        m_window.reset();
        m_engine.reset();
        m_movieBox.reset();
        m_server.reset();
        LayoutChooser::setTelevisionQuery({});
        ApiFixture::TearDown();
    }

    QString movieBoxMedia(const char *file) { return services().movieBox().origin() + "/media/" + file; }

    // Three sources: the playing one and another quality under the same name, and one of another name.
    void serveMovieBoxStreams() {
        QJsonObject headers;
        // The fake's media headers are copied into each stream as Latin-1 strings.
        for (const auto &[name, value] : fakes::movieBoxMediaHeaders())
            headers.insert(QString::fromLatin1(name), QString::fromLatin1(value));
        // The 720p stream differs from the 1080p one only by its ?q=720 query. The test later uses
        // that query to see the quality switch in the player's playlist.
        const QJsonArray streams{
            QJsonObject{{"url", movieBoxMedia("clip_40s.mp4")}, {"provider", "Hindi Dub"}, {"quality", "1080p"},
                        {"format", "mp4"}, {"headers", headers}},
            QJsonObject{{"url", movieBoxMedia("clip_40s.mp4") + "?q=720"}, {"provider", "Hindi Dub"},
                        {"quality", "720p"}, {"format", "mp4"}, {"headers", headers}},
            QJsonObject{{"url", movieBoxMedia("clip_6s.mp4")}, {"provider", "Original"}, {"quality", "480p"},
                        {"format", "mp4"}, {"headers", headers}}};
        services().movieBox().route("GET", QStringLiteral("/api/moviebox/streams"),
                                    FakeReply::json(compact(QJsonObject{{"streams", streams}})));
    }

    void openMovieBox(bool television) {
        // The television query is set before load so the screen picks its layout when it is
        // created. The bloc is asked to initialise before the face wraps it.
        LayoutChooser::setTelevisionQuery([television] { return television; });
        serveMovieBoxStreams();
        const QVariantMap p{{"mediaId", 501}, {"mediaType", "movie"}, {"title", "Demo Film"}};
        auto repository = std::make_shared<MovieBoxStreamingRepository>(std::shared_ptr<ApiClient>(client()));
        auto bloc = std::make_shared<MovieBoxPlayerBloc>(repository);
        bloc->add(MovieBoxPlayerInitializeRequested::from(PlayerParams::fromMap(p)));
        m_movieBox = std::make_unique<MovieBoxPlayerFace>(bloc, PlayerParams::fromMap(p));
        // An empty reporter swallows the progress ticks.
        m_movieBox->core()->setReporter([](const LibraryProgressTick &) {});
        load(m_movieBox.get());
        // Waits up to 30 s until the clip is playing past its first second, so screenshots have a
        // frame to show.
        ASSERT_TRUE(spinUntil([&] { return m_movieBox->controller()->playing() &&
                                           m_movieBox->controller()->position() > 1.0; }, 30000));
    }

    // One server, Nitro, for movies and TV, with two sources. s1 has quality 1080p and label
    // English and plays the long clip. s2 has an empty quality and label Hindi and plays the short
    // clip.
    void openServer() {
        LayoutChooser::setTelevisionQuery([] { return false; });
        const QString media = services().streamBackend().origin() + "/media/";
        services().streamBackend().route(
            "GET", QStringLiteral("/servers"),
            FakeReply::json(compact(QJsonObject{
                {"servers", QJsonArray{QJsonObject{{"id", 1}, {"name", "Nitro"}, {"scraper", "nitro"},
                                                   {"web_support", true}, {"types", QJsonArray{"movie", "tv"}}}}}})));
        const QJsonArray sources{
            QJsonObject{{"id", "s1"}, {"org_uri", media + "clip_40s.mp4"}, {"quality", "1080p"}, {"label", "English"}},
            QJsonObject{{"id", "s2"}, {"org_uri", media + "clip_6s.mp4"}, {"quality", ""}, {"label", "Hindi"}}};
        // Every /sources/ path gets the same two sources.
        services().streamBackend().route("GET", QStringLiteral("/sources/*"),
                                         FakeReply::json(compact(QJsonObject{{"sources", sources}})));
        const QVariantMap p{{"mediaId", 501}, {"mediaType", "movie"}, {"title", "Demo Film"}};
        auto repository = std::make_shared<StreamingRepository>(std::shared_ptr<ApiClient>(client()));
        auto bloc = std::make_shared<PlayerBloc>(repository);
        bloc->add(PlayerInitializeRequested::from(PlayerParams::fromMap(p)));
        m_server = std::make_unique<VideoPlayerFace>(bloc, PlayerParams::fromMap(p));
        m_server->core()->setReporter([](const LibraryProgressTick &) {});
        // Passing false makes the scene's Loader pick VideoPlayerScreen.
        load(m_server.get(), false);
        ASSERT_TRUE(spinUntil([&] { return m_server->controller()->playing() &&
                                           m_server->controller()->position() > 1.0; }, 30000));
    }

    void load(QObject *face, bool movieBox = true) {
        // Builds a new engine and scene on every call. face and movieBox are set as initial
        // properties, so the Loader's first choice of screen already sees them.
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine.get());
        // The file URL only names the in-memory scene; imports resolve through the qrc path added
        // above.
        component.setData(kScene, QUrl(QStringLiteral("file:///player_controls_scene.qml")));
        QObject *object = component.createWithInitialProperties(
            {{"face", QVariant::fromValue(face)}, {"movieBox", movieBox}});
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        // The unique_ptr takes ownership of the created root object.
        m_window.reset(qobject_cast<QQuickWindow *>(object));
        ASSERT_NE(m_window, nullptr);
        m_window->requestActivate();
    }

    // Searches visual children as well as object children (loaded items, popups on the window's overlay).
    static QObject *search(QObject *from, const QString &name) {
        // Depth first: object children are searched before visual children, and the first match
        // wins.
        if (!from) return nullptr;
        if (from->objectName() == name) return from;
        for (QObject *child : from->children())
            if (QObject *found = search(child, name)) return found;
        if (auto *item = qobject_cast<QQuickItem *>(from))
            for (QQuickItem *child : item->childItems())
                if (QObject *found = search(child, name)) return found;
        return nullptr;
    }
    QQuickItem *find(const char *name) const { return qobject_cast<QQuickItem *>(findObject(name)); }
    QObject *findObject(const char *name) const {
        // Looks under the content item first, then under the whole window, which also reaches
        // objects outside the content item.
        if (QObject *found = search(m_window->contentItem(), QString::fromLatin1(name))) return found;
        return search(m_window.get(), QString::fromLatin1(name));
    }

    // Grabs the window until the picture shows what `shows` checks (its animations have ended), then saves it.
    QImage shoot(const char *file, const std::function<bool(const QImage &)> &shows) {
        QImage shot;
        // The result of spinUntil is ignored. After 5 s the last grab is saved anyway, and the
        // caller's own checks report the miss.
        spinUntil([&] {
            shot = m_window->grabWindow();
            return shows(shot);
        }, 5000);
        shot.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/") + QString::fromLatin1(file));
        return shot;
    }

    // Whether the area holds a picture (not a flat fill).
    static bool hasPicture(const QImage &shot, QRect area) {
        // Samples every sixth pixel in both directions and needs more than 20 light samples (grey
        // above 60) and more than 20 dark ones (below 40). The 880x280 area at (200,220) gives
        // about 147 x 47 samples. A flat black fill has no light samples and fails.
        int light = 0, dark = 0;
        for (int y = area.top(); y < area.bottom(); y += 6)
            for (int x = area.left(); x < area.right(); x += 6) {
                const int v = qGray(shot.pixel(x, y));
                if (v > 60) ++light;
                if (v < 40) ++dark;
            }
        return light > 20 && dark > 20;
    }

    static bool nearColour(QRgb pixel, QColor colour, int tolerance = 40) {
        // Each of the three channels must differ by less than tolerance.
        return std::abs(qRed(pixel) - colour.red()) < tolerance && std::abs(qGreen(pixel) - colour.green()) < tolerance &&
               std::abs(qBlue(pixel) - colour.blue()) < tolerance;
    }

    void click(QQuickItem *item) {
        ASSERT_NE(item, nullptr);
        // The press and release are sent straight to the window at the item's centre in scene
        // coordinates.
        const QPoint at = centreOf(item);
        QMouseEvent press(QEvent::MouseButtonPress, at, m_window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &release);
    }

    void key(int code) {
        // The press and release are sent to the window, which passes them to the item with active
        // focus.
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &release);
    }

    QPoint centreOf(QQuickItem *item) const {
        // The item's centre in window scene coordinates, rounded to whole pixels.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<MovieBoxPlayerFace> m_movieBox;
    std::unique_ptr<VideoPlayerFace> m_server;

private:
    // Holds the certificate file and the mpv cache for the whole suite.
    static inline QTemporaryDir *s_dir = nullptr;
};

TEST_F(PlayerControlsScreensTest, DesktopControlsAndDrawerOverThePlayingClip) {
    openMovieBox(false);
    // ASSERTs inside a helper return only from that helper, so a fatal failure there has to be
    // checked here.
    ASSERT_FALSE(HasFatalFailure());
    QQuickItem *content = find("desktopMovieBoxPlayerUiOverlayContent");
    ASSERT_NE(content, nullptr);
    m_movieBox->core()->toggleControls();
    // The first toggle may hide controls that were already showing, so it is toggled once more if
    // they ended up hidden.
    if (!m_movieBox->core()->controlsVisible()) m_movieBox->core()->toggleControls();
    ASSERT_TRUE(spinUntil([&] { return find("playerTopBar")->isVisible(); }, 3000));
    EXPECT_EQ(find("playerTitle")->property("text").toString(), QStringLiteral("Demo Film"));
    // More than 1.5 s of playback means the seek bar has a played part at its left end.
    ASSERT_TRUE(spinUntil([&] { return m_movieBox->core()->positionMs() > 1500; }, 10000));

    // The clip shows through between the bars, and the played part of the seek bar is in the accent colour.
    QQuickItem *slider = find("playerSeekSlider");
    // Two pixels inside the slider's left padding, at mid-height: the start of the played part of
    // the track.
    const QPoint start = slider->mapToScene(QPointF(slider->property("leftPadding").toReal() + 2,
                                                    slider->height() / 2)).toPoint();
    const QImage controls = shoot("player_desktop_controls.png", [&](const QImage &shot) {
        return hasPicture(shot, QRect(200, 220, 880, 280)) &&
               nearColour(shot.pixel(start), AppTheme::instance()->primary(), 60);
    });
    EXPECT_TRUE(hasPicture(controls, QRect(200, 220, 880, 280)));
    EXPECT_TRUE(nearColour(controls.pixel(start), AppTheme::instance()->primary(), 60))
        << QColor(controls.pixel(start)).name().toStdString();
    EXPECT_TRUE(find("playerSettingsButton")->isVisible());

    m_movieBox->core()->openSettings();
    QObject *drawer = findObject("glassSettingsDrawer");
    ASSERT_NE(drawer, nullptr);
    // Waits for the popup's opened property, which Qt Quick Controls sets once the enter
    // transition has finished.
    ASSERT_TRUE(spinUntil([&] { return drawer->property("opened").toBool(); }, 3000));
    QObject *sourceRow = findObject("drawerRow_source");
    ASSERT_NE(sourceRow, nullptr);
    // The rows show the playing stream's provider and quality, and normal speed.
    EXPECT_EQ(sourceRow->property("value").toString(), QStringLiteral("Hindi Dub"));
    EXPECT_EQ(findObject("drawerRow_quality")->property("value").toString(), QStringLiteral("1080p"));
    EXPECT_EQ(findObject("drawerRow_speed")->property("value").toString(), QStringLiteral("1.0x"));
    // The panel covers the right 380 px; the clip stays visible on the left.
    const auto drawerShown = [](const QImage &shot) {
        // x = 1090 lies inside the right 380 px panel, which starts at 900, near the bottom, and
        // must be dark. The picture check stays left of 700.
        return hasPicture(shot, QRect(200, 220, 500, 280)) && qGray(shot.pixel(1280 - 190, 700)) < 60;
    };
    const QImage main = shoot("player_settings_drawer_main.png", drawerShown);
    EXPECT_TRUE(hasPicture(main, QRect(200, 220, 500, 280)));
    EXPECT_LT(qGray(main.pixel(1280 - 190, 700)), 60);

    m_movieBox->core()->setDrawerPage(QStringLiteral("quality"));
    // Waits until the quality page's options can be found.
    ASSERT_TRUE(spinUntil([&] { return findObject("drawerOption_1080p") != nullptr; }, 3000));
    EXPECT_TRUE(findObject("drawerOption_1080p")->property("selected").toBool());
    EXPECT_FALSE(findObject("drawerOption_720p")->property("selected").toBool());
    EXPECT_EQ(findObject("drawerPageTitle")->property("text").toString(), QStringLiteral("Quality"));
    const QImage quality = shoot("player_settings_drawer_quality.png", drawerShown);
    EXPECT_TRUE(hasPicture(quality, QRect(200, 220, 500, 280)));
    EXPECT_LT(qGray(quality.pixel(1280 - 190, 700)), 60);

    // A choice closes the drawer and switches the source.
    QQuickItem *option720 = qobject_cast<QQuickItem *>(findObject("drawerOption_720p"));
    // A click on the 720p option, using the same press and release as click().
    const QPoint at = centreOf(option720);
    QMouseEvent press(QEvent::MouseButtonPress, at, m_window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, m_window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &release);
    ASSERT_TRUE(spinUntil([&] { return !drawer->property("visible").toBool(); }, 3000));
    // Only the 720p stream's address contains q=720, so this shows the player has switched
    // streams.
    ASSERT_TRUE(spinUntil([&] { return m_movieBox->controller()->firstPlaylistEntry().contains("q=720"); }, 15000));
    EXPECT_FALSE(m_movieBox->core()->drawerOpen());

    // The speed page: 1.5x plays at 1.5 and the main row reads it.
    m_movieBox->core()->openSettings();
    ASSERT_TRUE(spinUntil([&] { return drawer->property("opened").toBool(); }, 3000));
    m_movieBox->core()->setDrawerPage(QStringLiteral("speed"));
    ASSERT_TRUE(spinUntil([&] { return findObject("drawerOption_1.5x") != nullptr; }, 3000));
    click(qobject_cast<QQuickItem *>(findObject("drawerOption_1.5x")));
    ASSERT_TRUE(spinUntil([&] { return !drawer->property("visible").toBool(); }, 3000));
    // Checks that the player now plays at 1.5x.
    EXPECT_EQ(m_movieBox->core()->speed(), 1.5);

    // The keys are back with the controls: M mutes, M again restores.
    const double volume = m_movieBox->core()->volume();
    ASSERT_GT(volume, 0);
    key(Qt::Key_M);
    EXPECT_EQ(m_movieBox->core()->volume(), 0);
    key(Qt::Key_M);
    EXPECT_EQ(m_movieBox->core()->volume(), volume);
}

TEST_F(PlayerControlsScreensTest, ServerDrawerOverThePlayingClip) {
    openServer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(find("desktopVideoPlayerUiOverlayContent"), nullptr);
    m_server->core()->openSettings();
    QObject *drawer = findObject("glassSettingsDrawer");
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(spinUntil([&] { return drawer->property("opened").toBool(); }, 3000));
    // One server: no Server row; two sources: a Source row with the playing one's quality.
    EXPECT_EQ(findObject("drawerRow_server"), nullptr);
    ASSERT_NE(findObject("drawerRow_source"), nullptr);
    // The holder orders the sources; the row names the one playing (the quality, or the label without one).
    const bool hindiPlays = m_server->controller()->firstPlaylistEntry().contains("clip_6s");
    const QString playing = hindiPlays ? QStringLiteral("Hindi") : QStringLiteral("1080p");
    const QString other = hindiPlays ? QStringLiteral("1080p") : QStringLiteral("Hindi");
    EXPECT_EQ(findObject("drawerRow_source")->property("value").toString(), playing);
    EXPECT_EQ(findObject("drawerRow_quality")->property("value").toString(), QStringLiteral("Auto"));
    EXPECT_EQ(findObject("drawerRow_audio")->property("value").toString(), QStringLiteral("Default"));
    EXPECT_EQ(findObject("drawerRow_subtitles")->property("value").toString(), QStringLiteral("Off"));

    m_server->core()->setDrawerPage(QStringLiteral("source"));
    // Option names are drawerOption_ followed by the row text, so they are built from playing and
    // other.
    const QByteArray playingName = ("drawerOption_" + playing).toUtf8();
    const QByteArray otherName = ("drawerOption_" + other).toUtf8();
    ASSERT_TRUE(spinUntil([&] { return findObject(otherName.constData()) != nullptr; }, 3000));
    EXPECT_TRUE(findObject(playingName.constData())->property("selected").toBool());
    EXPECT_FALSE(findObject(otherName.constData())->property("selected").toBool());
    click(qobject_cast<QQuickItem *>(findObject(otherName.constData())));
    ASSERT_TRUE(spinUntil([&] { return !drawer->property("visible").toBool(); }, 3000));
    // The clip of the option that was clicked, which the player must switch to.
    const char *otherClip = hindiPlays ? "clip_40s" : "clip_6s";
    ASSERT_TRUE(spinUntil([&] { return m_server->controller()->firstPlaylistEntry().contains(otherClip); }, 15000));
    EXPECT_FALSE(m_server->core()->drawerOpen());
}

TEST_F(PlayerControlsScreensTest, TelevisionControlsAndSettingsOverThePlayingClip) {
    openMovieBox(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(find("tvMovieBoxPlayerUiOverlayContent"), nullptr);
    // In the television layout the desktop overlay must not be built at all.
    EXPECT_EQ(find("desktopMovieBoxPlayerUiOverlayContent"), nullptr);
    if (!m_movieBox->core()->controlsVisible()) m_movieBox->core()->toggleControls();
    QQuickItem *scrim = find("tvControlsScrim");
    ASSERT_TRUE(spinUntil([&] { return scrim->isVisible(); }, 3000));
    QQuickItem *playPause = find("tvPlayPauseButton");
    ASSERT_TRUE(spinUntil([&] {
        // Activation is requested again on every try, because an item has active focus only while
        // its window is active.
        if (!m_window->isActive()) m_window->requestActivate();
        return playPause->hasActiveFocus();
    }, 3000));
    ASSERT_TRUE(spinUntil([&] { return m_movieBox->core()->positionMs() > 1500; }, 10000));
    // The focused play/pause disc is white; the clip shows dimmed under the scrim.
    const QImage controls = shoot("player_tv_controls.png", [&](const QImage &shot) {
        // A pixel 30 px below the play/pause centre, inside the disc, must be white within 30 per
        // channel.
        return nearColour(shot.pixel(centreOf(playPause) + QPoint(0, 30)), Qt::white, 30);
    });
    EXPECT_TRUE(nearColour(controls.pixel(centreOf(playPause) + QPoint(0, 30)), Qt::white, 30));
    EXPECT_EQ(find("tvTitle")->property("text").toString(), QStringLiteral("Demo Film"));

    // Right, right to the settings item, select: the dialog opens with the source category.
    for (int key : {int(Qt::Key_Right), int(Qt::Key_Right), int(Qt::Key_Select)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &release);
    }
    QObject *dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // The dialog is searched for again on each try, because it may not be found before it
        // opens.
        dialog = findObject("tvSettingsDialog");
        return dialog && dialog->property("opened").toBool();
    }, 3000));
    EXPECT_EQ(dialog->property("selectedCategory").toString(), QStringLiteral("source"));
    QObject *category = findObject("tvCategory_source");
    ASSERT_NE(category, nullptr);
    // The source category's row must take keyboard focus once the dialog opens.
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<QQuickItem *>(category)->hasActiveFocus(); }, 3000));
    ASSERT_NE(findObject("tvOption_Zentaphor (Hindi)"), nullptr);
    EXPECT_TRUE(findObject("tvOption_Zentaphor (Hindi)")->property("selected").toBool());
    // The focused category row is white inside the dark panel.
    auto *row = qobject_cast<QQuickItem *>(category);
    // A point 12 px in from the row's right edge and 8 px down, inside the focused row.
    const QPoint inside = row->mapToScene(QPointF(row->width() - 12, 8)).toPoint();
    const QImage settings = shoot("player_tv_settings.png",
                                  [&](const QImage &shot) { return nearColour(shot.pixel(inside), Qt::white, 30); });
    EXPECT_TRUE(nearColour(settings.pixel(inside), Qt::white, 30)) << QColor(settings.pixel(inside)).name().toStdString();
    // The scrim stays visible while the settings dialog is open.
    EXPECT_TRUE(scrim->isVisible());
}

}  // namespace
