#include "features/watchlist/presentation/watchlist_face.h"

#include "core/bloc/face_status.h"

#include "core/di/app_providers.h"

namespace {

QList<QByteArray> rowRoles() {
    return {"key", "id", "mediaType", "title", "overview", "posterUrl", "backdropUrl", "year", "rating", "typeLabel"};
}

}  // namespace

WatchlistFace::WatchlistFace(QObject *parent) : WatchlistFace(AppProviders::read<WatchlistBloc>(), false, parent) {}

WatchlistFace::WatchlistFace(std::shared_ptr<WatchlistBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent), m_items(rowRoles(), "key") {
    if (!bloc) return;
    m_bloc.emplace(this, std::move(bloc), [this](const WatchlistState &state) { refreshRows(state); }, closesBloc);
    refreshRows(m_bloc->state());
}

QVariantMap WatchlistFace::row(const MediaListModel &item) {
    return {
        {QStringLiteral("key"), QString::number(item.id())},
        {QStringLiteral("id"), item.id()},
        {QStringLiteral("mediaType"), item.mediaType()},
        {QStringLiteral("title"), item.title().value_or(QString())},
        {QStringLiteral("overview"), item.overview()},
        {QStringLiteral("posterUrl"), item.posterUrl().value_or(QString())},
        {QStringLiteral("backdropUrl"), item.backdropUrl().value_or(QString())},
        {QStringLiteral("year"), item.year()},
        {QStringLiteral("rating"), item.rating()},
        {QStringLiteral("typeLabel"), item.typeLabel()},
    };
}

void WatchlistFace::refreshRows(const WatchlistState &state) {
    const auto *loaded = std::get_if<WatchlistLoaded>(&state);
    if (!loaded) return;
    QList<QVariantMap> rows;
    rows.reserve(loaded->items.size());
    for (const MediaListModel &item : loaded->items) rows.append(row(item));
    m_items.setRows(rows);
}

QString WatchlistFace::status() const { return m_bloc ? FaceStatus::text(m_bloc->state().index()) : FaceStatus::text(0); }

QString WatchlistFace::errorMessage() const {
    return m_bloc ? FaceStatus::errorMessage<WatchlistError>(m_bloc->state()) : QString();
}

void WatchlistFace::load() {
    if (m_bloc) m_bloc->holder().add(WatchlistLoadRequested{});
}

void WatchlistFace::toggle(const MediaListModel &media) {
    if (m_bloc) m_bloc->holder().add(WatchlistToggleItem{media});
}

QVariant WatchlistFace::media(qint64 mediaId) const {
    if (!m_bloc) return {};
    const auto *loaded = std::get_if<WatchlistLoaded>(&m_bloc->state());
    if (!loaded) return {};
    for (const MediaListModel &item : loaded->items)
        if (item.id() == mediaId) return QVariant::fromValue(item);
    return {};
}
