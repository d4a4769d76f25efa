#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <functional>

// Shows one advertisement page; answers whether it could. May raise.
using AdPageOpener = std::function<QCoro::Task<bool>(QUrl)>;

// Picks the advertisement to show and hands it to the page opener (by default the application's ad window).
class LinuxAdViewer {
public:
    // Opens the first usable address of AdCubit's active links (creating AdCubit on first use) and answers the
    // opener's answer; true when no address is usable. A failing opener is logged and answered with false.
    static QCoro::Task<bool> show();

    // Replaces the page opener; an empty one restores the ad window. Answers the previous one.
    static AdPageOpener setOpener(AdPageOpener opener);

    // The addresses trimmed, keeping in order those that parse and are http or https with a host.
    static QList<QUrl> usableAddresses(const QStringList &urls);
};
