#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The desktop's light or dark preference, as the freedesktop appearance portal reports it
// (org.freedesktop.portal.Settings.Read("org.freedesktop.appearance", "color-scheme"): 1 prefers dark,
// 2 prefers light, 0 has no preference).
class SystemAppearance {
public:
    // The portal's answer: the value of the reply, or an invalid variant when the portal gave none.
    using Reader = std::function<QVariant()>;

    // Asks now; false when the portal prefers light, has no preference or does not answer.
    static bool isDark();
    // Whether an answer means dark; nested D-Bus variants are unwrapped.
    static bool darkFromAnswer(const QVariant &answer);

    // Replaces the portal (tests); an empty reader restores it. Answers the previous reader.
    static Reader setReader(Reader reader);

private:
    static QVariant readPortal();
};

// Whether the application shows its dark theme: "Dark", or "System Default" with a dark platform; anything
// else is light. The platform is asked only for "System Default".
bool themeIsDark(const QString &theme, const std::function<bool()> &platformIsDark = SystemAppearance::isDark);
