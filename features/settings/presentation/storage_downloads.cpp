/*
 * Adapts the application-wide DownloadsBloc to the StorageDownloads interface the storage manager
 * uses. Reads are views of the bloc's current state, and deletes and reloads are events added to
 * it, which the bloc handles later. application() looks the bloc up among the application's
 * providers and returns null when there is none.
 */
#include "features/settings/presentation/storage_downloads.h"

#include "core/di/app_providers.h"
#include "features/downloads/presentation/downloads_bloc.h"

#include <utility>
#include <variant>

namespace {

// The application-wide DownloadsBloc as the storage manager uses it.
class HolderDownloads : public StorageDownloads {
public:
    explicit HolderDownloads(std::shared_ptr<DownloadsBloc> bloc) : m_bloc(std::move(bloc)) {}

    QList<DownloadModel> items() const override {
        // get_if yields null for any state other than DownloadsLoaded, so loading and error states
        // read as an empty list.
        if (const auto *loaded = std::get_if<DownloadsLoaded>(&m_bloc->state())) return loaded->items;
        return {};
    }

    QStringList runningFiles() const override { return m_bloc->runningFiles(); }

    void deleteItem(const DownloadModel &item) override {
        // The event carries the item's identity fields and file path; the bloc does the deleting
        // when it handles the event.
        m_bloc->add(DownloadItemDeleted{item.id, item.filePath, item.quality, item.seasonNumber, item.episodeNumber});
    }

    void reload() override { m_bloc->add(DownloadsLoadRequested{}); }

    Subscription listen(std::function<void(bool)> changed) override {
        // Each state is reduced to one bool, so listeners learn only whether a list is present,
        // not what changed in it.
        return m_bloc->listen([changed = std::move(changed)](const DownloadsState &state) {
            changed(std::holds_alternative<DownloadsLoaded>(state));
        });
    }

private:
    std::shared_ptr<DownloadsBloc> m_bloc;
};

}  // namespace

std::shared_ptr<StorageDownloads> StorageDownloads::application() {
    std::shared_ptr<DownloadsBloc> bloc = AppProviders::read<DownloadsBloc>();
    // Callers must handle this null result.
    if (!bloc) return nullptr;
    return std::make_shared<HolderDownloads>(std::move(bloc));
}
