#pragma once

#include "core/models/media_list_model.h"
#include "features/home/data/home_repository.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

class HomeBloc;
class LibraryBloc;
class WatchlistBloc;

// Real application-wide home, library and watchlist holders over temporary boxes and a scripted home
// repository, provided as the root view provides them, so `HomeFace {}` made by a test reads them.
// The repository answers the rows given to setRows() (movie-database-style maps); while `holding`, its answers
// wait for release(). A failure text makes the answers fail with it. Continue watching comes from the history
// box, which setRows() fills too. Everything goes when the fixture goes or starts again.
class HomeScreenFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool holding READ holding WRITE setHolding NOTIFY scriptChanged)
    Q_PROPERTY(QString failure MEMBER m_failure NOTIFY scriptChanged)
    // How many times the home rows were asked for.
    Q_PROPERTY(int requests READ requests NOTIFY requestsChanged)
    // Answers waiting for release().
    Q_PROPERTY(int waiting READ waiting NOTIFY requestsChanged)

public:
    explicit HomeScreenFixture(QObject *parent = nullptr);
    ~HomeScreenFixture() override;

    bool holding() const { return m_holding; }
    void setHolding(bool holding);
    int requests() const { return m_requests; }
    int waiting() const { return m_waiting; }

    // Fresh boxes and holders, provided; nothing scripted, not holding.
    Q_INVOKABLE void start();
    // A mediaListModel read from a movie-database-style map (media_type defaulting to "movie").
    Q_INVOKABLE static MediaListModel item(const QVariantMap &json);
    // What the repository answers from now on, by row ("trending", "indiaTopMovies", "popularMovies",
    // "popularSeries"; rows left out answer empty), and, under "continueWatching", the watch history in the
    // given order (latest first).
    Q_INVOKABLE void setRows(const QVariantMap &rows);
    // Replaces the watch history (latest first) without asking the holder.
    Q_INVOKABLE void setHistory(const QVariantList &items);
    // Send the home holder its events; each returns once the holder has settled (or, while holding, once the
    // answer waits).
    Q_INVOKABLE void load();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void updateContinueWatching();
    // Lets the waiting answers go (with the failure text, if any) and waits until the holder has taken them.
    Q_INVOKABLE void release();
    // Sends LibraryLoadRequested to the provided library holder.
    Q_INVOKABLE void reloadLibrary();
    // The watchlist box: add a title straight into it, or the ids it holds now.
    Q_INVOKABLE void addToWatchlist(const QVariantMap &json);
    Q_INVOKABLE QVariantList watchlistIds() const;

    // Used by the scripted repository.
    QCoro::Task<HomeData> answer();

signals:
    void scriptChanged();
    void requestsChanged();
    void released();

private:
    void stop();
    void waitUntilSettled(int answeredBefore);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<HomeBloc> m_home;
    std::shared_ptr<LibraryBloc> m_library;
    std::shared_ptr<WatchlistBloc> m_watchlist;
    std::shared_ptr<void> m_subscription;
    HomeData m_rows;
    QString m_failure;
    bool m_holding = false;
    int m_requests = 0;
    int m_waiting = 0;
    int m_answered = 0;
    int m_states = 0;
};
