/*
 * Locates the media folder under the documents directory, creating it on each call, and decides
 * membership by comparing canonical paths, so every contains() check also runs path().
 */
#include "core/services/media_folder.h"

#include "core/platform/platform_directories.h"

#include <QDir>
#include <QFileInfo>

QString MediaFolder::path() {
    const QString folder = QDir(PlatformDirectories::documentsPath()).filePath(QStringLiteral("media"));
    QDir().mkpath(folder);
    return folder;
}

bool MediaFolder::contains(const QString &filePath) {
    if (filePath.isEmpty()) return false;
    try {
        const QString folder = QFileInfo(path()).canonicalFilePath();
        const QFileInfo file(filePath);
        if (folder.isEmpty() || !file.isFile()) return false;
        const QString canonical = file.canonicalFilePath();
        // The appended slash keeps a sibling whose name merely starts with the folder's text, such
        // as mediaX, from matching.
        return !canonical.isEmpty() && canonical.startsWith(folder + QLatin1Char('/'));
    } catch (const std::exception &) {
        return false;
    }
}
