#pragma once

#include "core/playback/mpv_controller.h"
#include "features/player/presentation/player_screen_core.h"

#include <QPointer>
#include <QUrl>

// The shared player behaviour's engine calls on a libmpv controller.
class MpvEngineControl : public PlayerEngineControl {
public:
    explicit MpvEngineControl(MpvController *controller) : m_controller(controller) {}
    void play() override { if (m_controller) m_controller->play(); }
    void pause() override { if (m_controller) m_controller->pause(); }
    void seekMs(qint64 positionMs) override { if (m_controller) m_controller->seek(double(positionMs) / 1000.0); }
    void setVolume(double volume) override { if (m_controller) m_controller->setVolume(volume); }
    void setSpeed(double rate) override { if (m_controller) m_controller->setSpeed(rate); }

private:
    QPointer<MpvController> m_controller;
};

// Whether two stream addresses name the same stream: scheme, host and port (case-insensitive host, default
// ports filled in), path with its segments normalised, and query; the fragment does not count.
inline bool sameStreamAddress(const QString &a, const QString &b) {
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
    const auto normal = [](const QString &text) {
        QUrl url(text.trimmed());
        const int port = url.port(url.scheme() == QStringLiteral("https") ? 443 : url.scheme() == QStringLiteral("http") ? 80 : -1);
        url = url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment);
        return QStringList{url.scheme().toLower(), url.host().toLower(), QString::number(port), url.path(),
                           url.query(QUrl::FullyEncoded)};
    };
    return normal(a) == normal(b);
}
