// The history and folder stores after an interrupted write: a writer process killed at random moments, and box
// files cut at every byte of their last frame. The stores must answer what was written before, never the empty
// answer of an unreadable record.
#include "features/library/data/library_repository.h"
#include "features/playlist/data/playlist_repository.h"
#include "library_store_key.h"

#include "support/storage_test_support.h"

#include <QProcess>

#include <csignal>
#include <functional>
#include <random>

namespace {

using storagetest::run;

// A stored record whose progress is given and whose watch time moves one minute later per id.
MediaListModel storedItem(qint64 id, double progress) {
    MediaListModel::Fields f;
    f.id = id;
    f.title = QStringLiteral("Title %1").arg(id);
    f.progress = progress;
    f.lastWatchedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(id * 60);
    return MediaListModel(f);
}

const QString kHistory = QString::fromLatin1(LibraryRepository::kBoxName);
const QString kFolders = QString::fromLatin1(PlaylistRepository::kBoxName);

// The repositories live across rounds. openBoxes reopens both boxes in the test directory and must
// follow each closeAll.
class LibraryStoreRecovery : public storagetest::BoxTestBase {
public:
    void openBoxes() {
        open(kHistory, librarystoretest::options(dir()));
        open(kFolders, librarystoretest::options(dir()));
    }
    LibraryRepository history;
    PlaylistRepository playlists;
};

// What the writer reported finishing, by verb, and the largest id it printed.
struct Printed {
    QSet<qint64> saved, updated, toggled;
    QSet<QString> created;
    qint64 lastId = 0;
};

// Each line is split at its first space; lines with no space, such as "ready", are skipped. A
// "create" line keeps the rest as a title. For any other line the rest is read as an id, which
// raises lastId even when the verb is unknown.
Printed parse(const QByteArray &output) {
    Printed p;
    for (const QByteArray &raw : output.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space < 0) continue;
        const QString word = line.left(space);
        const QString rest = line.mid(space + 1);
        if (word == QLatin1String("create")) {
            p.created.insert(rest);
            continue;
        }
        const qint64 id = rest.toLongLong();
        p.lastId = std::max(p.lastId, id);
        if (word == QLatin1String("save")) p.saved.insert(id);
        if (word == QLatin1String("update")) p.updated.insert(id);
        if (word == QLatin1String("toggle")) p.toggled.insert(id);
    }
    return p;
}

// Over 24 rounds a writer process starts at nextId in the same directory and is killed after a
// random 1 to 120 lines. The boxes are then reopened and every write printed in this or any
// earlier round must still read back. The fixed seed repeats the same line counts on every run.
TEST_F(LibraryStoreRecovery, AWriterKilledAtRandomMomentsLosesNoFinishedWrite) {
    std::mt19937 random(20261214);
    Printed all;
    qint64 nextId = 1;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        QProcess writer;
        writer.start(QStringLiteral(LIBRARY_STORE_WRITER), {dir(), QString::number(nextId)});
        ASSERT_TRUE(writer.waitForStarted());
        // Kill once it printed a random number of lines; it keeps writing while the lines are read.
        const int lines = std::uniform_int_distribution<int>(1, 120)(random);
        QByteArray output;
        // The loop reads until the chosen number of lines has arrived or the writer has exited;
        // each wait is capped at 50 ms.
        while (output.count('\n') < lines && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(50);
            output += writer.readAllStandardOutput();
        }
        ::kill(pid_t(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished());
        // Collects any lines that were still buffered when the process died.
        output += writer.readAllStandardOutput();
        // Output must begin with "ready"; otherwise the start of stdout and all of stderr are
        // printed.
        ASSERT_TRUE(output.startsWith("ready\n")) << output.left(200).constData()
                                                  << writer.readAllStandardError().constData();

        const Printed printed = parse(output);
        all.saved.unite(printed.saved);
        all.updated.unite(printed.updated);
        all.toggled.unite(printed.toggled);
        all.created.unite(printed.created);
        // For example, lastId 37 makes the next round start at 39, so id 38 is never reused.
        nextId = std::max(nextId, printed.lastId + 2);  // an id whose write may have landed unprinted is skipped

        openBoxes();
        const QList<MediaListModel> items = run(history.fetchLibraryItems());
        const QList<PlaylistModel> folders = run(playlists.fetchPlaylists());
        ASSERT_FALSE(folders.isEmpty());
        // Once any save has been printed, the history must not read back empty.
        ASSERT_TRUE(all.saved.isEmpty() || !items.isEmpty());
        QHash<qint64, MediaListModel> byId;
        for (const auto &item : items) byId.insert(item.id(), item);
        for (qint64 id : all.saved) EXPECT_TRUE(byId.contains(id)) << "saved " << id;
        // Every printed update must read back with progress 0.5 and a position of id × 1000 ms, so
        // id 5 has 5000.
        for (qint64 id : all.updated) {
            ASSERT_TRUE(byId.contains(id)) << "updated " << id;
            EXPECT_DOUBLE_EQ(byId.value(id).progress(), 0.5) << id;
            EXPECT_EQ(byId.value(id).lastPositionMs(), id * 1000);
        }
        QSet<QString> titles;
        for (const auto &f : folders) titles.insert(f.title());
        for (const QString &title : all.created) EXPECT_TRUE(titles.contains(title)) << qPrintable(title);
        // Every printed toggle went into folder "1", which must be the first folder.
        ASSERT_EQ(folders.first().id(), QStringLiteral("1"));
        QSet<qint64> inFirst;
        for (const auto &m : folders.first().mediaItems()) inFirst.insert(m.id());
        for (qint64 id : all.toggled) EXPECT_TRUE(inFirst.contains(id)) << "toggled " << id;
        // Closes the boxes before the next round's writer opens the same files.
        run(Boxes::closeAll());
    }
    // Across all rounds, more than 24 toggles must have been printed.
    EXPECT_GT(all.toggled.size(), 24);
}

// A box whose last write is cut at each byte of its frame reads as it was before that write.
TEST_F(LibraryStoreRecovery, ACutInTheLastFrameAnswersTheEarlierRecords) {
    // before builds the earlier state and last makes the one write to be cut. lastKey is that
    // write's key, and an empty text key marks a key that is not known in advance.
    struct Case {
        const char *name;
        QString box;
        std::function<void(LibraryStoreRecovery &)> before;
        std::function<void(LibraryStoreRecovery &)> last;
        BoxKey lastKey;
    };
    const std::vector<Case> cases = {
        {"history: a new title", kHistory,
         [](auto &t) { for (int id = 1; id <= 3; ++id) run(t.history.saveProgress(storedItem(id, 0.2))); },
         [](auto &t) { run(t.history.saveProgress(storedItem(4, 0.3))); }, BoxKey(4)},
        {"history: a progress report", kHistory,
         [](auto &t) { for (int id = 1; id <= 3; ++id) run(t.history.saveProgress(storedItem(id, 0.2))); },
         [](auto &t) { run(t.history.updateProgressById(2, 0.9, 5000, 3, 4)); }, BoxKey(2)},
        {"folders: a new folder", kFolders,
         [](auto &t) { run(t.playlists.fetchPlaylists()); run(t.playlists.toggleMediaInPlaylist("1", storedItem(7, 0))); },
         [](auto &t) { run(t.playlists.createPlaylist(QStringLiteral("Mine"), QStringLiteral("favorite"))); }, BoxKey("")},
        {"folders: a title toggled in", kFolders,
         [](auto &t) { run(t.playlists.fetchPlaylists()); run(t.playlists.toggleMediaInPlaylist("1", storedItem(7, 0))); },
         [](auto &t) { run(t.playlists.toggleMediaInPlaylist("3", storedItem(8, 0))); }, BoxKey("3")},
    };
    // What the stores answer, as comparable text.
    auto answer = [this] {
        QStringList out;
        for (const auto &item : run(history.fetchLibraryItems()))
            out.append(QStringLiteral("h%1:%2:%3").arg(item.id()).arg(item.progress()).arg(item.lastPositionMs()));
        for (const auto &folder : run(playlists.fetchPlaylists())) {
            QStringList ids;
            for (const auto &m : folder.mediaItems()) ids.append(QString::number(m.id()));
            out.append(QStringLiteral("f%1:%2:%3").arg(folder.id(), folder.title(), ids.join(QLatin1Char(','))));
        }
        return out;
    };
    // Each case starts from deleted box files, so its byte offsets depend on that case alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(Boxes::closeAll());
        QFile::remove(boxPath(kHistory));
        QFile::remove(boxPath(kFolders));
        openBoxes();
        c.before(*this);
        const QStringList before = answer();
        ASSERT_FALSE(before.isEmpty());
        // The file size before the last write, which marks where its frame must begin.
        const qint64 start = storagetest::readFile(boxPath(c.box)).size();
        c.last(*this);
        const QByteArray full = storagetest::readFile(boxPath(c.box));
        ASSERT_GT(full.size(), start);
        if (!(c.lastKey.isText() && c.lastKey.toText().isEmpty())) {  // the new folder's key is not known
            // The last write's frame must span exactly from start to the end of the file.
            const auto frame = Boxes::box(c.box)->frameLocation(c.lastKey);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->offset, start);
            EXPECT_EQ(frame->offset + frame->length, full.size());
        }
        // Each cut length from start to one byte short of the full file is tried. For a 40-byte
        // frame that is 40 cuts; cut == start gives back the file as it was before the write.
        for (qint64 cut = start; cut < full.size(); ++cut) {
            run(Boxes::closeAll());
            storagetest::writeFile(boxPath(c.box), full.left(cut));
            openBoxes();
            ASSERT_EQ(answer(), before) << "cut at " << cut << " of " << full.size();
        }
    }
}

}  // namespace
