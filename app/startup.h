#pragma once

#include "core/platform/secure_storage_client.h"
#include "core/platform/system_chrome.h"
#include "core/services/box.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>

namespace engine {
struct AppContext;
}

// The steps of start-up, in their order.
enum class StartupStep {
    bindEngine = 1,
    windowManager,
    windowPreparation,
    orientations,
    systemBars,
    errorHook,
    configuration,
    store,
    boxes,
    appDirectory,
    dependencies,
    appOpenEvent,
    mediaEngine,
    rootView,
};

struct StartupOptions {
    engine::AppContext *context = nullptr;
    // The folder of the packaged assets, where `.env` lives.
    QString assetDirectory;
    QString mediaLibrary;
    QUrl rootView;
    // Told as each step begins.
    std::function<void(StartupStep)> onStep;
    // How long a key-store call of the boxes step may go unanswered (a locked keyring waits for its password).
    std::chrono::milliseconds keyStoreTimeout = SecureStorageClient::kDefaultTimeout;

    // The program's own values: assets beside the program (or in ZENTAPHOR_ASSET_DIR), libmpv.so.2, ZentaphorApp.
    static StartupOptions forContext(engine::AppContext *context);
};

// One of the encrypted boxes opened at start-up.
struct StartupBox {
    const char *name;
    BoxValueType valueType;
};

// The entry of App: prepares the window, reads the configuration, opens the boxes, fills the registry, reports
// the start, loads the media engine and shows the root view.
class Startup {
public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 720;

    // The boxes, in the order they are opened.
    static const QList<StartupBox> &boxes();
    // Portrait up and down, and on a television also landscape left and right.
    static QList<DeviceOrientation> preferredOrientations(bool isTv);

    // The steps in order; completes when the root view has been handed to the engine. The first step that
    // fails raises its error and no later step runs. The window preparation and the "app_open" event are
    // started and left to finish on their own.
    static QCoro::Task<void> main(StartupOptions options);

    // main(); a failure is logged and its reason shown in the window on one line. Answers whether start-up
    // reached the root view.
    static QCoro::Task<bool> run(StartupOptions options);

    // The window options applied to the native window once it can be shown, then the ready callback.
    static QCoro::Task<void> prepareWindow();

    // The line shown when the key store has not answered in time at the boxes step (our time-out, or the
    // host's own bus time-out, whichever comes first).
    static QString keyStoreTimeoutMessage();

    // The first line of an error's message.
    static QString reasonOf(std::exception_ptr error);
};
