#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The only reader and writer of the settings box. Holds nothing: every call looks the open box up by name.
class SettingsRepository {
public:
    static constexpr const char *kBoxName = "settings_box";
    static const QString themeKey;
    static const QString accentNameKey;
    static const QString autoDeleteKey;

    static const QString defaultTheme;
    static const QString defaultAccentName;
    static const QString defaultAutoDelete;

    // The stored text, or the default when the entry is missing or not a text.
    QString getTheme() const;
    QString getAccentColorName() const;
    QString getAutoDelete() const;

    // Each finishes when the write is done; a failed write raises (BoxError).
    QCoro::Task<void> saveTheme(QString theme);
    QCoro::Task<void> saveAccentColorName(QString name);
    QCoro::Task<void> saveAutoDelete(QString choice);

private:
    static QString read(const QString &key, const QString &fallback);
    static QCoro::Task<void> write(QString key, QString value);
};
