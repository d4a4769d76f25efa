// The shell's frame: which navigation control each layout gets, the rail's collapse toggle, and the title bar's
// calls to the window manager (drag, maximise/restore, buttons, resize grips); rounded pictures.
#include "app/app_routes.h"
#include "core/platform/engine_host.h"
#include "core/platform/window_manager_client.h"
#include "core/theme/app_theme.h"
#include "core/widgets/rounded_picture.h"
#include "core/time/app_clock.h"
#include "qml/support/shot_facts.h"
#include "support/event_loop.h"
#include "support/quick_items.h"

#include "engine/channels.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QLineF>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using testsupport::findNamedItem;

// Answers the window manager's calls and records them.
class FakeWindowManager {
public:
    // The constructor installs a handler for the window manager's channel on the fake's own
    // messenger, then makes EngineHost use that messenger, so window-manager calls made while the
    // fake lives land here. The handler answers isMaximized with the flag. It flips the flag on
    // maximize and unmaximize, answers getSize with a fixed 1280 by 720 map, and answers true to
    // any other method.
    FakeWindowManager() {
        messenger.setMethodHandler(QString::fromLatin1(WindowManagerClient::kChannel),
                                   [this](const engine::MethodCall &call, engine::MethodResultPtr result) {
                                       // Every method name is recorded in arrival order before it
                                       // is answered, so tests can check both what ran and what
                                       // did not, such as no startDragging after a button click.
                                       calls.append(call.method);
                                       // Only startResizing carries an edge; its resizeEdge
                                       // argument is kept apart so the grip test can compare edges
                                       // in press order.
                                       if (call.method == QLatin1String("startResizing"))
                                           edges.append(call.arguments["resizeEdge"].toString());
                                       if (call.method == QLatin1String("isMaximized"))
                                           result->success(maximized);
                                       else if (call.method == QLatin1String("maximize")) {
                                           maximized = true;
                                           result->success();
                                       } else if (call.method == QLatin1String("unmaximize")) {
                                           maximized = false;
                                           result->success();
                                       } else if (call.method == QLatin1String("getSize"))
                                           result->success(engine::ValueMap{{QStringLiteral("width"), 1280.0},
                                                                            {QStringLiteral("height"), 720.0}});
                                       else
                                           result->success(true);
                                   });
        // Handed to the host only once the handler exists, so no call routed through the host
        // meets a messenger without a handler for this channel.
        EngineHost::setMessengerForTesting(&messenger);
    }
    // Clears the host's messenger so nothing reaches this fake's messenger after it is destroyed;
    // a test must therefore keep the fake alive for as long as it expects calls.
    ~FakeWindowManager() { EngineHost::setMessengerForTesting(nullptr); }

    // The host is given this member's address and the handler captures this, so the fake must stay
    // in place while installed.
    engine::Messenger messenger;
    // Every method name received, duplicates included, in arrival order.
    QStringList calls;
    // One entry per startResizing call, holding its resizeEdge text.
    QStringList edges;
    // Starts unmaximised; only maximize and unmaximize change it, and isMaximized reports it.
    bool maximized = false;
};

// Each test builds its QML in a fresh window and engine through load; TearDown restores the system
// clock and destroys the window before the engine.
class ShellWidgetTest : public ::testing::Test {
protected:
    // Prefixes the QtQuick and Zentaphor imports to the given QML, creates the item, and parents
    // it into a new window. It sizes the item to the window's width, and to its height unless the
    // QML already gave one. It then shows the window and waits until it is exposed. On a creation
    // failure it returns null, with a failed expectation carrying the component's errors.
    QQuickItem *load(const QByteArray &qml, QSize size = {1280, 720}) {
        // The shell's tabs are the branch roots of the application's route table.
        AppRoutes::install();
        // Resetting window and engine here destroys those of an earlier load in the same test, so
        // in the looping tests only the newest item is alive.
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine.get());
        // The fixed local file URL becomes the component's base URL, used for resolving relative
        // URLs and for naming it in error messages.
        component.setData("import QtQuick\nimport Zentaphor\n" + qml, QUrl::fromLocalFile(QStringLiteral("/shell_widget_test.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item) return nullptr;
        // setParentItem puts the item in the scene so it is drawn; setParent makes the content
        // item its QObject owner, so destroying the window deletes it too.
        item->setParentItem(window->contentItem());
        item->setParent(window->contentItem());
        item->setWidth(size.width());
        // Only a zero height is replaced, so a component that sizes itself keeps its height, as
        // the title bar's expected 40 shows.
        if (item->height() == 0) item->setHeight(size.height());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return item;
    }

    // Restores the system clock only if a test switched to the manual one, then destroys the
    // window with its items before the engine that created them.
    void TearDown() override {
        if (AppClock::isManual()) AppClock::useSystemClock();
        window.reset();
        engine.reset();
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};

}  // namespace

// Loads each layout in turn: desktop must show the rail but no bar, mobile the floating bar but no
// rail, and tv neither.
TEST_F(ShellWidgetTest, EachLayoutGetsItsNavigationControl) {
    struct Case {
        const char *layout;
        bool rail;
        bool bar;
    };
    const Case cases[] = {{"desktop", true, false}, {"mobile", false, true}, {"tv", false, false}};
    for (const Case &c : cases) {
        QQuickItem *shell = load("ScaffoldWithNavBar { layout: \"" + QByteArray(c.layout) + "\" }");
        ASSERT_TRUE(shell);
        // Waits until the page area exists and both controls match the case, since they may appear
        // only after the first frames; the expectations below then report which layout failed.
        testsupport::spinUntil([&] {
            return findNamedItem(shell, QStringLiteral("shellPageArea")) &&
                   (findNamedItem(shell, QStringLiteral("_ExpandableDesktopNavigationRail")) != nullptr) == c.rail &&
                   (findNamedItem(shell, QStringLiteral("_GlassFloatingNavBar")) != nullptr) == c.bar;
        });
        EXPECT_EQ(findNamedItem(shell, QStringLiteral("_ExpandableDesktopNavigationRail")) != nullptr, c.rail)
            << c.layout;
        EXPECT_EQ(findNamedItem(shell, QStringLiteral("_GlassFloatingNavBar")) != nullptr, c.bar) << c.layout;
        // The page area starts right of the rail, and covers the whole width otherwise.
        QQuickItem *page = findNamedItem(shell, QStringLiteral("shellPageArea"));
        ASSERT_TRUE(page);
        // With the rail the page area starts at a positive x; without it x is not positive, so the
        // test compares the sign against c.rail.
        EXPECT_EQ(page->x() > 0, c.rail) << c.layout;
    }
}

// Loads the desktop layout and checks that the rail begins collapsed and that one click on its
// toggle expands it.
TEST_F(ShellWidgetTest, RailStartsCollapsedAndItsToggleExpandsIt) {
    QQuickItem *shell = load("ScaffoldWithNavBar { layout: \"desktop\" }");
    ASSERT_TRUE(shell);
    QQuickItem *rail = findNamedItem(shell, QStringLiteral("_ExpandableDesktopNavigationRail"));
    ASSERT_TRUE(rail);
    EXPECT_FALSE(rail->property("expanded").toBool());
    // The width is awaited rather than read at once, because it may still be growing towards 88
    // after the load.
    EXPECT_TRUE(testsupport::spinUntil([&] { return rail->width() == 88; }));
    QQuickItem *toggle = findNamedItem(rail, QStringLiteral("railToggle"));
    ASSERT_TRUE(toggle);
    // QTest takes window coordinates, so the toggle's centre is mapped from item to scene
    // coordinates first.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, toggle->mapToScene(toggle->boundingRect().center()).toPoint());
    // The expanded flag changes at once on the click, while the width reaches 240 only after
    // spinning.
    EXPECT_TRUE(rail->property("expanded").toBool());
    EXPECT_TRUE(testsupport::spinUntil([&] { return rail->width() == 240; }));
}

// Loads the mobile layout in an 800-wide window with an onTabSelected handler that stores the
// index, still -1 before any tap.
TEST_F(ShellWidgetTest, TabTapsReachTheShellsCallback) {
    QQuickItem *shell = load("ScaffoldWithNavBar { layout: \"mobile\"; property int picked: -1\n"
                             "  onTabSelected: function(i) { picked = i } }",
                             {800, 720});
    ASSERT_TRUE(shell);
    // The third tab, so a tap on it must store index 2.
    QQuickItem *tab = findNamedItem(shell, QStringLiteral("_NavBarItem_2"));
    ASSERT_TRUE(tab);
    // The tabs grow into their widths from nothing.
    ASSERT_TRUE(testsupport::spinUntil([&] {
        // share is read from the tabs' parent on every pass, since it grows along with the tabs.
        const qreal share = tab->parentItem()->property("share").toReal();
        // The tap waits for a settled layout: share positive, the tab as wide as share and at x
        // three shares; with share 100 that is width 100 and x 300. A click before that could land
        // beside the tab.
        return share > 0 && qFuzzyCompare(tab->width(), share) && qFuzzyCompare(tab->x(), 2 * share + share);
    }));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, tab->mapToScene(tab->boundingRect().center()).toPoint());
    EXPECT_EQ(shell->property("picked").toInt(), 2);
}

// The first double click must call maximize, which sets the fake's flag; the second must call
// unmaximize, which clears it again.
TEST_F(ShellWidgetTest, TitleBarDoubleClickMaximisesThenRestores) {
    FakeWindowManager windowManager;
    QQuickItem *bar = load("CustomDesktopTitleBar { }");
    ASSERT_TRUE(bar);
    // The bar keeps its own height, because load only fills in a zero height.
    EXPECT_EQ(bar->height(), 40);
    // The point lies inside the 1280-wide window and halfway down the 40-pixel bar.
    const QPoint middle(400, 20);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(testsupport::spinUntil([&] { return windowManager.calls.contains(QStringLiteral("maximize")); }));
    QTest::qWait(50);  // keeps the second double click apart from the first
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(testsupport::spinUntil([&] { return windowManager.calls.contains(QStringLiteral("unmaximize")); }));
    EXPECT_FALSE(windowManager.maximized);
    // A press on the bar drags the window.
    EXPECT_TRUE(windowManager.calls.contains(QStringLiteral("startDragging")));
}

// Each button is clicked on a fresh bar with a fresh fake, so calls holds only what that one click
// caused.
TEST_F(ShellWidgetTest, TitleBarButtonsCallTheWindowManager) {
    struct Case {
        const char *button;
        const char *method;
    };
    const Case cases[] = {{"minimizeButton", "minimize"}, {"maximizeButton", "maximize"}, {"closeButton", "close"}};
    for (const Case &c : cases) {
        // Made before load, so the host already routes to this fake when the bar is created; it is
        // destroyed at the end of each pass, clearing the host before the next pass installs the
        // next fake.
        FakeWindowManager windowManager;
        QQuickItem *bar = load("CustomDesktopTitleBar { }");
        ASSERT_TRUE(bar);
        QQuickItem *button = findNamedItem(bar, QString::fromLatin1(c.button));
        ASSERT_TRUE(button) << c.button;
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          button->mapToScene(button->boundingRect().center()).toPoint());
        EXPECT_TRUE(testsupport::spinUntil(
            [&] { return windowManager.calls.contains(QString::fromLatin1(c.method)); }))
            << c.button << " " << windowManager.calls.join(QLatin1Char(',')).toStdString();
        // A button press must not be taken for a press on the bar's draggable area.
        EXPECT_FALSE(windowManager.calls.contains(QStringLiteral("startDragging"))) << c.button;
    }
}

// Presses six points along the window's border and expects one resize call per press, with the
// matching edge, in press order.
TEST_F(ShellWidgetTest, EdgeGripsStartTheWindowSystemsResize) {
    FakeWindowManager windowManager;
    QQuickItem *edges = load("WindowResizeEdges { }", {1280, 720});
    ASSERT_TRUE(edges);
    // In the 1280 by 720 window: (640,2) lies 2 pixels below the top, (640,717) on the third row
    // from the bottom, (2,360) at the left, (1277,360) at the right, and (1,1) and (1278,718) in
    // the top-left and bottom-right corners.
    const QPoint presses[] = {{640, 2}, {640, 717}, {2, 360}, {1277, 360}, {1, 1}, {1278, 718}};
    for (const QPoint &p : presses) QTest::mouseClick(window.get(), Qt::LeftButton, {}, p);
    // The calls go through the messenger and may arrive after the clicks return, so the test spins
    // until all six edges are in.
    ASSERT_TRUE(testsupport::spinUntil([&] { return windowManager.edges.size() == 6; }));
    EXPECT_EQ(windowManager.edges,
              (QStringList{QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("left"),
                           QStringLiteral("right"), QStringLiteral("topLeft"), QStringLiteral("bottomRight")}));
}

namespace {

// The desktop frame as the root view builds it: overlay (title bar, pill) around the shell around a long page.
const QByteArray kDesktopFrame = R"(
NetworkStatusOverlay {
    offline: true
    routePath: "/"
    ScaffoldWithNavBar {
        anchors.fill: parent
        layout: "desktop"
        Flickable {
            objectName: "page"
            anchors.fill: parent
            contentHeight: 3000
            Column {
                x: 32; y: 24; spacing: 16
                Repeater {
                    model: 30
                    Rectangle {
                        width: 900; height: 84; radius: 18
                        color: AppTheme.surfaceContainer
                        Text { anchors.centerIn: parent; text: "Row " + index; color: AppTheme.textPrimary
                               textFormat: Text.PlainText; font.pixelSize: 18 }
                    }
                }
            }
        }
    }
}
)";

}  // namespace

// Scrolls a page inside the full desktop frame, switches from the dark to the light theme, and
// checks that the same page object, at the same scroll offset, is redrawn in the new colours.
TEST_F(ShellWidgetTest, ThemeChangeRepaintsTheOpenPageInPlace) {
    // Starts in the dark theme so the switch below changes the background.
    AppTheme::updateThemeColors(true, QColor(0x69, 0xF0, 0xAE));
    QQuickItem *frame = load(kDesktopFrame);
    ASSERT_TRUE(frame);
    QQuickItem *page = findNamedItem(frame, QStringLiteral("page"));
    ASSERT_TRUE(page);
    // A non-zero offset makes any rebuild of the page visible, because a new Flickable would start
    // at zero.
    page->setProperty("contentY", 640);
    const QPoint ground(1270, 700);
    // Grabs until the ground shows the theme's background (colour changes may animate).
    const auto grabInTheme = [&] {
        QImage image;
        testsupport::spinUntil([&] {
            image = window->grabWindow();
            return image.pixelColor(ground) == AppTheme::background();
        });
        return image;
    };
    // Only returns once the ground pixel equals the dark theme's background.
    const QImage before = grabInTheme();
    AppTheme::updateThemeColors(false, QColor(0x21, 0x96, 0xF3));
    // After the switch, AppTheme::background() returns the light theme's value, so this grab waits
    // for the new colour.
    const QImage after = grabInTheme();
    // Same page object, same scroll position, new colours.
    EXPECT_EQ(findNamedItem(frame, QStringLiteral("page")), page);
    EXPECT_EQ(page->property("contentY").toInt(), 640);
    // The ground differing between the two grabs proves the colours changed, while the two checks
    // above prove the page stayed.
    EXPECT_NE(before.pixelColor(ground), after.pixelColor(ground));
    EXPECT_EQ(after.pixelColor(ground), AppTheme::background());
    // TearDown does not touch the theme, so the test restores the dark theme itself.
    AppTheme::updateThemeColors(true, QColor(0x69, 0xF0, 0xAE));
}

// Builds the desktop frame four times, dark and light, with the rail collapsed and expanded. Each
// picture must show its expected texts and a distinct selected tab, and is saved as an artifact.
TEST_F(ShellWidgetTest, DesktopShellScreenshots) {
    struct Shot {
        bool dark;
        bool expanded;
        const char *file;
    };
    const Shot shots[] = {{true, false, "shell_dark_collapsed.png"},
                          {true, true, "shell_dark_expanded.png"},
                          {false, false, "shell_light_collapsed.png"},
                          {false, true, "shell_light_expanded.png"}};
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.file);
        // Set before load so the frame is built in this shot's theme.
        AppTheme::updateThemeColors(shot.dark, QColor(0x69, 0xF0, 0xAE));
        QQuickItem *frame = load(kDesktopFrame);
        ASSERT_TRUE(frame);
        QQuickItem *rail = findNamedItem(frame, QStringLiteral("_ExpandableDesktopNavigationRail"));
        ASSERT_TRUE(rail);
        // Set directly rather than by clicking, so each shot starts in the wanted state.
        rail->setProperty("expanded", shot.expanded);
        QQuickItem *pill = findNamedItem(frame, QStringLiteral("networkPill"));
        ASSERT_TRUE(pill);
        QQuickItem *home = findNamedItem(rail, QStringLiteral("_ExpandableRailItem_0"));
        QQuickItem *search = findNamedItem(rail, QStringLiteral("_ExpandableRailItem_1"));
        ASSERT_TRUE(home && search);
        // The rail at its width and the offline pill faded in.
        ASSERT_TRUE(testsupport::spinUntil(
            [&] { return rail->width() == (shot.expanded ? 240 : 88) && pill->opacity() == 1.0; }));
        // What the picture shows: the page's rows, the pill's text and, expanded, the rail's labels; the selected
        // tab (Home) on a field of the accent's tint, unlike the next one. The selection's colour may still be
        // fading in.
        QStringList texts{QStringLiteral("Row 0"), QStringLiteral("Row 4"), QStringLiteral("No internet connection")};
        // The rail's labels count as expected text only when it is expanded.
        if (shot.expanded)
            texts << QStringLiteral("Zentaphor") << QStringLiteral("Home") << QStringLiteral("Search")
                  << QStringLiteral("Watchlist") << QStringLiteral("Library") << QStringLiteral("Collapse");
        // A point 8 pixels in from a tab's right end at half its height, where the tab's
        // background shows, in window coordinates for pixel reads.
        const auto field = [&](QQuickItem *tab) {
            return tab->mapToScene(QPointF(tab->width() - 8, tab->height() / 2)).toPoint();
        };
        QImage image;
        // Grabs repeatedly because both the text checks and the selection colour can settle only
        // after a few frames.
        testsupport::spinUntil([&] {
            image = window->grabWindow();
            // Compares the grey levels of the two tabs' fields; a difference above 4 means the
            // selected tab's tint has shown.
            return ShotFacts::faults(window->contentItem(), image, texts).isEmpty() &&
                   std::abs(qGray(image.pixel(field(home))) - qGray(image.pixel(field(search)))) > 4;
        });
        // Compared with an empty string so that a failure prints the fault text itself.
        EXPECT_EQ(ShotFacts::faults(window->contentItem(), image, texts).toStdString(), "");
        // On failure, prints both sampled colours by name.
        EXPECT_GT(std::abs(qGray(image.pixel(field(home))) - qGray(image.pixel(field(search)))), 4)
            << QColor(image.pixel(field(home))).name().toStdString() << " "
            << QColor(image.pixel(field(search))).name().toStdString();
        // Collapsed, the rail shows icons only.
        if (!shot.expanded) {
            // While collapsed, Collapse must be the one text of those asked for that cannot be
            // found.
            const QStringList labels = ShotFacts::missingTexts(window->contentItem(), {QStringLiteral("Collapse")});
            EXPECT_EQ(labels, QStringList{QStringLiteral("Collapse")});
        }
        // The file goes to the directory given by ZEN_ARTIFACTS_DIR under this shot's name.
        EXPECT_TRUE(image.save(QStringLiteral(ZEN_ARTIFACTS_DIR "/") + QString::fromLatin1(shot.file)));
    }
    // Restores the dark theme for later tests, as TearDown does not.
    AppTheme::updateThemeColors(true, QColor(0x69, 0xF0, 0xAE));
}

// A rounded picture shows the middle of its picture with the item's proportions, as a crop fill does.
TEST(RoundedPictureRules, CroppedPartIsTheMiddleWithTheItemsProportions) {
    // The expected part is in fractions of the picture. For a 200 by 100 picture in a square item,
    // the item's ratio 1 keeps half the width, centred from 0.25 to 0.75. Pictures of equal ratio
    // (200/300 and 152/228 are both 2/3) and empty sizes keep the whole picture.
    const struct {
        QSizeF picture;
        QSizeF item;
        QRectF part;
    } cases[] = {
        {{200, 100}, {100, 100}, {0.25, 0, 0.5, 1}},   // wider picture: sides cut
        {{100, 200}, {100, 100}, {0, 0.25, 1, 0.5}},   // taller picture: top and bottom cut
        {{200, 300}, {152, 228}, {0, 0, 1, 1}},        // same proportions: all of it
        {{0, 0}, {100, 100}, {0, 0, 1, 1}},            // no picture yet
        {{200, 100}, {0, 50}, {0, 0, 1, 1}},           // no size yet
    };
    for (const auto &c : cases) {
        // Compared field by field with a tolerance, because the fractions come from division.
        const QRectF part = RoundedPicture::croppedPart(c.picture, c.item);
        EXPECT_NEAR(part.x(), c.part.x(), 1e-9);
        EXPECT_NEAR(part.y(), c.part.y(), 1e-9);
        EXPECT_NEAR(part.width(), c.part.width(), 1e-9);
        EXPECT_NEAR(part.height(), c.part.height(), 1e-9);
    }
}

TEST(RoundedPictureRules, OutlineStaysInsideAndCutsTheCorners) {
    // The requested radius is clamped between zero and half the shorter side: a 100 by 40 picture
    // turns 30 into 20, and -4 becomes 0.
    const struct {
        QSizeF size;
        qreal radius;
        qreal usedRadius;  // after the clamp to half the shorter side
    } cases[] = {{{160, 240}, 15, 15}, {{100, 40}, 30, 20}, {{100, 100}, 0, 0}, {{100, 100}, -4, 0}};
    for (const auto &c : cases) {
        // With 8 segments per corner arc, each corner gives 9 points, so a rounded outline has 36
        // points. Without a radius only the four corners remain.
        const QList<QPointF> points = RoundedPicture::outline(c.size, c.radius, 8);
        ASSERT_EQ(points.size(), c.usedRadius > 0 ? 4 * 9 : 4);
        for (const QPointF &p : points) {
            // Every point must lie within the picture's rectangle, allowing for rounding.
            EXPECT_GE(p.x(), -1e-9);
            EXPECT_LE(p.x(), c.size.width() + 1e-9);
            EXPECT_GE(p.y(), -1e-9);
            EXPECT_LE(p.y(), c.size.height() + 1e-9);
            // Nothing of the outline lies in a corner's cut-off square beyond its arc.
            const qreal r = c.usedRadius;
            for (const QPointF centre : {QPointF(r, r), QPointF(c.size.width() - r, r),
                                         QPointF(c.size.width() - r, c.size.height() - r),
                                         QPointF(r, c.size.height() - r)}) {
                // A point counts as in a corner's square when it lies within r of that corner's
                // arc centre on both axes and outside the straight middle bands. There it must be
                // no farther than r from the centre, which means on or inside the arc.
                const bool inCornerSquare = std::abs(p.x() - centre.x()) <= r && std::abs(p.y() - centre.y()) <= r &&
                                            (p.x() < r || p.x() > c.size.width() - r) &&
                                            (p.y() < r || p.y() > c.size.height() - r);
                if (inCornerSquare) {
                    EXPECT_LE(QLineF(p, centre).length(), r + 1e-6);
                }
            }
        }
    }
}

// Drawn in a window: the middle of a picture whose left half is red and right half blue, with the window's
// colour in the cut corners, straight from the hidden picture's texture.
TEST_F(ShellWidgetTest, RoundedPictureDrawsTheCroppedPictureWithRoundCorners) {
    // The temporary directory holds the pictures for the test's length and removes them
    // afterwards.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The left 100 columns become red and the right 100 stay blue, so the middle square is half
    // red, half blue.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(file));
    // The hidden Image supplies the texture. The RoundedPicture is 100 by 100 at (10,10) with
    // radius 30, so its crop is picture columns 50 to 150, red left of window x 60 and blue right
    // of it.
    QQuickItem *root = load("Rectangle { color: \"white\"\n"
                            "  Image { id: source; visible: false; source: \"" + QUrl::fromLocalFile(file).toEncoded() +
                                "\" }\n"
                                "  RoundedPicture { objectName: \"rounded\"; x: 10; y: 10; width: 100; height: 100;"
                                " radius: 30; source: source } }",
                            {200, 200});
    ASSERT_TRUE(root);
    QImage shot;
    // Waits until the item's centre (60,60) is no longer the white background, then reads the
    // pixels.
    const bool drawn = QTest::qWaitFor([&] {
        shot = window->grabWindow();
        return !shot.isNull() && shot.pixelColor(60, 60) != QColor(Qt::white);
    });
    ASSERT_TRUE(drawn) << "the picture was never drawn";
    // A tolerance of 40 per channel allows for smoothing at colour borders and edges.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    // Window x 35 is item x 25, which is picture column 75, in the red half.
    EXPECT_TRUE(near(shot.pixelColor(35, 60), Qt::red));    // the left of the middle part
    // Window x 85 is item x 75, which is picture column 125, in the blue half.
    EXPECT_TRUE(near(shot.pixelColor(85, 60), Qt::blue));   // its right
    // x 60 is the red and blue border, so either colour is accepted there.
    EXPECT_TRUE(near(shot.pixelColor(60, 12), Qt::red) || near(shot.pixelColor(60, 12), Qt::blue));  // top edge
    // (11,11) is one pixel inside the item's corner, far outside an arc of radius 30.
    EXPECT_TRUE(near(shot.pixelColor(11, 11), Qt::white));   // the cut top-left corner
    // (108,108) is near the item's bottom-right corner at (110,110), likewise beyond the arc.
    EXPECT_TRUE(near(shot.pixelColor(108, 108), Qt::white));  // the cut bottom-right corner
    // The item ends at x 110, so x 150 shows the white Rectangle.
    EXPECT_TRUE(near(shot.pixelColor(150, 60), Qt::white));   // beside the item

    // Another picture in the hidden source replaces the drawn one.
    QImage green(60, 60, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString other = dir.filePath(QStringLiteral("other.png"));
    ASSERT_TRUE(green.save(other));
    // The Image is the Rectangle's first child; value returns null if there is none, which the
    // next line catches.
    QQuickItem *source = root->childItems().value(0);
    ASSERT_TRUE(source);
    // The new picture is square like the item, so all of it shows and both earlier sample points
    // must turn green.
    source->setProperty("source", QUrl::fromLocalFile(other));
    const bool replaced = QTest::qWaitFor([&] {
        shot = window->grabWindow();
        return near(shot.pixelColor(35, 60), Qt::green) && near(shot.pixelColor(85, 60), Qt::green);
    });
    EXPECT_TRUE(replaced) << "the new picture was not drawn";
    // The corner stays cut with the new picture.
    EXPECT_TRUE(near(shot.pixelColor(11, 11), Qt::white));
}

namespace {

// A form with the shared text field (its rest time left at the default) and a second field to take the focus.
const QByteArray kTwoFields = R"(
Column {
    property alias field: field
    property alias other: other
    AppTextField { id: field; objectName: "field"; width: 400; text: "dune" }
    AppTextField { id: other; width: 400 }
}
)";

// Pairs a field with its steady caret: blinking reads the field's cursorVisible, steady reads
// whether the restingCaret item is visible.
struct CaretView {
    QQuickItem *field;
    QQuickItem *caret;

    bool blinking() const { return field->property("cursorVisible").toBool(); }
    bool steady() const { return caret->isVisible(); }
};

}  // namespace

// A focused field blinks for ten seconds after the last key, then shows a steady caret in the caret's place and
// no longer blinks; a key, a caret move or the focus coming back wakes the blink; a hidden or unfocused field
// shows neither.
TEST_F(ShellWidgetTest, TextFieldCaretRestsAfterTenSecondsWithoutTyping) {
    // The manual clock moves only through AppClock::advance, so each step below sets the time
    // exactly.
    AppClock::useManualClock(1'700'000'000'000);
    QQuickItem *form = load(kTwoFields);
    ASSERT_TRUE(form);
    auto *field = form->property("field").value<QQuickItem *>();
    auto *other = form->property("other").value<QQuickItem *>();
    ASSERT_TRUE(field && other);
    const CaretView view{field, findNamedItem(field, QStringLiteral("restingCaret"))};
    ASSERT_TRUE(view.caret);

    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    struct Step {
        const char *what;
        std::function<void()> act;
        bool blinking;
        bool steady;
    };
    // Each step's time builds on the steps before it. After 9,999 ms the field still blinks, and
    // one more millisecond reaches the 10,000 ms rest. A key or caret move restarts that count.
    // Without focus or while hidden, neither state shows, however long the wait.
    const Step steps[] = {
        {"focused", [] {}, true, false},
        {"just before the rest", [] { AppClock::advance(9'999); }, true, false},
        {"at rest", [] { AppClock::advance(1); }, false, true},
        {"a key wakes it", [&] { QTest::keyClick(window.get(), Qt::Key_S); }, true, false},
        {"the rest counts from the key", [] { AppClock::advance(9'999); }, true, false},
        {"at rest again", [] { AppClock::advance(1); }, false, true},
        {"a caret move wakes it", [&] { QTest::keyClick(window.get(), Qt::Key_Left); }, true, false},
        {"resting once more", [] { AppClock::advance(10'000); }, false, true},
        {"focus elsewhere", [&] { other->forceActiveFocus(); }, false, false},
        {"no rest without the focus", [] { AppClock::advance(20'000); }, false, false},
        {"focus back", [&] { field->forceActiveFocus(); }, true, false},
        {"hidden", [&] { field->setVisible(false); }, false, false},
        {"shown again", [&] { field->setVisible(true); }, true, false},
        {"rests when shown", [] { AppClock::advance(10'000); }, false, true},
    };
    // Every step acts first, then checks both states, named by the step's text.
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(view.blinking(), step.blinking) << step.what;
        EXPECT_EQ(view.steady(), step.steady) << step.what;
    }
    // S is the only character typed; Key_Left only moves the caret, so dune gains one letter.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("dunes"));

    // The steady caret stands where the field's caret is.
    const QRectF place = field->property("cursorRectangle").toRectF();
    // The loop ends at rest, so the steady caret is visible and must sit at the field's cursor
    // rectangle.
    EXPECT_EQ(view.caret->position(), place.topLeft());
    EXPECT_EQ(view.caret->height(), place.height());
    EXPECT_GT(view.caret->height(), 0);
}

// The rest time is the field's to set.
TEST_F(ShellWidgetTest, TextFieldCaretRestTimeIsInjectable) {
    // Sets a 300 ms rest time before focusing, so the rest counts from the focus: still blinking
    // at 299 ms, resting at 300.
    AppClock::useManualClock(1'700'000'000'000);
    QQuickItem *form = load(kTwoFields);
    ASSERT_TRUE(form);
    auto *field = form->property("field").value<QQuickItem *>();
    ASSERT_TRUE(field);
    field->setProperty("caretRestMs", 300);
    field->forceActiveFocus();
    AppClock::advance(299);
    EXPECT_FALSE(field->property("caretResting").toBool());
    EXPECT_TRUE(field->property("cursorVisible").toBool());
    AppClock::advance(1);
    EXPECT_TRUE(field->property("caretResting").toBool());
    EXPECT_FALSE(field->property("cursorVisible").toBool());
}
