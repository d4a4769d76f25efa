// Our libmpv controller and video item in a bare Qt Quick window, for bench/player.sh:
//   bench_player URL CA_FILE [WIDTHxHEIGHT]
// opens URL in a window of that size (default 640x360) with no audio output (with BENCH_PLAYER_DEFAULT_AUDIO=1,
// libmpv's default, as the program has), prints "first-frame ms=<open to first drawn frame>" when the item has drawn the stream's first
// frame, and keeps playing until it is terminated.
#include "bench_common.h"

#include "core/playback/mpv_controller.h"
#include "core/playback/mpv_video_item.h"
#include "core/platform/media_engine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_player URL CA_FILE [WIDTHxHEIGHT]\n");
        return 2;
    }
    bench::start();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    MediaEngine::ensureInitialized();
    MpvSettings settings;
    settings.extraCaFile = QString::fromLocal8Bit(argv[2]);
    if (qEnvironmentVariableIntValue("BENCH_PLAYER_DEFAULT_AUDIO") != 1) settings.audioOutput = QStringLiteral("null");
    settings.cacheDirectory = QDir::tempPath() + QStringLiteral("/bench_player_cache");
    MpvSettings::setCurrent(settings);

    QSize size(640, 360);
    if (argc > 3) {
        const QStringList wh = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x'));
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0) size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    QQuickWindow window;
    window.resize(size);
    window.setColor(Qt::black);
    auto *item = new MpvVideoItem(window.contentItem());
    item->setSize(QSizeF(size));
    MpvController controller;
    item->setController(&controller);
    window.show();

    QElapsedTimer clock;
    bool reported = false;
    QObject::connect(&controller, &MpvController::videoAttached, &controller, [&] {
        clock.start();
        controller.openStream(QString::fromLocal8Bit(argv[1]), QList<QPair<QString, QString>>{}, 0);
        controller.play();
    });
    QObject::connect(item, &MpvVideoItem::framesRenderedChanged, item, [&] {
        if (reported || !clock.isValid() || controller.position() <= 0) return;
        reported = true;
        std::printf("first-frame ms=%.1f\n", double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
    });
    QObject::connect(&controller, &MpvController::errorOccurred, &app, [](const QString &message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
        QCoreApplication::exit(1);
    });
    return app.exec();
}
