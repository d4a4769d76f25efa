#pragma once

#include "features/settings/presentation/settings_face.h"

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqml.h>

#include <memory>

// The C++ part of the root view (ZentaphorApp.qml): when made, it provides the application-wide state holders
// above every page, in their order, and reads SettingsBloc at once for the theme; on every settings state it
// resolves dark or light (asking the platform only for "System Default") and the accent. It has no state of
// its own; when it goes, the providers and their holders go with it. It goes after the pages below it: a page
// that closes (a player storing where it stopped) still reads the providers, however the program ends.
class RootView : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(SettingsFace *settings READ settings CONSTANT)
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor NOTIFY themeChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // 200 ms: how long a change of theme is animated.
    Q_PROPERTY(int themeAnimationMs READ themeAnimationMs CONSTANT)

public:
    explicit RootView(QObject *parent = nullptr);
    ~RootView() override;

    // Null when the registry has no settings (a root view made before the registry is filled).
    SettingsFace *settings() const { return m_settings.get(); }
    bool dark() const { return m_dark; }
    QColor accentColor() const { return m_accent; }
    static QString title() { return QStringLiteral("Zentaphor"); }
    static int themeAnimationMs() { return 200; }

    void classBegin() override {}
    // Moves itself after every other child of the view that holds it: children go in their order.
    void componentComplete() override;

signals:
    void themeChanged();

private:
    void applyTheme(const SettingsState &state);

    std::unique_ptr<SettingsFace> m_settings;
    Subscription m_settingsSubscription;
    bool m_dark = true;
    QColor m_accent;
};
