#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// The ten application-wide colours that views read directly.
struct AppPalette {
    QColor primary;            // the accent as chosen, for fills
    QColor onPrimary;          // text and icons on an accent fill
    QColor primaryForeground;  // the accent made readable on the mode's background
    QColor background;
    QColor surface;
    QColor surfaceContainer;
    QColor surfaceElevated;
    QColor textPrimary;
    QColor textSecondary;
    QColor outline;

    // The palette before the first update (accent #FF5A26).
    static AppPalette initial();
    bool operator==(const AppPalette &other) const = default;
};

struct ThemeTextStyle {
    double size = 0;
    int weight = 400;
    double letterSpacing = 0;
    std::optional<double> height;  // line height as a multiple of the size; none: the font's own
    QColor color;
};

struct ThemeBorder {
    QColor color;
    double width = 1;
};

// One mode's theme, as data: colour scheme, text scale and the metrics of the common components.
struct ThemeData {
    struct ColorScheme {
        bool dark = true;
        QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface, outline, background,
            onBackground;
    } colorScheme;
    QColor pageBackground;
    struct AppBar {
        QColor background, foreground;
        double elevation = 0;
        double scrolledUnderElevation = 0;
        bool centerTitle = false;
    } appBar;
    struct TextScale {
        ThemeTextStyle displayLarge, displayMedium, headlineLarge, headlineMedium, headlineSmall, titleLarge,
            titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall, labelLarge, labelMedium;
    } text;
    struct FilledButton {
        QColor background, foreground;
        double minHeight = 52, paddingHorizontal = 22, paddingVertical = 14, radius = 18, labelSize = 15;
        int labelWeight = 700;
    } filledButton;
    struct OutlinedButton {
        QColor foreground, border;
        double minHeight = 52, radius = 18;
    } outlinedButton;
    struct Card {
        QColor color;
        double elevation = 0, margin = 0, radius = 24;
    } card;
    struct BottomSheet {
        QColor color, dragHandle;
        double topRadius = 32;
    } bottomSheet;
    struct Dialog {
        QColor color;
        double radius = 28;
    } dialog;
    struct TextField {
        QColor fill, hint, icon;
        double paddingHorizontal = 18, paddingVertical = 16, radius = 20;
        ThemeBorder enabled, focused, error, focusedError;
        bool labelFloats = true;  // the label floats automatically, aligned at the start
    } textField;
    struct Divider {
        QColor color;
        double thickness = 1, space = 1;
    } divider;
    struct SnackBar {
        QColor background, text;
        double radius = 18;
        bool floating = true;
    } snackBar;

    // Nested maps with the same names (colours as QColor), for QML.
    QVariantMap toVariantMap() const;
};

// The colour palette and the light and dark themes derived from the chosen accent. The palette is process-wide;
// QML reads it through the singleton's notifying properties, so a change repaints every binding.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary NOTIFY paletteChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor primaryForeground READ primaryForeground NOTIFY paletteChanged)
    Q_PROPERTY(QColor background READ background NOTIFY paletteChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceElevated READ surfaceElevated NOTIFY paletteChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY paletteChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY paletteChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY paletteChanged)
    Q_PROPERTY(QColor error READ error CONSTANT)
    // The mode of the last update (dark before the first).
    Q_PROPERTY(bool dark READ dark NOTIFY paletteChanged)
    // getTheme() of the last update's accent and mode, as nested maps.
    Q_PROPERTY(QVariantMap theme READ theme NOTIFY paletteChanged)

public:
    static inline const QColor kError = QColor(0xFF, 0x6B, 0x6B);
    static inline const QColor kOnAccentDark = QColor(0x06, 0x14, 0x0B);

    // The one instance, owned by C++; QML engines share it.
    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *, QJSEngine *engine);

    // Sets every palette colour for the mode and accent; notifies when anything changed.
    Q_INVOKABLE static void updateThemeColors(bool dark, const QColor &accent);
    // The theme of one mode from the accent and the current palette (run updateThemeColors first).
    static ThemeData getTheme(const QColor &accent, bool dark);

    static const AppPalette &palette();
    static QColor primary() { return palette().primary; }
    static QColor onPrimary() { return palette().onPrimary; }
    static QColor primaryForeground() { return palette().primaryForeground; }
    static QColor background() { return palette().background; }
    static QColor surface() { return palette().surface; }
    static QColor surfaceContainer() { return palette().surfaceContainer; }
    static QColor surfaceElevated() { return palette().surfaceElevated; }
    static QColor textPrimary() { return palette().textPrimary; }
    static QColor textSecondary() { return palette().textSecondary; }
    static QColor outline() { return palette().outline; }
    static QColor error() { return kError; }
    static bool dark();
    static QVariantMap theme();

    // Relative luminance: linearised sRGB channels weighted 0.2126, 0.7152, 0.0722.
    static double luminance(const QColor &color);
    // The colour's hue and saturation at HSL `lightness`.
    static QColor withLightness(const QColor &color, double lightness);
    // #06140B on a light accent (luminance above 0.5), else white.
    static QColor onAccent(const QColor &accent);

    // Tests: the palette before the first update.
    static void resetForTesting();

Q_SIGNALS:
    void paletteChanged();

private:
    explicit AppTheme(QObject *parent = nullptr);
};
