#pragma once

#include "core/bloc/keyed_list_model.h"
#include "core/bloc/state_holder.h"
#include "core/bloc/title_target_face.h"
#include "core/di/view_context.h"
#include "core/models/media_list_model.h"
#include "core/router/routes.h"
#include "features/streaming_server/data/streaming_server.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqml.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class StreamingServerBloc;

// What the chooser does outside itself; replaced in tests.
struct ServerSelectorHooks {
    std::function<bool(const ViewContext &, const QString &key, bool defaultValue)> featureEnabled;
    std::function<void(const QString &mediaId, const QString &mediaType, const QString &serverId)> sendPlayStart;
    // The advertisement gate (AdHelper::show); its answer does not matter: the choice goes on after it.
    std::function<QCoro::Task<std::optional<bool>>(ViewContext)> adGate;
    std::function<void(const ViewContext &, const MediaListModel &record)> record;
    // The title's stored history record, read after every library event sent before it (none without a library).
    std::function<QCoro::Task<std::optional<MediaListModel>>(ViewContext, qint64 mediaId)> stored;
    std::function<void(const QString &location, const QVariant &extra)> push;
    std::function<QDateTime()> now;

    static ServerSelectorHooks defaults();
    static const ServerSelectorHooks &current();
    // Tests: replace the hooks (unset members keep their defaults); resetForTesting() restores them.
    static void setForTesting(ServerSelectorHooks hooks);
    static void resetForTesting();
};

// The history record shared by both forms of the chooser.
struct TvServerSelectorDialog {
    // The item with progress 0.1, last watched now and the chosen season and episode (kept where absent), added
    // as LibraryProgressUpdated to the application-wide LibraryBloc.
    static MediaListModel _recordToHistory(const ViewContext &context, const MediaListModel &item,
                                           std::optional<qint64> season, std::optional<qint64> episode);
    // The item with the resume position to play from: the stored record's when that is of the same title, season
    // and episode (progress reports move it on, the cards keep the one of the last reload and catalogue items have
    // none); else the item's own, unless the item names another episode (then none). The episode is the chosen
    // one, else the item's.
    static MediaListModel withStoredResume(const MediaListModel &item, const std::optional<MediaListModel> &stored,
                                           std::optional<qint64> season, std::optional<qint64> episode);
};

// The source chooser's contract with its two views (ServerSelectorBottomSheet, TvServerSelectorDialog): the
// rows to offer, the web players following the application-wide StreamingServerBloc, and the choice sequences.
// Its opener (ServerSelectorHelper::open) makes it with the title, the episode and the layout, and hands it to the
// view it opens.
class ServerSelectorFace : public TitleTargetFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the chooser's opener")
    Q_PROPERTY(bool television READ television NOTIFY televisionChanged)
    Q_PROPERTY(bool showNative READ showNative NOTIFY flagsChanged)
    Q_PROPERTY(bool showServer READ showServer NOTIFY flagsChanged)
    Q_PROPERTY(bool webPlayersLoading READ webPlayersLoading NOTIFY webPlayersChanged)
    Q_PROPERTY(KeyedListModel *webPlayers READ webPlayers CONSTANT)

public:
    explicit ServerSelectorFace(QObject *parent = nullptr);
    ~ServerSelectorFace() override;

    // Reads the rows' feature flags and follows the web players, from the view's providers: once the view is set.
    void start();

    bool television() const { return m_television; }
    void setTelevision(bool television);
    bool showNative() const { return m_showNative; }
    bool showServer() const { return m_showServer; }
    bool webPlayersLoading() const { return m_loading; }
    KeyedListModel *webPlayers() { return &m_webPlayers; }

    // The choices: the first one counts, later ones (while the advertisement gate waits) do nothing.
    Q_INVOKABLE void chooseNative();
    Q_INVOKABLE void chooseServer();
    Q_INVOKABLE void chooseWebPlayer(int index);

signals:
    void televisionChanged();
    void flagsChanged();
    void webPlayersChanged();
    // The chooser must close now (a choice passed the advertisement gate).
    void closeRequested();

private:
    // `target` is where the choice goes for the item as it plays; rows that record the title in the history
    // resume it from its stored record first.
    QCoro::Task<void> choose(QString serverId, std::function<RouteTarget(const MediaListModel &)> target,
                             bool recordHistory);
    void follow(const std::shared_ptr<StreamingServerBloc> &bloc);
    ViewContext context() const { return ViewContext(m_view ? m_view.data() : const_cast<ServerSelectorFace *>(this)); }

    bool m_television = false;
    bool m_showNative = true;
    bool m_showServer = true;
    bool m_loading = false;
    bool m_chosen = false;
    QList<StreamingServer> m_players;
    KeyedListModel m_webPlayers;
    std::shared_ptr<StreamingServerBloc> m_bloc;
    Subscription m_subscription;
};
