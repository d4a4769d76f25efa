/*
 * Bridges the application-wide downloads holder to QML. Each holder state becomes two keyed row
 * lists: running downloads in start order, and finished items in the holder's order. QML calls
 * become holder events, after loosely typed QVariant maps and numbers are converted into optional
 * numbers and texts. Source lookups are asynchronous: each call gets a rising request number, and
 * the answer arrives later through availableSourcesFetched carrying that number. With no holder,
 * queries give empty or default values and commands do nothing.
 */
#include "features/downloads/presentation/downloads_face.h"

#include "core/bloc/face_status.h"
#include "core/di/app_providers.h"
#include "core/router/routes.h"

#include <QCoroTask>

#include <cmath>

namespace {

// The roles of the running rows; each name must match a key that runningRow fills, and "key" is
// the role the model identifies rows by.
QList<QByteArray> runningRoles() {
    return {"key", "id", "title", "posterUrl", "mediaType", "quality", "progress", "percentText", "seasonNumber",
            "episodeNumber"};
}

// The roles of the finished rows; each must match a key that itemRow fills.
QList<QByteArray> itemRoles() {
    return {"key", "id", "title", "posterUrl", "filePath", "mediaType", "typeLabel", "quality", "fileSize",
            "seasonNumber", "episodeNumber"};
}

// Invalid or null gives none. A value that does not read as an integer is tried as a double and
// truncated toward zero, so 3.7 gives 3, while NaN, infinity or unreadable text gives none.
std::optional<qint64> optionalNumber(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok) {
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d)) return std::nullopt;
        return qint64(d);
    }
    return n;
}

// Empty text counts as absent, so an empty posterUrl from QML is stored as none rather than "".
std::optional<QString> optionalText(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

QVariantList toList(const QList<MovieBoxSource> &sources) {
    QVariantList out;
    for (const MovieBoxSource &s : sources) out.append(DownloadsFace::sourceMap(s));
    return out;
}

// The QPointer turns null if the face is destroyed while the lookup is awaited, so the answer is
// then dropped instead of being emitted on a deleted object.
QCoro::Task<void> answerSources(QPointer<DownloadsFace> face, int request, QCoro::Task<QList<MovieBoxSource>> task) {
    const QList<MovieBoxSource> sources = co_await std::move(task);
    if (face) Q_EMIT face->availableSourcesFetched(request, toList(sources));
}

}  // namespace

// The QML constructor reads the shared holder from AppProviders and passes closesBloc as false, so
// this face never closes it.
DownloadsFace::DownloadsFace(QObject *parent) : DownloadsFace(AppProviders::read<DownloadsBloc>(), false, parent) {}

DownloadsFace::DownloadsFace(std::shared_ptr<DownloadsBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), m_running(runningRoles(), "key"), m_items(itemRoles(), "key") {
    // Without a holder m_bloc stays empty; every method below checks it first.
    if (!bloc) return;
    // The binding refreshes the rows on each new holder state; the explicit refresh after it fills
    // them from the state the holder already has.
    m_bloc.emplace(this, std::move(bloc), [this](const DownloadsState &state) { refreshRows(state); }, closesBloc);
    refreshRows(m_bloc->state());
}

QString DownloadsFace::percentText(double progress) {
    return QString::number(std::lround(progress * 100)) + QLatin1Char('%');
}

// An absent season or episode becomes -1, so QML always receives a number for those roles.
QVariantMap DownloadsFace::runningRow(const QString &key, const ActiveDownload &d) {
    return {
        {QStringLiteral("key"), key},
        {QStringLiteral("id"), d.id},
        {QStringLiteral("title"), d.title},
        {QStringLiteral("posterUrl"), d.posterUrl.value_or(QString())},
        {QStringLiteral("mediaType"), d.mediaType},
        {QStringLiteral("quality"), d.quality},
        {QStringLiteral("progress"), d.progress},
        {QStringLiteral("percentText"), percentText(d.progress)},
        {QStringLiteral("seasonNumber"), d.seasonNumber.value_or(-1)},
        {QStringLiteral("episodeNumber"), d.episodeNumber.value_or(-1)},
    };
}

// The key is built by the same downloadKey as running keys, so a finished row and its running
// download share a key; only mediaType "tv" is labelled "Series", anything else "Movie".
QVariantMap DownloadsFace::itemRow(const DownloadModel &item) {
    return {
        {QStringLiteral("key"), ::downloadKey(item.id, item.quality, item.seasonNumber, item.episodeNumber)},
        {QStringLiteral("id"), item.id},
        {QStringLiteral("title"), item.title},
        {QStringLiteral("posterUrl"), item.posterUrl.value_or(QString())},
        {QStringLiteral("filePath"), item.filePath},
        {QStringLiteral("mediaType"), item.mediaType},
        {QStringLiteral("typeLabel"), item.mediaType == QLatin1String("tv") ? QStringLiteral("Series") : QStringLiteral("Movie")},
        {QStringLiteral("quality"), item.quality},
        {QStringLiteral("fileSize"), item.fileSize},
        {QStringLiteral("seasonNumber"), item.seasonNumber.value_or(-1)},
        {QStringLiteral("episodeNumber"), item.episodeNumber.value_or(-1)},
    };
}

QVariantMap DownloadsFace::sourceMap(const MovieBoxSource &s) {
    return {{QStringLiteral("url"), s.url},
            {QStringLiteral("quality"), s.quality},
            {QStringLiteral("format"), s.format},
            {QStringLiteral("provider"), s.provider},
            {QStringLiteral("label"), s.label()}};
}

// Only a loaded state replaces the rows; initial and error states leave the previous rows as they
// are. Both models receive full row lists each time and match rows by key.
void DownloadsFace::refreshRows(const DownloadsState &state) {
    const auto *loaded = std::get_if<DownloadsLoaded>(&state);
    if (!loaded) return;
    QList<QVariantMap> running;
    for (const auto &[key, download] : loaded->activeDownloads.entries()) running.append(runningRow(key, download));
    m_running.setRows(running);
    QList<QVariantMap> items;
    for (const DownloadModel &item : loaded->items) items.append(itemRow(item));
    m_items.setRows(items);
}

// The downloads holder has no loading state: initial, loaded, error.
LoadStatus::Status DownloadsFace::status() const {
    // With no holder or an unexpected state, the status is initial.
    if (!m_bloc) return LoadStatus::Initial;
    if (std::holds_alternative<DownloadsLoaded>(m_bloc->state())) return LoadStatus::Loaded;
    if (std::holds_alternative<DownloadsError>(m_bloc->state())) return LoadStatus::Error;
    return LoadStatus::Initial;
}

QString DownloadsFace::errorMessage() const {
    if (!m_bloc) return {};
    const auto *error = std::get_if<DownloadsError>(&m_bloc->state());
    return error ? error->message : QString();
}

// "0 MB" is also shown while the state is initial or error.
QString DownloadsFace::storageUsed() const {
    if (!m_bloc) return QStringLiteral("0 MB");
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_bloc->state());
    return loaded ? loaded->storageUsed : QStringLiteral("0 MB");
}

void DownloadsFace::load() {
    if (m_bloc) m_bloc->holder().add(DownloadsLoadRequested{});
}

// A missing id becomes 0 and missing texts become empty strings; only posterUrl, season and
// episode may stay absent.
void DownloadsFace::requestDownload(const QVariantMap &request) {
    if (!m_bloc) return;
    DownloadMovieRequested event;
    event.id = optionalNumber(request.value(QStringLiteral("id"))).value_or(0);
    event.title = request.value(QStringLiteral("title")).toString();
    event.posterUrl = optionalText(request.value(QStringLiteral("posterUrl")));
    event.mediaType = request.value(QStringLiteral("mediaType")).toString();
    event.url = request.value(QStringLiteral("url")).toString();
    event.quality = request.value(QStringLiteral("quality")).toString();
    event.seasonNumber = optionalNumber(request.value(QStringLiteral("seasonNumber")));
    event.episodeNumber = optionalNumber(request.value(QStringLiteral("episodeNumber")));
    m_bloc->holder().add(std::move(event));
}

void DownloadsFace::cancel(const QString &key) {
    if (m_bloc) m_bloc->holder().add(DownloadCancelled{key});
}

// A linear search that recomputes each finished item's key; the pointer points into the holder's
// current state.
const DownloadModel *DownloadsFace::item(const QString &key) const {
    if (!m_bloc) return nullptr;
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_bloc->state());
    if (!loaded) return nullptr;
    for (const DownloadModel &item : loaded->items)
        if (::downloadKey(item.id, item.quality, item.seasonNumber, item.episodeNumber) == key) return &item;
    return nullptr;
}

// The event carries the item's own fields, including its file path; nothing is sent for a key that
// is not among the finished items.
void DownloadsFace::deleteItem(const QString &key) {
    const DownloadModel *found = item(key);
    if (!found) return;
    m_bloc->holder().add(
        DownloadItemDeleted{found->id, found->filePath, found->quality, found->seasonNumber, found->episodeNumber});
}

int DownloadsFace::fetchAvailableSources(qint64 id, const QString &mediaType, const QVariant &seasonNumber,
                                         const QVariant &episodeNumber) {
    // The number rises before the holder check, so every call gets a distinct request number, even
    // without a holder.
    const int request = ++m_lastRequest;
    if (!m_bloc) {
        // The empty answer is queued so that it arrives after the caller has received the request
        // number.
        QMetaObject::invokeMethod(
            this, [this, request] { Q_EMIT availableSourcesFetched(request, {}); }, Qt::QueuedConnection);
        return request;
    }
    answerSources(QPointer<DownloadsFace>(this), request,
                  m_bloc->holder().fetchAvailableSources(id, mediaType, optionalNumber(seasonNumber),
                                                         optionalNumber(episodeNumber)));
    return request;
}

QString DownloadsFace::downloadKey(qint64 id, const QString &quality, const QVariant &seasonNumber,
                                   const QVariant &episodeNumber) {
    // Season and episode are converted as in requestDownload, so the keys match those of the
    // holder's events.
    return ::downloadKey(id, quality, optionalNumber(seasonNumber), optionalNumber(episodeNumber));
}

bool DownloadsFace::isDownloading(const QString &key) const {
    if (!m_bloc) return false;
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_bloc->state());
    return loaded && loaded->activeDownloads.contains(key);
}

bool DownloadsFace::isTitleDownloading(qint64 id) const { return !runningDownloadsOf(id).isEmpty(); }

QVariantMap DownloadsFace::runningDownload(const QString &key) const {
    if (!m_bloc) return {};
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_bloc->state());
    const ActiveDownload *d = loaded ? loaded->activeDownloads.find(key) : nullptr;
    return d ? runningRow(key, *d) : QVariantMap();
}

QVariantList DownloadsFace::runningDownloadsOf(qint64 id) const {
    QVariantList out;
    if (!m_bloc) return out;
    const auto *loaded = std::get_if<DownloadsLoaded>(&m_bloc->state());
    if (!loaded) return out;
    // Example: id 42 gives the prefix "42_", so keys of title 4 or 420 do not match.
    const QString prefix = QString::number(id) + QLatin1Char('_');
    for (const auto &[key, download] : loaded->activeDownloads.entries())
        if (key.startsWith(prefix)) out.append(runningRow(key, download));
    return out;
}

// Only finished items yield parameters; a key that is only running gives none.
std::optional<PlayerParams> DownloadsFace::playerParams(const QString &key) const {
    const DownloadModel *found = item(key);
    if (!found) return std::nullopt;
    return PlayerParams::forDownload(found->id, found->mediaType, found->title, found->quality, found->filePath,
                                     found->seasonNumber, found->episodeNumber);
}

void DownloadsFace::play(const QString &key) const {
    if (const std::optional<PlayerParams> params = playerParams(key)) Routes::openPlayer(*params);
}
