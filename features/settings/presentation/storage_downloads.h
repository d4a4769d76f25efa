#pragma once

#include "core/bloc/state_holder.h"
#include "features/downloads/data/download_model.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// What the storage manager reads of the application-wide downloads holder and sends to it.
class StorageDownloads {
public:
    virtual ~StorageDownloads() = default;

    // The finished downloads of the holder's current list; empty in any other state.
    virtual QList<DownloadModel> items() const = 0;
    // The files the running downloads hold in the media folder (absolute paths): their partial files, and the
    // finished file that may appear at any moment.
    virtual QStringList runningFiles() const = 0;
    // DownloadItemDeleted for the item.
    virtual void deleteItem(const DownloadModel &item) = 0;
    // DownloadsLoadRequested.
    virtual void reload() = 0;
    // Calls `changed` with every state the holder emits: whether it is a list of downloads (false for an error).
    [[nodiscard]] virtual Subscription listen(std::function<void(bool isList)> changed) = 0;

    // The one the root view provides; null when there is none.
    static std::shared_ptr<StorageDownloads> application();
};
