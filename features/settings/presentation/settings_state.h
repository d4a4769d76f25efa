#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct AccentColor {
    QString name;
    QColor color;
};

// The accent names and colours, in the order the settings screen lists them.
const QList<AccentColor> &accentColors();
// The colour of the named accent; the first entry's (Neon Green) when the name is not in the table.
QColor accentColorFor(const QString &name);

struct SettingsState {
    QString theme;
    QString accentColorName;
    QColor accentColorValue;
    QString autoDelete;

    static SettingsState initial();

    SettingsState copyWith(std::optional<QString> theme = std::nullopt,
                           std::optional<QString> accentColorName = std::nullopt,
                           std::optional<QColor> accentColorValue = std::nullopt,
                           std::optional<QString> autoDelete = std::nullopt) const;

    bool operator==(const SettingsState &other) const = default;
};
