#pragma once

#include <QString>

// The folder "media" under the application's documents directory, where downloaded films and episodes live.
class MediaFolder {
public:
    // The folder's absolute path; created when missing. Raises PlatformError when the documents directory
    // cannot be determined or created.
    static QString path();
    // Whether `filePath` names an existing file inside the folder, both compared by their canonical paths, so
    // neither ".." nor a symbolic link leads out of it. False on any failure.
    static bool contains(const QString &filePath);
};
