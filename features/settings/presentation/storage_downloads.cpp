#include "features/settings/presentation/storage_downloads.h"

std::shared_ptr<StorageDownloads> StorageDownloads::application() { return nullptr; }
