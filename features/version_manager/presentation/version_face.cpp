/*
 * Exposes the update check to QML: the face builds or receives a VersionBloc, reads every property
 * off the bloc's current state, sends CheckForUpdatesEvent on request and opens the product
 * website through the URL launcher. The release fields come only from the VersionUpdateAvailable
 * state; in every other state they read empty or false.
 */
#include "features/version_manager/presentation/version_face.h"

#include "core/api/api_client.h"
#include "core/constants/api_constants.h"
#include "core/platform/platform_error.h"
#include "core/platform/url_launcher_client.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcUpdateWrapper, "zentaphor.version.wrapper")

namespace {

// The wrapper's own client; without a loaded configuration there is none and the check finds no update.
std::shared_ptr<VersionBloc> makeOwnBloc() {
    // Stays null when the ApiClient constructor throws, and the service is then built with that
    // null client.
    std::shared_ptr<ApiClient> client;
    try {
        client = std::make_shared<ApiClient>();
    } catch (const std::exception &e) {
        qCDebug(lcUpdateWrapper).noquote() << "[AppUpdateWrapper] No web-service client:" << e.what();
    }
    return std::make_shared<VersionBloc>(std::make_shared<VersionManagerService>(std::move(client)));
}

// The url is taken by value so the string outlives the co_await; a false answer or a PlatformError
// is only logged, so no failure reaches the caller.
QCoro::Task<void> openWebsite(QString url) {
    try {
        const bool opened = co_await UrlLauncherClient::launch(url, UrlLauncherClient::Mode::External);
        if (!opened) qCDebug(lcUpdateWrapper).noquote() << "[AppUpdateWrapper] The update page was not opened";
    } catch (const PlatformError &e) {
        qCDebug(lcUpdateWrapper).noquote() << "[AppUpdateWrapper] Could not open the update page:" << e.message();
    }
}

}  // namespace

// Delegates to the bloc-taking constructor with a freshly built bloc, service and client.
VersionFace::VersionFace(QObject *parent) : VersionFace(makeOwnBloc(), parent) {}

VersionFace::VersionFace(std::shared_ptr<VersionBloc> bloc, QObject *parent)
    : StateFace(parent), m_bloc(this, std::move(bloc)) {}

// Points into the bloc's current state, so the pointer holds only until the next state is emitted;
// it is nullptr outside VersionUpdateAvailable.
const AppVersionModel *VersionFace::update() const {
    const auto *available = std::get_if<VersionUpdateAvailable>(&m_bloc.state());
    return available ? &available->version : nullptr;
}

bool VersionFace::checking() const { return std::holds_alternative<VersionChecking>(m_bloc.state()); }
bool VersionFace::updateAvailable() const { return update() != nullptr; }
QString VersionFace::version() const { return update() ? update()->version : QString(); }
bool VersionFace::forceUpdate() const { return update() && update()->forceUpdate; }
QString VersionFace::releaseNotes() const { return update() ? update()->releaseNotes : QString(); }

void VersionFace::checkForUpdates() { m_bloc.holder().add(CheckForUpdatesEvent{}); }

// The returned task is not awaited, so the page opens on its own and its outcome is only logged.
void VersionFace::openUpdatePage() { openWebsite(ApiConstants::productWebsite()); }
