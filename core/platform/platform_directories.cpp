/*
 * Resolves each application directory from a Qt standard location through privateFolder.
 * privateFolder creates a Zentaphor subfolder with mode 0700 and verifies it before returning its
 * absolute path. documentsPath and applicationSupportPath pass the same base, so both return the
 * same folder.
 */
#include "core/platform/platform_directories.h"

#include "platform_error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kFolder("Zentaphor");

// `base`/Zentaphor, created with mode 0700 if missing; it must be a directory of this user.
QString privateFolder(const QString &base, const char *what) {
    // An empty base means Qt could not determine the location, which raises "unavailable"; a
    // failure at any later step raises "failed".
    if (base.isEmpty())
        throw PlatformError(QStringLiteral("The %1 directory cannot be determined.").arg(QLatin1String(what)),
                            QStringLiteral("unavailable"));
    if (!QDir().mkpath(base))
        throw PlatformError(QStringLiteral("The %1 directory %2 cannot be created.").arg(QLatin1String(what), base),
                            QStringLiteral("failed"));
    const QString path = QDir(base).absoluteFilePath(kFolder);
    const QByteArray native = QFile::encodeName(path);
    // Plain mkdir gives the folder its mode at creation. EEXIST is accepted, so an existing folder
    // is checked below instead of refused.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw PlatformError(QStringLiteral("The %1 directory %2 cannot be created: %3")
                                .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno))),
                            QStringLiteral("failed"));
    struct stat st;
    // lstat does not follow a symbolic link, so a link in the folder's place, a plain file, or a
    // folder owned by another user is refused.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw PlatformError(QStringLiteral("The %1 directory %2 is not a folder of this user.").arg(QLatin1String(what), path),
                            QStringLiteral("failed"));
    return path;
}

}  // namespace

QString PlatformDirectories::documentsPath() {
    return privateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), "documents");
}

QString PlatformDirectories::applicationSupportPath() {
    return privateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), "application support");
}

QString PlatformDirectories::temporaryPath() {
    // Qt answers XDG_RUNTIME_DIR when it is usable, otherwise a private per-user folder it creates with mode 0700.
    return privateFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), "temporary");
}

QString PlatformDirectories::cachePath() {
    return privateFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), "cache");
}
