/*
 * Declares the QML-creatable fake of the home face. Status, error text and selected genre share
 * the stateChanged signal. The six row models are CONSTANT pointers to member models. The request
 * counters and lists are exposed directly as MEMBER properties, notified by requestsChanged. A
 * test writes state and fills rows with setRow, fires libraryStateChanged or watchlistAnswered by
 * hand, and then reads the counters and lists to see what the views asked for.
 */
#pragma once

#include "core/bloc/keyed_list_model.h"
#include "core/models/media_list_model.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqml.h>

// A stand-in for HomeFace in the QML tests: the same properties, rows and methods, with the state set by the
// test and every request the views make counted.
class HomeFaceFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY stateChanged)
    Q_PROPERTY(QVariant selectedGenreId READ selectedGenreId WRITE setSelectedGenreId NOTIFY stateChanged)
    Q_PROPERTY(QVariantList genres READ genres CONSTANT)
    Q_PROPERTY(KeyedListModel *trending READ trending CONSTANT)
    Q_PROPERTY(KeyedListModel *indiaTopMovies READ indiaTopMovies CONSTANT)
    Q_PROPERTY(KeyedListModel *popularMovies READ popularMovies CONSTANT)
    Q_PROPERTY(KeyedListModel *popularSeries READ popularSeries CONSTANT)
    Q_PROPERTY(KeyedListModel *hero READ hero CONSTANT)
    Q_PROPERTY(KeyedListModel *continueWatching READ continueWatching CONSTANT)
    // What the views asked for.
    Q_PROPERTY(int refreshes MEMBER refreshes_ NOTIFY requestsChanged)
    Q_PROPERTY(int continueWatchingUpdates MEMBER continueWatchingUpdates_ NOTIFY requestsChanged)
    Q_PROPERTY(QVariantList selectedGenres MEMBER selectedGenres_ NOTIFY requestsChanged)
    Q_PROPERTY(QVariantList toggled MEMBER toggled_ NOTIFY requestsChanged)
    Q_PROPERTY(QVariantList watchlistChecks MEMBER watchlistChecks_ NOTIFY requestsChanged)

public:
    // Builds every row model with the shared role list, keyed by "key".
    explicit HomeFaceFixture(QObject *parent = nullptr);

    QString status() const { return status_; }
    void setStatus(const QString &status);
    QString errorMessage() const { return errorMessage_; }
    void setErrorMessage(const QString &message);
    QVariant selectedGenreId() const { return selectedGenreId_; }
    void setSelectedGenreId(const QVariant &id);
    // Static and CONSTANT: the list is whatever HomeFace::genres returns.
    static QVariantList genres();
    // The models are members, so these pointers stay valid for as long as the fixture lives.
    KeyedListModel *trending() { return &trending_; }
    KeyedListModel *indiaTopMovies() { return &indiaTopMovies_; }
    KeyedListModel *popularMovies() { return &popularMovies_; }
    KeyedListModel *popularSeries() { return &popularSeries_; }
    KeyedListModel *hero() { return &hero_; }
    KeyedListModel *continueWatching() { return &continueWatching_; }

    // A mediaListModel read from a movie-database-style map (media_type defaulting to "movie").
    Q_INVOKABLE static MediaListModel item(const QVariantMap &json);
    // Replaces a row ("trending", ..., "hero", "continueWatching") with these movie-database-style maps.
    Q_INVOKABLE void setRow(const QString &row, const QVariantList &items);
    // Emits the two notifications on demand; for watchlistAnswered the test chooses the id and the
    // answer.
    Q_INVOKABLE void emitLibraryState() { Q_EMIT libraryStateChanged(); }
    Q_INVOKABLE void answerWatchlist(qint64 mediaId, bool inWatchlist) { Q_EMIT watchlistAnswered(mediaId, inWatchlist); }

    // The face's methods.
    Q_INVOKABLE void refresh();
    // Unlike refresh and updateContinueWatching, which only count, selectGenre and the two
    // watchlist methods record their argument, in call order.
    Q_INVOKABLE void selectGenre(const QVariant &genreId);
    Q_INVOKABLE void updateContinueWatching();
    Q_INVOKABLE void toggleWatchlist(const MediaListModel &item);
    Q_INVOKABLE void checkWatchlist(qint64 mediaId);

signals:
    void stateChanged();
    void requestsChanged();
    void libraryStateChanged();
    void watchlistAnswered(qint64 mediaId, bool inWatchlist);

private:
    // Maps a row name to its member model, or nullptr for any other name.
    KeyedListModel *rowModel(const QString &row);

    // Starts as "initial"; the error text and genre start empty and invalid.
    QString status_ = QStringLiteral("initial");
    QString errorMessage_;
    QVariant selectedGenreId_;
    KeyedListModel trending_;
    KeyedListModel indiaTopMovies_;
    KeyedListModel popularMovies_;
    KeyedListModel popularSeries_;
    KeyedListModel hero_;
    KeyedListModel continueWatching_;
    // The counters start at zero and the fixture itself never resets them.
    int refreshes_ = 0;
    int continueWatchingUpdates_ = 0;
    QVariantList selectedGenres_;
    QVariantList toggled_;
    QVariantList watchlistChecks_;
};
