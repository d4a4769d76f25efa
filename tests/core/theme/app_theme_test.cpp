/*
 * Checks AppTheme's single shared palette and the theme built from it. The tests cover the
 * defaults before any update, the relative luminance of the accents, and how an accent plus a mode
 * become primary, primaryForeground and onPrimary. They also cover the mode-dependent surface and
 * text colours, change notification, and the ThemeData and type scale. Because the palette is
 * global, the fixture resets it before and after each test. Each getTheme call is preceded by an
 * update with the same accent and mode.
 */
#include "core/theme/app_theme.h"

#include "features/settings/presentation/settings_state.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Upper-case #RRGGBB, so expectations compare as plain strings; alpha is dropped.
QString hex(const QColor &c) { return c.name().toUpper(); }

class AppThemeTest : public ::testing::Test {
protected:
    void SetUp() override { AppTheme::resetForTesting(); }
    void TearDown() override { AppTheme::resetForTesting(); }
};

TEST_F(AppThemeTest, PaletteBeforeAnyUpdate) {
    const AppPalette &p = AppTheme::palette();
    EXPECT_EQ(hex(p.primary), "#FF5A26");
    EXPECT_EQ(hex(p.onPrimary), "#FFFFFF");
    EXPECT_EQ(hex(p.primaryForeground), "#FF5A26");
    EXPECT_EQ(hex(p.background), "#050806");
    EXPECT_EQ(hex(p.surface), "#0A100C");
    EXPECT_EQ(hex(p.surfaceContainer), "#101712");
    EXPECT_EQ(hex(p.surfaceElevated), "#17211A");
    EXPECT_EQ(hex(p.textPrimary), "#F1F3F2");
    EXPECT_EQ(hex(p.textSecondary), "#9A9F9E");
    EXPECT_EQ(hex(p.outline), "#1F2E24");
    // The singleton's properties read the same palette.
    EXPECT_EQ(AppTheme::instance()->property("primary").value<QColor>(), p.primary);
    EXPECT_EQ(AppTheme::instance()->property("surfaceElevated").value<QColor>(), p.surfaceElevated);
}

TEST_F(AppThemeTest, LuminanceOfTheAccents) {
    const std::pair<QColor, double> cases[] = {
        {accentColorFor(QStringLiteral("Amethyst Purple")), 0.12},
        {accentColorFor(QStringLiteral("Golden Yellow")), 0.59},
        {accentColorFor(QStringLiteral("Neon Green")), 0.68},
        {accentColorFor(QStringLiteral("Vibrant Orange")), 0.29},
        {QColor(Qt::white), 1.0},
        {QColor(Qt::black), 0.0},
    };
    // The tolerance of 0.006 allows for rounding; white and black pin the ends at 1 and 0.
    for (const auto &[color, expected] : cases) EXPECT_NEAR(AppTheme::luminance(color), expected, 0.006) << hex(color).toStdString();
}

// The accents of the settings table plus white and black, in both modes.
TEST_F(AppThemeTest, AccentPaletteTable) {
    struct Case {
        const char *accent;
        bool dark;
        const char *primaryForeground;
        const char *onPrimary;
    };
    // primary always equals the accent. primaryForeground keeps the accent unless it is too light
    // for light mode or too dark for dark mode; then it is recoloured to the lightness noted
    // beside the row. onPrimary is either white or one near-black, depending on the accent.
    const Case cases[] = {
        {"#69F0AE", false, "#10A25B", "#06140B"},  // Neon Green: lightness 0.35
        {"#69F0AE", true, "#69F0AE", "#06140B"},
        {"#FF5A26", false, "#FF5A26", "#FFFFFF"},  // Vibrant Orange: the accent in both modes
        {"#FF5A26", true, "#FF5A26", "#FFFFFF"},
        {"#2196F3", false, "#2196F3", "#FFFFFF"},  // Ocean Blue
        {"#2196F3", true, "#2196F3", "#FFFFFF"},
        {"#9C27B0", false, "#9C27B0", "#FFFFFF"},  // Amethyst Purple: too dark for the dark mode only
        {"#9C27B0", true, "#CE6DDF", "#FFFFFF"},   //   lightness 0.65
        {"#E53935", false, "#E53935", "#FFFFFF"},  // Crimson Red
        {"#E53935", true, "#E53935", "#FFFFFF"},
        {"#FFC107", false, "#B28600", "#06140B"},  // Golden Yellow: lightness 0.35
        {"#FFC107", true, "#FFC107", "#06140B"},
        {"#FFFFFF", false, "#595959", "#06140B"},  // white: mid grey in light mode
        {"#FFFFFF", true, "#FFFFFF", "#06140B"},
        {"#000000", false, "#000000", "#FFFFFF"},
        {"#000000", true, "#A6A6A6", "#FFFFFF"},   // black: lightness 0.65
    };
    for (const Case &c : cases) {
        AppTheme::updateThemeColors(c.dark, QColor(QString::fromLatin1(c.accent)));
        const AppPalette &p = AppTheme::palette();
        const std::string at = std::string(c.accent) + (c.dark ? " dark" : " light");
        EXPECT_EQ(hex(p.primary), c.accent) << at;
        EXPECT_EQ(hex(p.primaryForeground), c.primaryForeground) << at;
        EXPECT_EQ(hex(p.onPrimary), c.onPrimary) << at;
    }
}

// Fails when accentColors() gains an accent the table above does not test.
TEST_F(AppThemeTest, EverySettingsAccentIsCovered) {
    QStringList covered = {"#69F0AE", "#FF5A26", "#2196F3", "#9C27B0", "#E53935", "#FFC107"};
    for (const AccentColor &accent : accentColors()) EXPECT_TRUE(covered.contains(hex(accent.color))) << accent.name.toStdString();
}

// These colours depend on the mode alone; the accent is the same in both calls.
TEST_F(AppThemeTest, ModeColumns) {
    AppTheme::updateThemeColors(true, QColor(0x21, 0x96, 0xF3));
    const AppPalette dark = AppTheme::palette();
    EXPECT_EQ(hex(dark.background), "#040705");
    EXPECT_EQ(hex(dark.surface), "#090E0B");
    EXPECT_EQ(hex(dark.surfaceContainer), "#0D140F");
    EXPECT_EQ(hex(dark.surfaceElevated), "#131D16");
    EXPECT_EQ(hex(dark.textPrimary), "#F1F3F2");
    EXPECT_EQ(hex(dark.textSecondary), "#8B948F");
    EXPECT_EQ(hex(dark.outline), "#1A261D");

    AppTheme::updateThemeColors(false, QColor(0x21, 0x96, 0xF3));
    const AppPalette light = AppTheme::palette();
    EXPECT_EQ(hex(light.background), "#F2F4F3");
    EXPECT_EQ(hex(light.surface), "#FFFFFF");
    EXPECT_EQ(hex(light.surfaceContainer), "#FFFFFF");
    EXPECT_EQ(hex(light.surfaceElevated), "#E6EAE8");
    EXPECT_EQ(hex(light.textPrimary), "#0B110E");
    EXPECT_EQ(hex(light.textSecondary), "#676E6A");
    EXPECT_EQ(hex(light.outline), "#DFE5E1");
}

// paletteChanged fires only when the palette differs. Repeating the same call adds nothing;
// switching to light mode adds one, and the dark property follows.
TEST_F(AppThemeTest, UpdateNotifiesOnlyOnChange) {
    QSignalSpy spy(AppTheme::instance(), &AppTheme::paletteChanged);
    AppTheme::updateThemeColors(true, QColor(0x69, 0xF0, 0xAE));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(hex(AppTheme::instance()->property("primaryForeground").value<QColor>()), "#69F0AE");
    AppTheme::updateThemeColors(true, QColor(0x69, 0xF0, 0xAE));
    EXPECT_EQ(spy.count(), 1);
    AppTheme::updateThemeColors(false, QColor(0x69, 0xF0, 0xAE));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(hex(AppTheme::instance()->property("primaryForeground").value<QColor>()), "#10A25B");
    EXPECT_FALSE(AppTheme::instance()->property("dark").toBool());
}

// Light mode with gold uses the recoloured foreground for outlined buttons, while filled buttons
// and the focused field keep the accent itself.
TEST_F(AppThemeTest, ThemeFollowsPaletteAndAccent) {
    const QColor gold(0xFF, 0xC1, 0x07);
    AppTheme::updateThemeColors(false, gold);
    const ThemeData light = AppTheme::getTheme(gold, false);
    EXPECT_FALSE(light.colorScheme.dark);
    EXPECT_EQ(hex(light.colorScheme.onPrimary), "#06140B");
    EXPECT_EQ(hex(light.colorScheme.background), "#FFFFFF");
    EXPECT_EQ(hex(light.colorScheme.onBackground), "#000000");
    EXPECT_EQ(hex(light.colorScheme.error), "#FF6B6B");
    EXPECT_EQ(hex(light.pageBackground), "#F2F4F3");
    EXPECT_EQ(hex(light.outlinedButton.foreground), "#B28600");
    EXPECT_EQ(hex(light.filledButton.background), "#FFC107");
    EXPECT_EQ(hex(light.text.bodyMedium.color), "#676E6A");
    EXPECT_EQ(hex(light.text.titleLarge.color), "#0B110E");
    EXPECT_EQ(hex(light.textField.focused.color), "#FFC107");
    EXPECT_DOUBLE_EQ(light.textField.focused.width, 1.5);

    const QColor purple(0x9C, 0x27, 0xB0);
    AppTheme::updateThemeColors(true, purple);
    const ThemeData dark = AppTheme::getTheme(purple, true);
    EXPECT_EQ(hex(dark.colorScheme.background), "#121212");
    EXPECT_EQ(hex(dark.colorScheme.onPrimary), "#FFFFFF");
    EXPECT_EQ(hex(dark.snackBar.background), "#131D16");
    EXPECT_EQ(hex(dark.outlinedButton.foreground), "#CE6DDF");

    // The QML view of the current theme is the same data.
    const QVariantMap map = AppTheme::instance()->property("theme").toMap();
    EXPECT_EQ(hex(map["card"].toMap()["color"].value<QColor>()), "#0D140F");
    const QVariantMap bodyLarge = map["text"].toMap()["bodyLarge"].toMap();
    EXPECT_DOUBLE_EQ(bodyLarge["size"].toDouble(), 17);
    EXPECT_DOUBLE_EQ(bodyLarge["height"].toDouble(), 1.5);
    EXPECT_EQ(map["text"].toMap()["displayLarge"].toMap()["weight"].toInt(), 700);
}

TEST(ThemeTextScale, SizesWeightsAndSpacing) {
    const ThemeData t = AppTheme::getTheme(QColor(0xFF, 0x5A, 0x26), true);
    struct Row {
        const char *name;
        // References into t, which outlives the loop.
        const ThemeTextStyle &style;
        double size;
        int weight;
        double spacing;
    };
    const Row rows[] = {
        {"displayLarge", t.text.displayLarge, 48, 700, -1.2},  {"displayMedium", t.text.displayMedium, 40, 700, -1.0},
        {"headlineLarge", t.text.headlineLarge, 32, 700, -0.8}, {"headlineMedium", t.text.headlineMedium, 28, 700, -0.6},
        {"headlineSmall", t.text.headlineSmall, 24, 600, -0.4}, {"titleLarge", t.text.titleLarge, 21, 600, -0.2},
        {"titleMedium", t.text.titleMedium, 17, 600, 0},        {"titleSmall", t.text.titleSmall, 15, 600, 0},
        {"bodyLarge", t.text.bodyLarge, 17, 400, 0},            {"bodyMedium", t.text.bodyMedium, 15, 400, 0},
        {"bodySmall", t.text.bodySmall, 13, 400, 0},            {"labelLarge", t.text.labelLarge, 15, 600, 0},
        {"labelMedium", t.text.labelMedium, 13, 500, 0},
    };
    for (const Row &r : rows) {
        EXPECT_DOUBLE_EQ(r.style.size, r.size) << r.name;
        EXPECT_EQ(r.style.weight, r.weight) << r.name;
        EXPECT_DOUBLE_EQ(r.style.letterSpacing, r.spacing) << r.name;
    }
    EXPECT_DOUBLE_EQ(*t.text.bodyMedium.height, 1.45);
    EXPECT_DOUBLE_EQ(*t.text.bodySmall.height, 1.4);
    // The optional height is set only on some styles; titleLarge leaves it unset.
    EXPECT_FALSE(t.text.titleLarge.height.has_value());
}

}  // namespace
