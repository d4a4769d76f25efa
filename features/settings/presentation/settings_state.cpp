/*
 * Holds the fixed accent table and builds settings states: the initial one from the repository's
 * defaults and the table's first colour, and copies in which each given field replaces the old
 * one. accentColorFor looks a name up in the table and falls back to the first entry, so an
 * unknown stored name still yields a colour.
 */
#include "features/settings/presentation/settings_state.h"

#include "features/settings/data/settings_repository.h"

const QList<AccentColor> &accentColors() {
    // A function-local static: built once on first call and thread-safe under C++11, so the
    // returned reference stays valid for the whole run.
    static const QList<AccentColor> table = {
        {QStringLiteral("Neon Green"), QColor(0x69, 0xF0, 0xAE)},
        {QStringLiteral("Vibrant Orange"), QColor(0xFF, 0x5A, 0x26)},
        {QStringLiteral("Ocean Blue"), QColor(0x21, 0x96, 0xF3)},
        {QStringLiteral("Amethyst Purple"), QColor(0x9C, 0x27, 0xB0)},
        {QStringLiteral("Crimson Red"), QColor(0xE5, 0x39, 0x35)},
        {QStringLiteral("Golden Yellow"), QColor(0xFF, 0xC1, 0x07)},
    };
    return table;
}

QColor accentColorFor(const QString &name) {
    for (const AccentColor &accent : accentColors())
        if (accent.name == name) return accent.color;
    // front() needs a non-empty table, which the fixed entries above provide.
    return accentColors().front().color;
}

SettingsState SettingsState::initial() {
    // The colour comes from the table's first entry rather than from a lookup of
    // defaultAccentName.
    return SettingsState{SettingsRepository::defaultTheme, SettingsRepository::defaultAccentName,
                         accentColors().front().color, SettingsRepository::defaultAutoDelete};
}

SettingsState SettingsState::copyWith(std::optional<QString> theme, std::optional<QString> accentColorName,
                                      std::optional<QColor> accentColorValue,
                                      std::optional<QString> autoDelete) const {
    // Each std::nullopt keeps the current field: copyWith(std::nullopt, name) changes only the
    // name and leaves accentColorValue as it was, so callers pass name and colour together to keep
    // them matching.
    return SettingsState{theme ? std::move(*theme) : this->theme,
                         accentColorName ? std::move(*accentColorName) : this->accentColorName,
                         accentColorValue ? *accentColorValue : this->accentColorValue,
                         autoDelete ? std::move(*autoDelete) : this->autoDelete};
}
