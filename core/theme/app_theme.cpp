/*
 * Keeps one process-wide palette, accent and mode in a static store that updateThemeColors fills
 * from an accent and fixed per-mode colour columns, emitting paletteChanged on the singleton when
 * anything differs. getTheme combines a given accent and mode with the stored palette into
 * ThemeData, so its surface and text colours follow the last update. toVariantMap turns ThemeData
 * into nested maps that QML reads through the theme property. The singleton is created lazily and
 * shared by every QML engine that asks for it.
 */
#include "core/theme/app_theme.h"

#include <QJSEngine>
#include <QPointer>

#include <cmath>

namespace {

// Splits 0xRRGGBB into channels with alpha always opaque and bits above 24 ignored; 0xFF5A26 gives
// (255, 90, 38).
QColor rgb(int value) { return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

// Also serves as primary and primaryForeground of AppPalette::initial(), and resetForTesting
// compares the stored accent against it.
const QColor kInitialAccent = rgb(0xFF5A26);

// The mode columns of the palette: background, surface, surfaceContainer, surfaceElevated, textPrimary,
// textSecondary, outline.
struct ModeColumn {
    int background, surface, surfaceContainer, surfaceElevated, textPrimary, textSecondary, outline;
};
// Only updateThemeColors reads these columns; AppPalette::initial() has its own dark values, so a
// first dark update with the initial accent still counts as a change.
constexpr ModeColumn kDark{0x040705, 0x090E0B, 0x0D140F, 0x131D16, 0xF1F3F2, 0x8B948F, 0x1A261D};
constexpr ModeColumn kLight{0xF2F4F3, 0xFFFFFF, 0xFFFFFF, 0xE6EAE8, 0x0B110E, 0x676E6A, 0xDFE5E1};

// Default members equal the initial palette, the initial accent and dark mode, which
// resetForTesting restores by assigning a fresh ThemeStore.
struct ThemeStore {
    AppPalette palette = AppPalette::initial();
    QColor accent = kInitialAccent;
    bool dark = true;
};

ThemeStore &store() {
    static ThemeStore s;
    return s;
}

// Maps an sRGB channel in 0..1 to linear light: a straight segment up to 0.04045, a 2.4 power
// above it; 0.5 gives about 0.214.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

ThemeTextStyle style(double size, int weight, double letterSpacing, const QColor &color,
                     std::optional<double> height = std::nullopt) {
    ThemeTextStyle s;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = letterSpacing;
    s.height = height;
    s.color = color;
    return s;
}

// An unset height is left out of the map rather than stored empty, so QML finds no "height" key
// and falls back to the font's own.
QVariantMap toMap(const ThemeTextStyle &s) {
    QVariantMap m{{QStringLiteral("size"), s.size},
                  {QStringLiteral("weight"), s.weight},
                  {QStringLiteral("letterSpacing"), s.letterSpacing},
                  {QStringLiteral("color"), s.color}};
    if (s.height) m.insert(QStringLiteral("height"), *s.height);
    return m;
}

QVariantMap toMap(const ThemeBorder &b) {
    return {{QStringLiteral("color"), b.color}, {QStringLiteral("width"), b.width}};
}

}  // namespace

// With this accent's luminance of about 0.287, onAccent yields white and dark mode keeps the
// accent as primaryForeground, matching what an update would produce.
AppPalette AppPalette::initial() {
    return AppPalette{kInitialAccent,    QColor(Qt::white), kInitialAccent,    rgb(0x050806), rgb(0x0A100C),
                      rgb(0x101712),     rgb(0x17211A),     rgb(0xF1F3F2),     rgb(0x9A9F9E), rgb(0x1F2E24)};
}

AppTheme::AppTheme(QObject *parent) : QObject(parent) {}

// The QPointer turns null if the object is deleted, so the next call builds a fresh, parentless
// instance.
AppTheme *AppTheme::instance() {
    static QPointer<AppTheme> theme;
    if (!theme) theme = new AppTheme();
    return theme;
}

// Every engine receives the same object; ownership is set only when an engine is passed.
AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *engine) {
    AppTheme *theme = instance();
    // Shared by every engine: no engine may delete it.
    if (engine) QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

const AppPalette &AppTheme::palette() { return store().palette; }
bool AppTheme::dark() { return store().dark; }
// Rebuilds the whole ThemeData on every read; nothing is cached between reads.
QVariantMap AppTheme::theme() { return getTheme(store().accent, store().dark).toVariantMap(); }

double AppTheme::luminance(const QColor &color) {
    const QColor c = color.toRgb();
    // Converting to RGB first lets HSL or HSV inputs work; white gives 1, black 0, and #FF5A26
    // about 0.287.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor AppTheme::withLightness(const QColor &color, double lightness) {
    const QColor c = color.toHsl();
    const float hue = c.hslHueF() < 0 ? 0.0f : c.hslHueF();  // achromatic colours have no hue
    const QColor shifted = QColor::fromHslF(hue, c.hslSaturationF(), float(lightness)).toRgb();
    // Rebuilding from the 8-bit channels drops alpha and yields a plain RGB colour, like those
    // rgb() makes.
    return QColor(shifted.red(), shifted.green(), shifted.blue());
}

// The single threshold 0.5 picks dark text only for light accents; #FF5A26 at about 0.287 gets
// white.
QColor AppTheme::onAccent(const QColor &accent) { return luminance(accent) > 0.5 ? kOnAccentDark : QColor(Qt::white); }

void AppTheme::updateThemeColors(bool dark, const QColor &accent) {
    const QColor rgbAccent = accent.toRgb();
    // Any colour spec or alpha the caller used is dropped here, so the accent comparison below
    // sees equal RGB values as equal.
    const QColor chosen(rgbAccent.red(), rgbAccent.green(), rgbAccent.blue());  // opaque, 8 bits a channel
    const double lum = luminance(chosen);
    const ModeColumn &column = dark ? kDark : kLight;
    AppPalette p;
    p.primary = chosen;
    p.onPrimary = onAccent(chosen);
    // Dark mode keeps an accent of luminance at least 0.15 and otherwise lifts it to HSL lightness
    // 0.65; light mode keeps one at most 0.4 and otherwise lowers it to 0.35, so yellow (about
    // 0.93) becomes a darker yellow on light backgrounds.
    if (dark)
        p.primaryForeground = lum >= 0.15 ? chosen : withLightness(chosen, 0.65);
    else
        p.primaryForeground = lum <= 0.4 ? chosen : withLightness(chosen, 0.35);
    // Every neutral colour comes straight from the chosen mode's column; only the three accent
    // entries depend on the accent.
    p.background = rgb(column.background);
    p.surface = rgb(column.surface);
    p.surfaceContainer = rgb(column.surfaceContainer);
    p.surfaceElevated = rgb(column.surfaceElevated);
    p.textPrimary = rgb(column.textPrimary);
    p.textSecondary = rgb(column.textSecondary);
    p.outline = rgb(column.outline);

    ThemeStore &s = store();
    // Compared before the store is overwritten; a repeated call with the same mode and accent
    // stores the same values and emits nothing.
    const bool changed = s.palette != p || s.dark != dark || s.accent != chosen;
    s.palette = p;
    s.dark = dark;
    s.accent = chosen;
    if (changed) Q_EMIT instance()->paletteChanged();
}

// The accent and dark come from the arguments, but surface, text and outline colours come from the
// stored palette, so they reflect the last updateThemeColors call rather than `dark`.
ThemeData AppTheme::getTheme(const QColor &accent, bool dark) {
    const AppPalette &p = palette();
    const QColor onAccentColor = onAccent(accent);
    ThemeData t;

    auto &cs = t.colorScheme;
    cs.dark = dark;
    cs.primary = accent;
    cs.secondary = accent;
    cs.onPrimary = onAccentColor;
    cs.onSecondary = onAccentColor;
    cs.error = kError;
    cs.onError = QColor(Qt::white);
    cs.surface = p.surface;
    cs.onSurface = p.textPrimary;
    cs.outline = p.outline;
    // These two are fixed per mode and independent of the palette; the palette's background
    // reaches pages through pageBackground instead.
    cs.background = dark ? rgb(0x121212) : QColor(Qt::white);
    cs.onBackground = dark ? QColor(Qt::white) : QColor(Qt::black);

    t.pageBackground = p.background;
    t.appBar.background = p.background;
    t.appBar.foreground = p.textPrimary;

    // Sizes fall from 48 to 13; only the three body styles set a line height, and body medium and
    // small use the secondary text colour.
    auto &x = t.text;
    x.displayLarge = style(48, 700, -1.2, p.textPrimary);
    x.displayMedium = style(40, 700, -1.0, p.textPrimary);
    x.headlineLarge = style(32, 700, -0.8, p.textPrimary);
    x.headlineMedium = style(28, 700, -0.6, p.textPrimary);
    x.headlineSmall = style(24, 600, -0.4, p.textPrimary);
    x.titleLarge = style(21, 600, -0.2, p.textPrimary);
    x.titleMedium = style(17, 600, 0, p.textPrimary);
    x.titleSmall = style(15, 600, 0, p.textPrimary);
    x.bodyLarge = style(17, 400, 0, p.textPrimary, 1.5);
    x.bodyMedium = style(15, 400, 0, p.textSecondary, 1.45);
    x.bodySmall = style(13, 400, 0, p.textSecondary, 1.4);
    x.labelLarge = style(15, 600, 0, p.textPrimary);
    x.labelMedium = style(13, 500, 0, p.textPrimary);

    t.filledButton.background = accent;
    t.filledButton.foreground = onAccentColor;
    // The outlined button uses the readability-adjusted accent, since its text sits on the page
    // background rather than on an accent fill.
    t.outlinedButton.foreground = p.primaryForeground;
    t.outlinedButton.border = p.outline;
    t.card.color = p.surfaceContainer;
    t.bottomSheet.color = p.surfaceContainer;
    t.bottomSheet.dragHandle = p.outline;
    t.dialog.color = p.surfaceContainer;

    auto &f = t.textField;
    f.fill = p.surfaceContainer;
    f.hint = p.textSecondary;
    f.icon = p.textSecondary;
    // The unfocused border is transparent but keeps width 1; focus and focused error widen to 1.5.
    f.enabled = ThemeBorder{QColor(Qt::transparent), 1};
    f.focused = ThemeBorder{accent, 1.5};
    f.error = ThemeBorder{kError, 1};
    f.focusedError = ThemeBorder{kError, 1.5};

    t.divider.color = p.outline;
    t.snackBar.background = p.surfaceElevated;
    t.snackBar.text = p.textPrimary;
    return t;
}

// Keys follow the field names, except the text field borders, which gain a "Border" suffix;
// outlinedButton.border stays a single colour, not a border map.
QVariantMap ThemeData::toVariantMap() const {
    const auto &cs = colorScheme;
    const auto &x = text;
    const auto &f = textField;
    return {
        {QStringLiteral("colorScheme"),
         QVariantMap{{QStringLiteral("dark"), cs.dark},
                     {QStringLiteral("primary"), cs.primary},
                     {QStringLiteral("onPrimary"), cs.onPrimary},
                     {QStringLiteral("secondary"), cs.secondary},
                     {QStringLiteral("onSecondary"), cs.onSecondary},
                     {QStringLiteral("error"), cs.error},
                     {QStringLiteral("onError"), cs.onError},
                     {QStringLiteral("surface"), cs.surface},
                     {QStringLiteral("onSurface"), cs.onSurface},
                     {QStringLiteral("outline"), cs.outline},
                     {QStringLiteral("background"), cs.background},
                     {QStringLiteral("onBackground"), cs.onBackground}}},
        {QStringLiteral("pageBackground"), pageBackground},
        {QStringLiteral("appBar"),
         QVariantMap{{QStringLiteral("background"), appBar.background},
                     {QStringLiteral("foreground"), appBar.foreground},
                     {QStringLiteral("elevation"), appBar.elevation},
                     {QStringLiteral("scrolledUnderElevation"), appBar.scrolledUnderElevation},
                     {QStringLiteral("centerTitle"), appBar.centerTitle}}},
        {QStringLiteral("text"),
         QVariantMap{{QStringLiteral("displayLarge"), toMap(x.displayLarge)},
                     {QStringLiteral("displayMedium"), toMap(x.displayMedium)},
                     {QStringLiteral("headlineLarge"), toMap(x.headlineLarge)},
                     {QStringLiteral("headlineMedium"), toMap(x.headlineMedium)},
                     {QStringLiteral("headlineSmall"), toMap(x.headlineSmall)},
                     {QStringLiteral("titleLarge"), toMap(x.titleLarge)},
                     {QStringLiteral("titleMedium"), toMap(x.titleMedium)},
                     {QStringLiteral("titleSmall"), toMap(x.titleSmall)},
                     {QStringLiteral("bodyLarge"), toMap(x.bodyLarge)},
                     {QStringLiteral("bodyMedium"), toMap(x.bodyMedium)},
                     {QStringLiteral("bodySmall"), toMap(x.bodySmall)},
                     {QStringLiteral("labelLarge"), toMap(x.labelLarge)},
                     {QStringLiteral("labelMedium"), toMap(x.labelMedium)}}},
        {QStringLiteral("filledButton"),
         QVariantMap{{QStringLiteral("background"), filledButton.background},
                     {QStringLiteral("foreground"), filledButton.foreground},
                     {QStringLiteral("minHeight"), filledButton.minHeight},
                     {QStringLiteral("paddingHorizontal"), filledButton.paddingHorizontal},
                     {QStringLiteral("paddingVertical"), filledButton.paddingVertical},
                     {QStringLiteral("radius"), filledButton.radius},
                     {QStringLiteral("labelSize"), filledButton.labelSize},
                     {QStringLiteral("labelWeight"), filledButton.labelWeight}}},
        {QStringLiteral("outlinedButton"),
         QVariantMap{{QStringLiteral("foreground"), outlinedButton.foreground},
                     {QStringLiteral("border"), outlinedButton.border},
                     {QStringLiteral("minHeight"), outlinedButton.minHeight},
                     {QStringLiteral("radius"), outlinedButton.radius}}},
        {QStringLiteral("card"),
         QVariantMap{{QStringLiteral("color"), card.color},
                     {QStringLiteral("elevation"), card.elevation},
                     {QStringLiteral("margin"), card.margin},
                     {QStringLiteral("radius"), card.radius}}},
        {QStringLiteral("bottomSheet"),
         QVariantMap{{QStringLiteral("color"), bottomSheet.color},
                     {QStringLiteral("dragHandle"), bottomSheet.dragHandle},
                     {QStringLiteral("topRadius"), bottomSheet.topRadius}}},
        {QStringLiteral("dialog"),
         QVariantMap{{QStringLiteral("color"), dialog.color}, {QStringLiteral("radius"), dialog.radius}}},
        {QStringLiteral("textField"),
         QVariantMap{{QStringLiteral("fill"), f.fill},
                     {QStringLiteral("hint"), f.hint},
                     {QStringLiteral("icon"), f.icon},
                     {QStringLiteral("paddingHorizontal"), f.paddingHorizontal},
                     {QStringLiteral("paddingVertical"), f.paddingVertical},
                     {QStringLiteral("radius"), f.radius},
                     {QStringLiteral("enabledBorder"), toMap(f.enabled)},
                     {QStringLiteral("focusedBorder"), toMap(f.focused)},
                     {QStringLiteral("errorBorder"), toMap(f.error)},
                     {QStringLiteral("focusedErrorBorder"), toMap(f.focusedError)},
                     {QStringLiteral("labelFloats"), f.labelFloats}}},
        {QStringLiteral("divider"),
         QVariantMap{{QStringLiteral("color"), divider.color},
                     {QStringLiteral("thickness"), divider.thickness},
                     {QStringLiteral("space"), divider.space}}},
        {QStringLiteral("snackBar"),
         QVariantMap{{QStringLiteral("background"), snackBar.background},
                     {QStringLiteral("text"), snackBar.text},
                     {QStringLiteral("radius"), snackBar.radius},
                     {QStringLiteral("floating"), snackBar.floating}}},
    };
}

void AppTheme::resetForTesting() {
    ThemeStore &s = store();
    // Dark is the initial mode, hence !s.dark; the flag is taken before the reset so a reset from
    // the initial state emits nothing.
    const bool changed = s.palette != AppPalette::initial() || !s.dark || s.accent != kInitialAccent;
    s = ThemeStore{};
    if (changed) Q_EMIT instance()->paletteChanged();
}
