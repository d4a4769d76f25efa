#include "app/startup.h"

#include "core/constants/env.h"
#include "app/injection.h"
#include "features/downloads/data/downloads_startup.h"
#include "core/di/service_locator.h"
#include "core/images/network_image_provider.h"
#include "core/platform/engine_host.h"
#include "core/platform/media_engine.h"
#include "core/platform/platform_directories.h"
#include "core/platform/platform_error.h"
#include "core/platform/tv_query.h"
#include "core/platform/window_manager_client.h"
#include "core/services/app_directory.h"
#include "core/services/secure_hive_service.h"
#include "core/widgets/window_watcher.h"
#include "engine/qml_log.h"
#include "engine/view_controller.h"
#include "features/ad_manager/data/ad_repository.h"
#include "features/analytics/data/analytics_repository.h"
#include "features/feature_flag/data/feature_flag_repository.h"
#include "features/library/data/library_repository.h"
#include "features/playlist/data/playlist_repository.h"
#include "features/search/presentation/search_bloc.h"
#include "features/settings/data/settings_repository.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcStartup, "zentaphor.startup")

using WM = WindowManagerClient;

namespace {

const char *const kRootView = "qrc:/qt/qml/Zentaphor/app/ZentaphorApp.qml";
const char *const kFailureView = "qrc:/qt/qml/Zentaphor/app/StartupFailureView.qml";

void announce(const StartupOptions &options, StartupStep step) {
    qCDebug(lcStartup) << "[main] Step" << int(step);
    if (options.onStep) options.onStep(step);
}

QSizeF windowSize() { return QSizeF(Startup::kWindowWidth, Startup::kWindowHeight); }
QSizeF minimumSize() { return QSizeF(WindowWatcher::kMinimumWidth, WindowWatcher::kMinimumHeight); }

double devicePixelRatio() {
    if (QQuickWindow *window = EngineHost::window()) return window->devicePixelRatio();
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QString envPath(const QString &assetDirectory) { return QDir(assetDirectory).filePath(QStringLiteral(".env")); }

// Shows the window, restoring it first when it is minimised, and gives it the keyboard focus.
QCoro::Task<void> onWindowReady() {
    try {
        co_await WM::setMinimumSize(minimumSize(), devicePixelRatio());
        const bool minimized = co_await WM::isMinimized();
        if (minimized) co_await WM::restore();
        co_await WM::show(false);
        co_await WM::focus();
    } catch (const std::exception &e) {
        qCWarning(lcStartup).noquote() << "[main] The window could not be shown:" << QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> prepareWindowDetached() {
    try {
        co_await Startup::prepareWindow();
    } catch (const std::exception &e) {
        qCWarning(lcStartup).noquote() << "[main] The window could not be prepared:" << QString::fromUtf8(e.what());
    }
}

// Errors of the views (bindings, missing types or providers, script errors) go to their log category.
void logInterfaceErrors() { engine::routeQmlWarningsToLog(EngineHost::qmlEngine()); }

// Every page that shows a network picture asks the engine's "netimage" provider for it.
void installImageProvider() {
    if (QQmlEngine *engine = EngineHost::qmlEngine()) NetworkImageProvider::ensureInstalled(engine);
}

// Looks up the analytics repository (creating it, its service and the shared client) and sends "app_open"
// without waiting for it; the repository swallows every failure of the request.
void sendAppOpen() {
    const std::shared_ptr<AnalyticsRepository> analytics = sl.get<AnalyticsRepository>();
    QCoro::Task<void> request = analytics->sendEvent(AnalyticsEvent::appOpen);
    Q_UNUSED(request);  // runs on; dropping the task does not end it
}

QQuickItem *createItem(engine::AppContext *context, const QUrl &url, QString *error) {
    QQmlEngine *engine = context ? context->qmlEngine : nullptr;
    if (!engine) {
        *error = QStringLiteral("there is no interface engine");
        return nullptr;
    }
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    QObject *object = component.isReady() ? component.create() : nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        *error = component.isError() ? component.errorString().trimmed() : QStringLiteral("it is not a view");
    }
    return item;
}

// The boxes of the table, one after another. A key store that never answers (a locked keyring with no one to
// unlock it) ends the step once the time-out has passed, with a line that says what to do.
QCoro::Task<void> openBoxes(std::chrono::milliseconds keyStoreTimeout) {
    SecureStorageClient::setTimeout(keyStoreTimeout);
    bool timedOut = false;
    try {
        for (const StartupBox &box : Startup::boxes())
            co_await SecureHiveService::openEncryptedBox(QString::fromLatin1(box.name), box.valueType);
    } catch (const PlatformError &e) {
        if (e.code() != QLatin1String("timeout")) throw;
        qCWarning(lcStartup).noquote() << "[main]" << e.message();
        timedOut = true;
    }
    if (timedOut) throw std::runtime_error(Startup::keyStoreTimeoutMessage().toStdString());
}

void showRootView(const StartupOptions &options) {
    QString error;
    QQuickItem *root = createItem(options.context, options.rootView, &error);
    if (!root) throw std::runtime_error(QStringLiteral("The root view could not be created: %1").arg(error).toStdString());
    options.context->setRootItem(root);
    qCDebug(lcStartup) << "[main] The root view is shown";
}

void showFailure(engine::AppContext *context, const QString &reason) {
    if (!context || !context->setRootItem) return;
    QString error;
    QQuickItem *view = createItem(context, QUrl(QString::fromLatin1(kFailureView)), &error);
    if (!view) {
        qCCritical(lcStartup).noquote() << "[main] The failure view could not be created:" << error;
        return;
    }
    view->setProperty("reason", reason);
    context->setRootItem(view);
}

// Loads and compiles the root view's code on the engine's loader thread while the earlier steps wait on the
// window, the key store and the disk. Nothing of the view is created here: the root-view step still creates it,
// then finding its types ready (or waiting for the rest), and reports a faulty view as it would have.
// (The media engine, by contrast, is opened at its own step on this thread: its couple of hundred libraries
// hold the process's library loader while they map, which would stall the window's graphics driver, the key
// store's client and the view's plugins behind it.)
class RootViewPreparation {
public:
    RootViewPreparation(engine::AppContext *context, const QUrl &url) {
        if (context && context->qmlEngine && url.isValid())
            m_component = std::make_unique<QQmlComponent>(context->qmlEngine, url, QQmlComponent::Asynchronous);
    }

private:
    std::unique_ptr<QQmlComponent> m_component;
};

}  // namespace

StartupOptions StartupOptions::forContext(engine::AppContext *context) {
    StartupOptions options;
    options.context = context;
    const QString overridden = qEnvironmentVariable("ZENTAPHOR_ASSET_DIR");
    options.assetDirectory = overridden.isEmpty() ? QCoreApplication::applicationDirPath() : overridden;
    options.mediaLibrary = QString::fromLatin1(MediaEngine::kLibraryName);
    options.rootView = QUrl(QString::fromLatin1(kRootView));
    return options;
}

const QList<StartupBox> &Startup::boxes() {
    static const QList<StartupBox> table = {
        {SearchBloc::kHistoryBoxName, BoxValueType::Text},    {SettingsRepository::kBoxName, BoxValueType::Any},
        {LibraryRepository::kBoxName, BoxValueType::Map},     {PlaylistRepository::kBoxName, BoxValueType::Map},
        {AnalyticsRepository::kBoxName, BoxValueType::Any},   {FeatureFlagRepository::kBoxName, BoxValueType::Any},
        {AdRepository::kBoxName, BoxValueType::Any},
    };
    return table;
}

QList<DeviceOrientation> Startup::preferredOrientations(bool isTv) {
    QList<DeviceOrientation> list{DeviceOrientation::portraitUp, DeviceOrientation::portraitDown};
    if (isTv) list << DeviceOrientation::landscapeLeft << DeviceOrientation::landscapeRight;
    return list;
}

QCoro::Task<void> Startup::prepareWindow() {
    co_await WM::waitUntilReadyToShow();
    co_await WM::setTitleBarStyle(WM::TitleBarStyle::Hidden, true);
    // g++ 12 mishandles co_await inside a condition: each answer is taken first.
    const bool fullScreen = co_await WM::isFullScreen();
    if (fullScreen) co_await WM::setFullScreen(false);
    const bool maximized = co_await WM::isMaximized();
    if (maximized) co_await WM::unmaximize();
    const bool minimized = co_await WM::isMinimized();
    if (minimized) co_await WM::restore();
    co_await WM::setSize(windowSize());
    co_await WM::center();
    co_await WM::setMinimumSize(minimumSize(), devicePixelRatio());
    co_await WM::setBackgroundColor(QColor::fromRgba(0));
    co_await WM::setSkipTaskbar(false);
    onWindowReady();
}

QCoro::Task<void> Startup::main(StartupOptions options) {
    announce(options, StartupStep::bindEngine);
    EngineHost::init(options.context);
    installImageProvider();
    const RootViewPreparation rootViewPreparation(options.context, options.rootView);

    announce(options, StartupStep::windowManager);
    co_await WM::ensureInitialized();

    announce(options, StartupStep::windowPreparation);
    prepareWindowDetached();

    announce(options, StartupStep::orientations);
    co_await SystemChrome::setPreferredOrientations(preferredOrientations(TvQuery::isTv()));

    announce(options, StartupStep::systemBars);
    SystemChrome::setTransparentBarsWithLightIcons();

    announce(options, StartupStep::errorHook);
    logInterfaceErrors();

    announce(options, StartupStep::configuration);
    Env::load(envPath(options.assetDirectory));

    announce(options, StartupStep::store);
    Boxes::init(PlatformDirectories::documentsPath());

    announce(options, StartupStep::boxes);
    co_await openBoxes(options.keyStoreTimeout);

    announce(options, StartupStep::appDirectory);
    co_await AppDirectory::init();

    announce(options, StartupStep::dependencies);
    co_await initDependencies();
    startDownloadServices();

    announce(options, StartupStep::appOpenEvent);
    sendAppOpen();

    announce(options, StartupStep::mediaEngine);
    MediaEngine::ensureInitialized(options.mediaLibrary);

    announce(options, StartupStep::rootView);
    showRootView(options);
}

QString Startup::keyStoreTimeoutMessage() {
    return QStringLiteral("The key store did not answer: unlock the desktop keyring and start Zentaphor again.");
}

QString Startup::reasonOf(std::exception_ptr error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("unknown error");
    }
    text = text.trimmed();
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    if (lineBreak >= 0) text = text.left(lineBreak).trimmed();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

QCoro::Task<bool> Startup::run(StartupOptions options) {
    engine::AppContext *context = options.context;
    std::exception_ptr failure;
    try {
        co_await main(std::move(options));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    const QString reason = reasonOf(failure);
    qCCritical(lcStartup).noquote() << "[main] Start-up failed:" << reason;
    showFailure(context, reason);
    co_return false;
}
