// Writes to the history and folder stores in a loop until it is killed, printing each write once it finished.
// Usage: library_store_writer FOLDER FIRST_ID. Both boxes are opened in FOLDER with the fixed test key.
// Lines: "ready", then "save ID", "update ID", "create TITLE", "toggle ID" for ids FIRST_ID, FIRST_ID + 1, ...
#include "features/library/data/library_repository.h"
#include "features/playlist/data/playlist_repository.h"
#include "library_store_key.h"

#include "core/services/box.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>

namespace {

void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

MediaListModel record(qint64 id) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = QStringLiteral("Title %1").arg(id);
    f.progress = 0.1;
    f.lastWatchedAt = QDateTime::currentDateTime();
    return MediaListModel(f);
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const qint64 first = QByteArray(argv[2]).toLongLong();
    for (const char *name : {LibraryRepository::kBoxName, PlaylistRepository::kBoxName})
        QCoro::waitFor(Boxes::open(QString::fromLatin1(name), librarystoretest::options(folder)));

    LibraryRepository history;
    PlaylistRepository playlists;
    if (QCoro::waitFor(playlists.fetchPlaylists()).isEmpty()) return 1;
    say(QStringLiteral("ready"));
    for (qint64 id = first;; ++id) {
        QCoro::waitFor(history.saveProgress(record(id)));
        say(QStringLiteral("save %1").arg(id));
        QCoro::waitFor(history.updateProgressById(id, 0.5, id * 1000, 1, 2));
        say(QStringLiteral("update %1").arg(id));
        const QString title = QStringLiteral("Folder %1").arg(id);
        QCoro::waitFor(playlists.createPlaylist(title, QStringLiteral("favorite")));
        say(QStringLiteral("create ") + title);
        QCoro::waitFor(playlists.toggleMediaInPlaylist(QStringLiteral("1"), record(id)));
        say(QStringLiteral("toggle %1").arg(id));
    }
}
