#pragma once
// The private home a test gives the real program: data, cache, runtime and asset folders in a temporary folder,
// the runtime folder open to its owner alone (as XDG_RUNTIME_DIR must be).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

// Makes the folders under `home`; false when one could not be made.
inline bool makeProgramHome(const QTemporaryDir &home) {
    if (!home.isValid()) return false;
    for (const char *folder : {"data", "cache", "runtime", "assets"})
        if (!QDir().mkpath(home.filePath(QString::fromLatin1(folder)))) return false;
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

}  // namespace testsupport
