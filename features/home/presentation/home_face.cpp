/*
 * Mirrors HomeBloc states into list models for QML: four catalogue rows, a hero strip, continue
 * watching and the genre chips. refreshRows runs on every state; it always redraws the chips but
 * replaces row contents only for a loaded state. QML calls become bloc events, and single items
 * are read back by row name from the current loaded state. Watchlist toggles go to the app's
 * WatchlistBloc, and checks go to a WatchlistRepository made on first use.
 */
#include "features/home/presentation/home_face.h"

#include "core/bloc/face_status.h"

#include "core/constants/genre_item.h"
#include "core/di/app_providers.h"
#include "core/models/media_row.h"
#include "features/home/presentation/home_view_rules.h"
#include "features/library/presentation/library_bloc.h"
#include "features/watchlist/data/watchlist_repository.h"
#include "features/watchlist/presentation/watchlist_bloc.h"

#include <QPointer>

#include <QVariantMap>

namespace {

// Each row has the media_row roles plus the model itself under "item"; hero rows add two text
// roles.
QList<QByteArray> rowRoles() { return media_row::roles() << "item"; }
QList<QByteArray> heroRoles() { return rowRoles() << "typeLine" << "heading"; }

QList<QVariantMap> rowsOf(const QList<MediaListModel> &items, QVariantMap (*rowOf)(const MediaListModel &)) {
    QList<QVariantMap> rows;
    rows.reserve(items.size());
    for (const MediaListModel &item : items) rows.append(rowOf(item));
    return rows;
}
QList<QVariantMap> rowsOf(const QList<MediaListModel> &items) { return rowsOf(items, &HomeFace::rowOf); }

// nullopt becomes an invalid QVariant, which refreshGenres reads as the chip without an id.
QVariant optionalNumber(const std::optional<qint64> &n) { return n ? QVariant(*n) : QVariant(); }

// The row holds a pointer to one of the face's own models, so those models must live as long as
// m_rows.
QVariantMap catalogueRow(const char *key, const char *title, KeyedListModel *items) {
    return {{QStringLiteral("key"), QString::fromLatin1(key)},
            {QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("items"), QVariant::fromValue(items)}};
}

}  // namespace

// Without a HomeBloc from AppProviders, the delegated constructor returns early and load, refresh
// and the other calls do nothing.
HomeFace::HomeFace(QObject *parent) : HomeFace(AppProviders::read<HomeBloc>(), false, parent) {
    if (auto library = AppProviders::read<LibraryBloc>())
        m_library = library->listen([this](const LibraryState &) {
            // Every library state refreshes continue watching, whatever layout shows the home.
            updateContinueWatching();
            Q_EMIT libraryStateChanged();
        });
}

HomeFace::HomeFace(std::shared_ptr<HomeBloc> bloc, bool closesBloc, QObject *parent)
    : StateFace(parent),
      m_trending(rowRoles(), "key"),
      m_indiaTopMovies(rowRoles(), "key"),
      m_popularMovies(rowRoles(), "key"),
      m_popularSeries(rowRoles(), "key"),
      m_hero(heroRoles(), "key"),
      m_continueWatching(rowRoles(), "key"),
      m_genres({"key", "genreId", "name", "selected"}, "key"),
      m_rows({"key", "title", "items"}, "key") {
    m_rows.setRows({catalogueRow("trending", "Trending Movies", &m_trending),
                    catalogueRow("indiaTopMovies", "India's Top Movies", &m_indiaTopMovies),
                    catalogueRow("popularMovies", "Popular Movies", &m_popularMovies),
                    catalogueRow("popularSeries", "Top TV Series", &m_popularSeries)});
    // The chips exist even without a bloc, with the id-less chip selected.
    refreshGenres(QVariant());
    if (!bloc) return;
    m_bloc.emplace(this, std::move(bloc), [this](const HomeState &state) { refreshRows(state); }, closesBloc);
    // Draws the bloc's current state now; later states arrive through the binding's callback.
    refreshRows(m_bloc->state());
}

QVariantMap HomeFace::rowOf(const MediaListModel &item) {
    QVariantMap row = media_row::of(item);
    row.insert(QStringLiteral("item"), QVariant::fromValue(item));
    return row;
}

QVariantMap HomeFace::heroRowOf(const MediaListModel &item) {
    QVariantMap row = rowOf(item);
    row.insert(QStringLiteral("typeLine"), home_view::typeLine(item.typeLabel(), item.year()));
    row.insert(QStringLiteral("heading"), home_view::heading(item.title().value_or(QString())));
    return row;
}

void HomeFace::refreshRows(const HomeState &state) {
    const auto *loaded = std::get_if<HomeLoaded>(&state);
    // The chips show the state's genre: "All" while loading or failed, as selectedGenreId.
    refreshGenres(loaded ? optionalNumber(loaded->selectedGenreId) : QVariant());
    // Rows keep what they show while loading, failing or before the first load; only a loaded state changes them.
    if (!loaded) return;
    m_trending.setRows(rowsOf(loaded->trending));
    m_indiaTopMovies.setRows(rowsOf(loaded->indiaTopMovies));
    m_popularMovies.setRows(rowsOf(loaded->popularMovies));
    m_popularSeries.setRows(rowsOf(loaded->popularSeries));
    // mid copes with a short list. With 3 items and a larger kHeroTitles, all 3 are shown.
    m_hero.setRows(rowsOf(loaded->allIndiaTopMovies.mid(0, kHeroTitles), &HomeFace::heroRowOf));
    m_continueWatching.setRows(rowsOf(loaded->continueWatching));
}

LoadStatus::Status HomeFace::status() const { return m_bloc ? FaceStatus::of(m_bloc->state().index()) : LoadStatus::Initial; }

QString HomeFace::errorMessage() const {
    return m_bloc ? FaceStatus::errorMessage<HomeError>(m_bloc->state()) : QString();
}

QVariant HomeFace::selectedGenreId() const {
    if (!m_bloc) return {};
    const auto *loaded = std::get_if<HomeLoaded>(&m_bloc->state());
    return loaded ? optionalNumber(loaded->selectedGenreId) : QVariant();
}

void HomeFace::refreshGenres(const QVariant &selected) {
    QList<QVariantMap> rows;
    for (const GenreItem &genre : homeGenres()) {
        const QVariant id = optionalNumber(genre.id);
        // A chip with an id is selected when it equals the selected id; the id-less chip is
        // selected when none is chosen. For example, a selected value of 28 marks only the chip
        // with id 28.
        const bool isSelected = id.isValid() ? selected.isValid() && id.toLongLong() == selected.toLongLong()
                                             : !selected.isValid();
        rows.append({{QStringLiteral("key"), genre.name},
                     {QStringLiteral("genreId"), id},
                     {QStringLiteral("name"), genre.name},
                     {QStringLiteral("selected"), isSelected}});
    }
    m_genres.setRows(rows);
}

void HomeFace::load() {
    if (m_bloc) m_bloc->holder().add(HomeLoadRequested{});
}

void HomeFace::refresh() {
    if (m_bloc) m_bloc->holder().add(HomeRefreshRequested{});
}

void HomeFace::selectGenre(const QVariant &genreId) {
    HomeGenreSelected event;
    // An invalid or null value from QML leaves genreId at the event's default, the same as
    // choosing the id-less chip.
    if (genreId.isValid() && !genreId.isNull()) event.genreId = genreId.toLongLong();
    if (m_bloc) m_bloc->holder().add(event);
}

void HomeFace::updateContinueWatching() {
    if (m_bloc) m_bloc->holder().add(HomeUpdateContinueWatchingRequested{});
}

// Names match the row keys used in QML. "hero" maps to all of allIndiaTopMovies, not only the
// titles shown, and the first indices line up with the hero rows.
const QList<MediaListModel> *HomeFace::itemsOf(const QString &row) const {
    if (!m_bloc) return nullptr;
    const auto *loaded = std::get_if<HomeLoaded>(&m_bloc->state());
    if (!loaded) return nullptr;
    if (row == QLatin1String("trending")) return &loaded->trending;
    if (row == QLatin1String("indiaTopMovies")) return &loaded->indiaTopMovies;
    if (row == QLatin1String("popularMovies")) return &loaded->popularMovies;
    if (row == QLatin1String("popularSeries")) return &loaded->popularSeries;
    if (row == QLatin1String("hero")) return &loaded->allIndiaTopMovies;
    if (row == QLatin1String("continueWatching")) return &loaded->continueWatching;
    return nullptr;
}

QVariant HomeFace::media(const QString &row, int index) const {
    const QList<MediaListModel> *items = itemsOf(row);
    // An unknown row, no loaded state or an index out of range all give an invalid QVariant.
    if (!items || index < 0 || index >= items->size()) return {};
    return QVariant::fromValue(items->at(index));
}

void HomeFace::toggleWatchlist(const MediaListModel &item) {
    // Nothing happens when no WatchlistBloc is provided.
    if (auto watchlist = AppProviders::read<WatchlistBloc>()) watchlist->add(WatchlistToggleItem{item});
}

void HomeFace::checkWatchlist(qint64 mediaId) {
    // Made on the first check and reused by later ones.
    if (!m_watchlist) m_watchlist = std::make_shared<WatchlistRepository>();
    QPointer<HomeFace> self(this);
    // Capturing the repository keeps it alive until the answer arrives, even if the face is
    // destroyed meanwhile.
    m_watchlist->isInWatchlist(mediaId).then([self, mediaId, repository = m_watchlist](bool inWatchlist) {
        // The page may be gone by the time the box answers. An open box answers at once, while the page that
        // asked may still be being made: the answer goes out from the event loop, once its listeners are set up.
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, mediaId, inWatchlist] {
                if (self) Q_EMIT self->watchlistAnswered(mediaId, inWatchlist);
            },
            Qt::QueuedConnection);
    });
}
