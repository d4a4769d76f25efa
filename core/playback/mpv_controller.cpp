/*
 * Drives one libmpv player per MpvController. The constructor creates and configures a handle, and
 * public calls become asynchronous property sets and commands. libmpv's wakeup callback queues
 * drainEvents on the controller's thread, where events and observed property changes update cached
 * state and emit signals. Opening a stream or file may wait until a bound video item has attached,
 * and subtitles wait until the file has loaded. Buffering and playing are derived flags recomputed
 * from several events. MpvCore owns the handle and ends it on a detached thread, and MpvSettings
 * is a process-wide snapshot copied when a controller is built.
 */
#include "core/playback/mpv_controller.h"

#include "core/playback/mpv_api.h"
#include "core/playback/mpv_node.h"
#include "core/services/app_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTimer>
#include <QUrl>

#include <QCoroSignal>

#include <algorithm>
#include <clocale>
#include <iterator>
#include <thread>

Q_LOGGING_CATEGORY(lcMpv, "zentaphor.mpv")

namespace {

// Guards g_settings. current() and setCurrent() copy under this mutex, so a controller reads one
// consistent snapshot, and a later setCurrent does not change a controller already built.
std::mutex g_settingsMutex;
MpvSettings g_settings;

// The observed properties, one row each: the reply id is the row's index + 1.
struct MpvProperty {
    const char *name;
    mpv_format format;
};
// Ids count from 1 in the table's order. A new property needs both an id here and a row at the
// same position in kMpvProperties.
enum PropertyId : quint64 {
    kTimePos = 1, kDuration, kCacheTime, kPause, kPausedForCache, kTrackList, kAid, kSid, kSubText, kPlaylistFirst,
    kIdleActive, kEofReached,
};
// Each format fixes how handleProperty reads the data: DOUBLE as double, FLAG as int, STRING as a
// char pointer, NODE as mpv_node.
constexpr MpvProperty kMpvProperties[] = {
    {"time-pos", MPV_FORMAT_DOUBLE},         {"duration", MPV_FORMAT_DOUBLE},
    {"demuxer-cache-time", MPV_FORMAT_DOUBLE}, {"pause", MPV_FORMAT_FLAG},
    {"paused-for-cache", MPV_FORMAT_FLAG},   {"track-list", MPV_FORMAT_NODE},
    {"aid", MPV_FORMAT_STRING},              {"sid", MPV_FORMAT_STRING},
    {"sub-text", MPV_FORMAT_STRING},         {"playlist/0/filename", MPV_FORMAT_STRING},
    {"idle-active", MPV_FORMAT_FLAG},        {"eof-reached", MPV_FORMAT_FLAG},
};

// A file whose end comes this far before its duration did not play to its end.
constexpr double kEarlyEndSeconds = 1.5;

// Nested opens made by ffmpeg (HLS segments, keys): network protocols only, never local files.
constexpr const char *kLavfOptions =
    "seg_max_retry=5,strict=experimental,protocol_whitelist=[udp,rtp,tcp,tls,data,http,https,crypto]";

// Converts an mpv_node tree into nested QVariants, recursing through arrays and maps. Formats not
// listed, such as MPV_FORMAT_NONE, become an invalid QVariant.
QVariant fromNode(const mpv_node &node) {
    switch (node.format) {
    case MPV_FORMAT_STRING: return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG: return bool(node.u.flag);
    case MPV_FORMAT_INT64: return qint64(node.u.int64);
    case MPV_FORMAT_DOUBLE: return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i) list.append(fromNode(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), fromNode(node.u.list->values[i]));
        return map;
    }
    default: return {};
    }
}

// Parses a track id, e.g. "3" gives 3. Null or non-numeric text such as "no" gives 0, so 0 stands
// for no track.
int trackIdOf(const char *text) {
    bool ok = false;
    const int id = QByteArray(text ? text : "").toInt(&ok);
    return ok ? id : 0;
}

// Applied to header names and values and to subtitle titles and languages. A CR or LF would split
// a header line, and a NUL would cut the text where it is handed on as a C string.
bool hasLineBreak(const QString &text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// Turns milliseconds into a seconds string with three decimals, e.g. 90500 gives "90.500".
QByteArray seconds(qint64 ms) { return QByteArray::number(double(ms) / 1000.0, 'f', 3); }

}  // namespace

MpvSettings MpvSettings::current() {
    std::lock_guard lock(g_settingsMutex);
    return g_settings;
}

void MpvSettings::setCurrent(MpvSettings settings) {
    std::lock_guard lock(g_settingsMutex);
    g_settings = std::move(settings);
}

// Api and handle are copied into the thread because this object is gone once the destructor
// returns.
MpvCore::~MpvCore() {
    mpv_handle *handle = m_handle;
    const MpvApi *api = m_api;
    // libmpv may wait for a stalled network read before it ends; nobody waits for that.
    std::thread([api, handle] { api->terminateDestroy(handle); }).detach();
}

// Shares m_mutex with notifyVideoAttached, so once setOwner(nullptr) returns, no new notification
// can be queued to the old owner.
void MpvCore::setOwner(MpvController *owner) {
    std::lock_guard lock(m_mutex);
    m_owner = owner;
}

void MpvCore::notifyVideoAttached() {
    std::lock_guard lock(m_mutex);
    // The call is queued, so onVideoAttached runs on the owner's thread whichever thread calls
    // this.
    if (m_owner) QMetaObject::invokeMethod(m_owner, "onVideoAttached", Qt::QueuedConnection);
}

MpvController::MpvController(QObject *parent) : QObject(parent) {
    const MpvApi *api = MpvApi::get();
    // Each early return leaves m_core empty. The methods that reach libmpv check m_core first and
    // then do nothing, refuse, or for stop() report success.
    if (!api) {
        qCWarning(lcMpv) << "[MpvController] The media engine is not loaded";
        return;
    }
    std::setlocale(LC_NUMERIC, "C");  // libmpv refuses other numeric locales
    mpv_handle *handle = api->create();
    if (!handle) {
        qCWarning(lcMpv) << "[MpvController] libmpv could not create a player";
        return;
    }
    const MpvSettings settings = MpvSettings::current();
    QString cacheDir = settings.cacheDirectory;
    // An empty setting uses the app's cache path. If AppDirectory::cachePath throws, a folder
    // under the system temp directory is used instead.
    if (cacheDir.isEmpty()) {
        try {
            cacheDir = AppDirectory::cachePath() + QStringLiteral("/mpv");
        } catch (...) {
            cacheDir = QDir::tempPath() + QStringLiteral("/zentaphor-mpv");
        }
    }
    QDir().mkpath(cacheDir);
    // Video starts off ("vid no") and onVideoAttached later switches it to auto. "pause yes" means
    // nothing plays until play(), and "idle yes" keeps the player alive with no file, which stop()
    // waits for. 33554432 bytes is 32 MiB of demuxer buffer ahead and behind.
    const QList<QPair<QByteArray, QByteArray>> options = {
        {"title", "Zentaphor MovieBox"},
        {"config", "no"},
        {"load-scripts", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"osd-level", "0"},  // the engine's own messages never draw into the frame
        {"ytdl", "no"},
        {"tls-verify", "yes"},
        {"load-unsafe-playlists", "no"},
        {"demuxer-max-bytes", "33554432"},
        {"demuxer-max-back-bytes", "33554432"},
        {"demuxer-lavf-o", kLavfOptions},
        {"vo", "libmpv"},
        {"vid", "no"},
        {"hwdec", "no"},
        {"idle", "yes"},
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"network-timeout", "5"},
        {"cache", "yes"},
        {"cache-on-disk", "yes"},
        {"cache-dir", cacheDir.toUtf8()},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        {"audio-display", "no"},
        {"dither", "no"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"correct-downscaling", "no"},
        {"linear-downscaling", "no"},
        {"sigmoid-upscaling", "no"},
        {"hdr-compute-peak", "no"},
        {"subs-with-matching-audio", "yes"},
        // The engine draws no subtitles: the view draws sub-text itself.
        {"sub-ass", "no"},
        {"sub-visibility", "no"},
        {"secondary-sub-visibility", "no"},
    };
    // A refused option is only logged; the player is still initialised with the rest.
    const auto set = [&](const QByteArray &name, const QByteArray &value) {
        const int rc = api->setOptionString(handle, name.constData(), value.constData());
        if (rc < 0) qCWarning(lcMpv).noquote() << "[MpvController] option" << name << "refused:" << api->errorString(rc);
    };
    // Options are set in this order: built-in list, CA file, audio output, then extraOptions. A
    // later setting of the same name, such as an "ao" in extraOptions, therefore replaces an
    // earlier one.
    for (const auto &[name, value] : options) set(name, value);
    if (!settings.extraCaFile.isEmpty()) set("tls-ca-file", settings.extraCaFile.toUtf8());
    // Without a chosen output the engine tries the system's sound servers and devices, but never SDL's: SDL's
    // audio state is one per process, and two engines starting or ending it at once (a player opened while another
    // is still there, on a machine with no sound server) corrupt it, which stalls or crashes the engine.
    set("ao", settings.audioOutput.isEmpty() ? QByteArray("pipewire,pulse,alsa,jack") : settings.audioOutput.toUtf8());
    for (const auto &[name, value] : settings.extraOptions) set(name, value);

    // A failure here comes before any MpvCore exists, so the handle is destroyed directly.
    if (api->initialize(handle) < 0) {
        qCWarning(lcMpv) << "[MpvController] libmpv could not be initialised";
        api->terminateDestroy(handle);
        return;
    }
    // From here the handle belongs to the shared MpvCore, which ends it when its last owner
    // releases it.
    m_core = std::make_shared<MpvCore>(api, handle);
    m_core->setOwner(this);
    // Only messages of error level or worse are delivered as log events.
    api->requestLogMessages(handle, "error");
    // Reply id i + 1 makes each row arrive in handleProperty under its PropertyId.
    for (quint64 i = 0; i < std::size(kMpvProperties); ++i)
        api->observeProperty(handle, i + 1, kMpvProperties[i].name, kMpvProperties[i].format);
    // libmpv may call the wakeup function on any of its threads and forbids calling back into
    // libmpv there. The function therefore only queues drainEvents onto this object's thread.
    api->setWakeupCallback(
        handle, [](void *self) { QMetaObject::invokeMethod(static_cast<QObject *>(self), "drainEvents", Qt::QueuedConnection); },
        this);
}

// The order matters. The wakeup callback is cleared first so no new drainEvents is queued, and the
// owner is cleared so notifyVideoAttached stops. Then a stop is sent with reply id 0; the handle
// itself ends later in ~MpvCore.
MpvController::~MpvController() {
    if (!m_core) return;
    const MpvApi *api = m_core->api();
    // After this returns libmpv calls nothing of ours; queued calls die with this object.
    api->setWakeupCallback(m_core->handle(), nullptr, nullptr);
    m_core->setOwner(nullptr);
    MpvNodeTree tree;
    mpv_node command = tree.map({{"name", tree.string("stop")}});
    api->commandNodeAsync(m_core->handle(), 0, &command);
}

bool MpvController::isAllowedStreamUrl(const QString &url) {
    for (const QChar c : url)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

// Header values are turned to text with QVariant::toString and passed on in the map's key order.
bool MpvController::openStream(const QString &url, const QVariantMap &headers, qint64 startMs) {
    QList<QPair<QString, QString>> list;
    for (auto it = headers.begin(); it != headers.end(); ++it) list.append({it.key(), it.value().toString()});
    return openStream(url, list, startMs);
}

// A negative start is raised to 0, and queued subtitles are dropped because they belonged to the
// earlier stream. While an item is bound but not yet attached, the open is held, and a later open
// replaces it. A true result only means the open was accepted.
bool MpvController::openStream(const QString &url, const QList<QPair<QString, QString>> &headers, qint64 startMs) {
    if (!m_core || !isAllowedStreamUrl(url)) {
        qCWarning(lcMpv) << "[MpvController] Refusing to open an address that is not http(s)";
        return false;
    }
    PendingOpen open{url, headers, std::max<qint64>(0, startMs), false};
    m_pendingSubtitles.clear();  // subtitles added from now on belong to this stream
    if (m_boundItems > 0 && !m_attached) {
        m_pendingOpen = open;  // the video item has not drawn yet
        return true;
    }
    load(open);
    return true;
}

// Only an existing absolute path to a regular file passes. It is opened by its canonical path,
// with symlinks resolved, and with no headers.
bool MpvController::openLocalFile(const QString &path, qint64 startMs) {
    const QFileInfo info(path);
    if (!m_core || path.isEmpty() || !info.isAbsolute() || !info.exists() || !info.isFile()) {
        qCWarning(lcMpv) << "[MpvController] Refusing to open something that is not an existing file";
        return false;
    }
    PendingOpen open{info.canonicalFilePath(), {}, std::max<qint64>(0, startMs), true};
    m_pendingSubtitles.clear();
    if (m_boundItems > 0 && !m_attached) {
        m_pendingOpen = open;
        return true;
    }
    load(open);
    return true;
}

// Sets the header list and user agent, then sends loadfile with replace, so the new target takes
// the place of whatever was loaded.
void MpvController::load(const PendingOpen &open) {
    const MpvApi *api = m_core->api();
    mpv_handle *h = m_core->handle();
    MpvNodeTree tree;
    std::vector<mpv_node> fields;
    QByteArray userAgent = "libmpv";
    for (const auto &[name, value] : open.headers) {
        if (name.trimmed().isEmpty() || name.contains(QLatin1Char(':')) || hasLineBreak(name) || hasLineBreak(value))
            continue;
        if (name.trimmed().compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0) {
            userAgent = value.toUtf8();
            continue;
        }
        fields.push_back(tree.string(name.trimmed().toUtf8() + ": " + value.toUtf8()));
    }
    // The list is set even when it is empty, so headers of the previous stream do not carry over.
    // The agent likewise falls back to "libmpv".
    mpv_node headerList = tree.array(std::move(fields));
    api->setPropertyAsync(h, nextReplyId(), "http-header-fields", MPV_FORMAT_NODE, &headerList);
    const char *agent = userAgent.constData();
    api->setPropertyAsync(h, nextReplyId(), "user-agent", MPV_FORMAT_STRING, &agent);

    // A local path is sent as raw UTF-8; an address is sent percent-encoded by QUrl.
    const QByteArray target = open.local ? open.target.toUtf8() : QUrl(open.target).toEncoded();
    std::vector<std::pair<QByteArray, mpv_node>> loadOptions;
    // The start option is added only when positive, e.g. 90500 ms becomes start=90.500; a start of
    // 0 sends no start option.
    if (open.startMs > 0) loadOptions.push_back({"start", tree.string(seconds(open.startMs))});
    mpv_node command = tree.map({{"name", tree.string("loadfile")},
                                 {"url", tree.string(target)},
                                 {"flags", tree.string("replace")},
                                 {"options", tree.map(loadOptions)}});
    // m_currentTarget lets stop() tell whether anything was loaded. Setting m_fileLoaded to false
    // makes addSubtitle queue until FILE_LOADED.
    m_currentTarget = QString::fromUtf8(target);
    m_fileLoaded = false;
    // The file left is not playing from now on, though its last events may still be on their way.
    m_restartSeen = false;
    updatePlaying();
    // m_starting keeps buffering true until PLAYBACK_RESTART arrives or the file fails or ends.
    m_starting = true;
    updateBuffering();
    ++m_loadsSent;
    qCDebug(lcMpv) << "[MpvController] loading a stream";
    api->commandNodeAsync(h, nextReplyId(), &command);
}

// Refused when there is no player, the address is not http(s), or the title or language holds a
// line break. Before FILE_LOADED the subtitle is queued, and the next open drops that queue.
bool MpvController::addSubtitle(const QString &url, const QString &title, const QString &language) {
    if (!m_core || !isAllowedStreamUrl(url) || hasLineBreak(title) || hasLineBreak(language)) return false;
    const PendingSubtitle subtitle{url, title, language};
    if (m_fileLoaded)
        sendSubtitle(subtitle);
    else
        m_pendingSubtitles.append(subtitle);
    return true;
}

// The "select" flag makes the added track the current subtitle. Title and lang are sent only when
// they are not empty.
void MpvController::sendSubtitle(const PendingSubtitle &subtitle) {
    MpvNodeTree tree;
    std::vector<std::pair<QByteArray, mpv_node>> args{{"name", tree.string("sub-add")},
                                                      {"url", tree.string(QUrl(subtitle.url).toEncoded())},
                                                      {"flags", tree.string("select")}};
    if (!subtitle.title.isEmpty()) args.push_back({"title", tree.string(subtitle.title.toUtf8())});
    if (!subtitle.language.isEmpty()) args.push_back({"lang", tree.string(subtitle.language.toUtf8())});
    mpv_node command = tree.map(args);
    m_core->api()->commandNodeAsync(m_core->handle(), nextReplyId(), &command);
}

// Only asks for the change; m_paused follows when the observed pause property reports it.
void MpvController::play() {
    if (!m_core) return;
    int flag = 0;
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvController::pause() {
    if (!m_core) return;
    int flag = 1;
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "pause", MPV_FORMAT_FLAG, &flag);
}

// Negative targets become 0, and absolute+exact seeks to that time rather than to a nearby
// keyframe.
void MpvController::seek(double secondsTo) {
    if (!m_core) return;
    MpvNodeTree tree;
    mpv_node command = tree.map({{"name", tree.string("seek")},
                                 {"target", tree.number(std::max(0.0, secondsTo))},
                                 {"flags", tree.string("absolute+exact")}});
    m_core->api()->commandNodeAsync(m_core->handle(), nextReplyId(), &command);
}

void MpvController::setSpeed(double rate) {
    if (!m_core || rate <= 0) return;
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "speed", MPV_FORMAT_DOUBLE, &rate);
}

void MpvController::setVolume(double volume) {
    if (!m_core) return;
    // For example, 130 is sent as 100 and -5 as 0.
    double v = std::clamp(volume, 0.0, 100.0);
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "volume", MPV_FORMAT_DOUBLE, &v);
}

void MpvController::setAudioTrack(int id) {
    if (!m_core) return;
    int64_t v = id;
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "aid", MPV_FORMAT_INT64, &v);
}

void MpvController::setVideoTrack(int id) {
    if (!m_core) return;
    int64_t v = id;
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "vid", MPV_FORMAT_INT64, &v);
}

void MpvController::setSubtitleTrack(int id) {
    if (!m_core) return;
    // An id of 0 or below turns subtitles off by setting sid to the string "no" instead of a
    // number.
    if (id <= 0) {
        const char *off = "no";
        m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "sid", MPV_FORMAT_STRING, &off);
        return;
    }
    int64_t v = id;
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "sid", MPV_FORMAT_INT64, &v);
}

void MpvController::setAspectRatio(double ratio) {
    if (!m_core) return;
    // A positive ratio goes as text with six decimals, e.g. 16/9 as "1.777778". A ratio of 0 or
    // less sends "no", which drops the override.
    const QByteArray value = ratio > 0 ? QByteArray::number(ratio, 'f', 6) : QByteArray("no");
    const char *text = value.constData();
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "video-aspect-override", MPV_FORMAT_STRING, &text);
}

// Drops any held open and queued subtitles, clears the start wait and sends stop. If the player
// was already idle with nothing loaded, it answers true at once. Otherwise it waits for
// idleChanged up to timeout. It answers true only if the controller still exists, the signal came
// and the player is idle; a timeout gives false.
QCoro::Task<bool> MpvController::stop(std::chrono::milliseconds timeout) {
    if (!m_core) co_return true;
    m_pendingOpen.reset();
    m_pendingSubtitles.clear();
    m_starting = false;
    updateBuffering();
    // The controller may be deleted while the coroutine waits, so the QPointer is checked before
    // m_idle is read.
    QPointer<MpvController> self(this);
    MpvNodeTree tree;
    mpv_node command = tree.map({{"name", tree.string("stop")}});
    m_core->api()->commandNodeAsync(m_core->handle(), nextReplyId(), &command);
    if (m_idle && m_currentTarget.isEmpty()) co_return true;
    m_currentTarget.clear();
    const auto stopped = co_await qCoro(this, &MpvController::idleChanged, timeout);
    co_return self && stopped.has_value() && m_idle;
}

void MpvController::bindItem() { ++m_boundItems; }

// The count never goes below zero. When the last item goes, video is switched off and m_attached
// is cleared. The next open after a new bind therefore waits for onVideoAttached again.
void MpvController::unbindItem() {
    if (m_boundItems > 0) --m_boundItems;
    if (m_boundItems == 0 && m_attached) {
        m_attached = false;
        if (m_core) {
            const char *no = "no";
            m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "vid", MPV_FORMAT_STRING, &no);
        }
    }
}

// Ignored while no item is bound. Each call sets vid to auto and starts any held open.
// videoAttached is emitted only on the first attach after the last unbind.
void MpvController::onVideoAttached() {
    if (!m_core || m_boundItems == 0) return;
    const bool first = !m_attached;
    m_attached = true;
    qCDebug(lcMpv) << "[MpvController] video attached; stream waiting:" << m_pendingOpen.has_value();
    const char *autoVid = "auto";
    m_core->api()->setPropertyAsync(m_core->handle(), nextReplyId(), "vid", MPV_FORMAT_STRING, &autoVid);
    if (m_pendingOpen) {
        const PendingOpen open = *m_pendingOpen;
        m_pendingOpen.reset();
        load(open);
    }
    if (first) emit videoAttached();
}

// Reads events with a zero timeout until MPV_EVENT_NONE, so one wakeup empties the whole queue.
// The QPointer ends the loop if a slot reached from handleEvent deletes the controller.
void MpvController::drainEvents() {
    if (!m_core) return;
    const MpvApi *api = m_core->api();
    QPointer<MpvController> self(this);
    while (self) {
        mpv_event *event = api->waitEvent(m_core->handle(), 0);
        if (!event || event->event_id == MPV_EVENT_NONE) break;
        handleEvent(*event);
    }
}

void MpvController::handleEvent(const mpv_event &event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *p = static_cast<const mpv_event_property *>(event.data);
        handleProperty(event.reply_userdata, p->data, p->format);
        break;
    }
    case MPV_EVENT_START_FILE:
        m_fileLoaded = false;
        m_restartSeen = false;
        updatePlaying();
        break;
    case MPV_EVENT_FILE_LOADED: {
        m_fileLoaded = true;
        // The queue is copied and emptied before any subtitle is sent, and fileLoaded is emitted
        // after all of them are sent.
        const QList<PendingSubtitle> subtitles = m_pendingSubtitles;
        m_pendingSubtitles.clear();
        for (const PendingSubtitle &s : subtitles) sendSubtitle(s);
        emit fileLoaded();
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        m_restartSeen = true;
        m_starting = false;
        updateBuffering();
        updatePlaying();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        m_fileLoaded = false;
        m_restartSeen = false;
        updatePlaying();
        // A file that failed or ended shows no first frame any more; one stopped for the next load (or by
        // stop(), which says so itself) leaves the next load's wait as it is.
        if (end->reason == MPV_END_FILE_REASON_ERROR || end->reason == MPV_END_FILE_REASON_EOF) {
            m_starting = false;
            updateBuffering();
        }
        // Other end reasons, such as a stop or a replacing load, emit nothing.
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            const QString message = QString::fromUtf8(m_core->api()->errorString(end->error));
            qCWarning(lcMpv).noquote() << "[MpvController] Playback failed:" << message;
            emit errorOccurred(message);
        } else if (end->reason == MPV_END_FILE_REASON_EOF) {
            emit endReached();
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *log = static_cast<const mpv_event_log_message *>(event.data);
        const QString line = QStringLiteral("[%1] %2").arg(QString::fromUtf8(log->prefix),
                                                           QString::fromUtf8(log->text).trimmed());
        // Lower levels are more severe, so error and fatal messages become warnings.
        if (log->log_level <= MPV_LOG_LEVEL_ERROR)
            qCWarning(lcMpv).noquote() << line;
        else
            qCDebug(lcMpv).noquote() << line;
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
        // Failures of asynchronous requests are only logged at debug level, by reply id; nothing
        // else reacts to them.
        if (event.error < 0)
            qCDebug(lcMpv).noquote() << "[MpvController] request" << event.reply_userdata
                                     << "failed:" << m_core->api()->errorString(event.error);
        break;
    default: break;
    }
}

void MpvController::handleProperty(quint64 id, const void *data, int format) {
    // With no value, number() gives 0, flag() gives false and text() gives null. Otherwise the
    // data is read in the format its row in kMpvProperties asked for.
    const bool none = format == MPV_FORMAT_NONE || !data;
    const auto number = [&] { return none ? 0.0 : *static_cast<const double *>(data); };
    const auto flag = [&] { return !none && *static_cast<const int *>(data) != 0; };
    const auto text = [&]() -> const char * { return none ? nullptr : *static_cast<char *const *>(data); };
    switch (id) {
    case kTimePos:
        // A missing time-pos clears m_hasPosition and reports the position as 0.
        m_hasPosition = !none;
        if (m_position != number()) {
            m_position = number();
            emit positionChanged();
        }
        break;
    case kDuration:
        if (m_duration != number()) {
            m_duration = number();
            emit durationChanged();
        }
        break;
    case kCacheTime:
        if (m_buffer != number()) {
            m_buffer = number();
            emit bufferChanged();
        }
        break;
    case kPause:
        if (m_paused != flag()) {
            m_paused = flag();
            emit pausedChanged();
            updatePlaying();
        }
        break;
    case kPausedForCache:
        if (m_pausedForCache != flag()) {
            m_pausedForCache = flag();
            updateBuffering();
            updatePlaying();
        }
        break;
    case kTrackList: {
        QVariantList audio, subs, videoTracks;
        int video = 0;
        if (!none) {
            // Tracks are sorted into audio, subtitle and video lists by their type field, and
            // tracks of other types are left out. tracksChanged fires on every update.
            for (const QVariant &t : fromNode(*static_cast<const mpv_node *>(data)).toList()) {
                const QVariantMap track = t.toMap();
                const QString type = track.value(QStringLiteral("type")).toString();
                if (type == QLatin1String("audio")) audio.append(track);
                else if (type == QLatin1String("sub")) subs.append(track);
                else if (type == QLatin1String("video")) {
                    ++video;
                    videoTracks.append(track);
                }
            }
        }
        m_audioTracks = audio;
        m_subtitleTracks = subs;
        m_videoTrackCount = video;
        m_videoTracks = videoTracks;
        emit tracksChanged();
        break;
    }
    case kAid:
        // The id property arrives as text; "no" or any non-number gives 0.
        if (const int v = trackIdOf(text()); v != m_audioTrackId) {
            m_audioTrackId = v;
            emit audioTrackIdChanged();
        }
        break;
    case kSid:
        if (const int v = trackIdOf(text()); v != m_subtitleTrackId) {
            m_subtitleTrackId = v;
            emit subtitleTrackIdChanged();
        }
        break;
    case kSubText: {
        // A null text gives an empty string, so a cleared subtitle emits one change to empty.
        const QString v = QString::fromUtf8(text());
        if (v != m_subText) {
            m_subText = v;
            emit subTextChanged();
        }
        break;
    }
    case kPlaylistFirst: {
        const QString v = QString::fromUtf8(text());
        if (v != m_firstPlaylistEntry) {
            m_firstPlaylistEntry = v;
            emit firstPlaylistEntryChanged();
        }
        break;
    }
    case kIdleActive:
        if (m_idle != flag()) {
            m_idle = flag();
            emit idleChanged();
        }
        break;
    case kEofReached: {
        const bool reached = flag();
        // Only the step to true counts, and only while a file is loaded with a known duration. For
        // example, with a duration of 120 s, ending at 100 s is before 118.5 s and raises
        // streamBroke, while ending at 119 s does not.
        const bool early = reached && !m_eofReached && m_fileLoaded && m_duration > 0 &&
                           m_position < m_duration - kEarlyEndSeconds;
        m_eofReached = reached;
        if (early) {
            qCWarning(lcMpv).noquote() << "[MpvController] The stream ended at" << m_position << "s of" << m_duration;
            emit streamBroke();
        }
        break;
    }
    default: break;
    }
}

void MpvController::updateBuffering() {
    // Buffering is true while the player waits for its cache or for the first frame of a new load;
    // the signal fires only on a change.
    const bool now = m_pausedForCache || m_starting;
    if (now != m_buffering) {
        m_buffering = now;
        emit bufferingChanged();
    }
}

void MpvController::updatePlaying() {
    // Playing needs a PLAYBACK_RESTART since the last load, and neither a user pause nor a cache
    // pause.
    const bool now = m_restartSeen && !m_paused && !m_pausedForCache;
    if (now != m_playing) {
        m_playing = now;
        emit playingChanged();
    }
}
