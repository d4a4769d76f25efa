/*
 * Stores three settings as strings in one box under fixed keys, each getter falling back to its
 * default. Reads are synchronous lookups through read, and writes are coroutines that await the
 * box's put.
 */
#include "features/settings/data/settings_repository.h"

#include "core/services/box.h"

// Keys in the settings box; renaming one leaves values saved under the old key unread.
const QString SettingsRepository::themeKey = QStringLiteral("settings_theme");
const QString SettingsRepository::accentNameKey = QStringLiteral("settings_accent_name");
const QString SettingsRepository::autoDeleteKey = QStringLiteral("settings_auto_delete");

const QString SettingsRepository::defaultTheme = QStringLiteral("Dark");
const QString SettingsRepository::defaultAccentName = QStringLiteral("Neon Green");
const QString SettingsRepository::defaultAutoDelete = QStringLiteral("Never");

QString SettingsRepository::getTheme() const { return read(themeKey, defaultTheme); }

QString SettingsRepository::getAccentColorName() const { return read(accentNameKey, defaultAccentName); }

QString SettingsRepository::getAutoDelete() const { return read(autoDeleteKey, defaultAutoDelete); }

// Returns write's task directly, so the caller awaits the put.
QCoro::Task<void> SettingsRepository::saveTheme(QString theme) { return write(themeKey, std::move(theme)); }

QCoro::Task<void> SettingsRepository::saveAccentColorName(QString name) {
    return write(accentNameKey, std::move(name));
}

QCoro::Task<void> SettingsRepository::saveAutoDelete(QString choice) {
    return write(autoDeleteKey, std::move(choice));
}

// A value that is not a string gives the fallback; for example, a number stored under the theme
// key reads as "Dark".
QString SettingsRepository::read(const QString &key, const QString &fallback) {
    const engine::Value value = Boxes::box(QString::fromLatin1(kBoxName))->get(BoxKey(key));
    return value.isString() ? value.toString() : fallback;
}

QCoro::Task<void> SettingsRepository::write(QString key, QString value) {
    // The box is looked up on each write. The key and value are taken by value so they outlive the
    // suspension at the put.
    const std::shared_ptr<Box> box = Boxes::box(QString::fromLatin1(kBoxName));
    co_await box->put(BoxKey(key), engine::Value(value));
}
