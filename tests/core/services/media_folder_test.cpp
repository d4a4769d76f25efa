// The media folder under a private documents directory, and which paths lie inside it.
#include "core/services/media_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first so that a nested path can be opened. Opening with WriteOnly
// leaves an empty file. A failed open ends only this helper, but gtest still records the failure
// against the calling test.
void touch(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Points XDG_DATA_HOME at a temporary folder, so MediaFolder::path() resolves there and the folder
// is expected to exist afterward. The previous value is kept so it can be restored.
TEST(MediaFolder, LiesUnderTheDocumentsDirectoryAndHoldsOnlyItsOwnFiles) {
    QTemporaryDir home;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));

    const QString media = MediaFolder::path();
    EXPECT_EQ(media, home.filePath(QStringLiteral("data/Zentaphor/media")));
    EXPECT_TRUE(QFileInfo(media).isDir());

    touch(media + QStringLiteral("/film.mp4"));
    touch(media + QStringLiteral("/nested/episode.mkv"));
    touch(home.filePath(QStringLiteral("data/Zentaphor/media-other/film.mp4")));
    touch(home.filePath(QStringLiteral("outside.txt")));
    // One file link leads out of the folder, one file link stays inside it, and one directory link
    // points at the temporary home. Together they separate paths that lie under the folder by name
    // from paths whose targets do.
    QFile::link(home.filePath(QStringLiteral("outside.txt")), media + QStringLiteral("/out-link.mp4"));
    QFile::link(media + QStringLiteral("/film.mp4"), media + QStringLiteral("/in-link.mp4"));
    QFile::link(home.path(), media + QStringLiteral("/dir-link"));

    // Only existing files whose resolved location is below the folder count as inside. The folder
    // itself, a subfolder, a missing file, links leaving the folder, the sibling sharing the
    // "media" prefix and the empty string do not.
    const struct {
        QString path;
        bool inside;
    } cases[] = {
        {media + QStringLiteral("/film.mp4"), true},
        {media + QStringLiteral("/nested/episode.mkv"), true},
        {media + QStringLiteral("/nested/../film.mp4"), true},
        {media + QStringLiteral("/in-link.mp4"), true},
        {media + QStringLiteral("/missing.mp4"), false},
        {media, false},
        {media + QStringLiteral("/nested"), false},
        {media + QStringLiteral("/out-link.mp4"), false},
        {media + QStringLiteral("/dir-link/outside.txt"), false},
        {media + QStringLiteral("/../media-other/film.mp4"), false},
        {home.filePath(QStringLiteral("data/Zentaphor/media-other/film.mp4")), false},
        {home.filePath(QStringLiteral("outside.txt")), false},
        {QString(), false},
    };
    for (const auto &c : cases) EXPECT_EQ(MediaFolder::contains(c.path), c.inside) << qPrintable(c.path);

    // The variable is unset again when it was absent before.
    if (old.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}

}  // namespace
