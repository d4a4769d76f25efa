/*
 * Wraps a real MediaDetailsBloc and its face around a scripted repository that the fixture shares,
 * so QML tests can drive a title page step by step. request() and handCard() do the route's
 * opening work. The answer and fail methods settle the newest pending call the repository
 * recorded, and the repository's polling coroutine then returns that result to the bloc. The
 * counters are read from the repository's logs, and a 5 ms timer re-emits changed() so bindings
 * notice them. The constructor installs a television query tied to this fixture, and the
 * destructor restores the one it replaced.
 */
#include "details_fixture.h"

#include "core/models/model_read_error.h"

#include <QPointer>
#include <QTimer>

DetailsFixture::DetailsFixture(QObject *parent)
    : QObject(parent), m_repository(std::make_shared<detailstest::ScriptedDetailsRepository>()) {
    // The callback the bloc gets counts each view report; its id and type arguments are ignored.
    auto bloc = std::make_shared<MediaDetailsBloc>(m_repository, [this](qint64, const QString &) {
        ++m_views;
        Q_EMIT changed();
    });
    m_face = new MediaDetailsFace(std::move(bloc), {}, this);
    // The counters follow the repository's calls.
    auto *poll = new QTimer(this);
    // The repository records calls without any signal, so this polling is the only thing that
    // refreshes detailRequests and seasonRequests in QML.
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, &DetailsFixture::changed);
    poll->start();
    // The query reads through a QPointer, so it answers false instead of touching a fixture that
    // has already been destroyed.
    const QPointer<DetailsFixture> self(this);
    m_savedQuery = LayoutChooser::setTelevisionQuery([self] { return self && self->m_television; });
}

DetailsFixture::~DetailsFixture() { LayoutChooser::setTelevisionQuery(m_savedQuery); }

int DetailsFixture::detailRequests() const {
    // Each movie or series fetch pushes one id, so this is the total number of detail fetches of
    // either kind.
    return int(m_repository->movieIds.size() + m_repository->seriesIds.size());
}

QVariantList DetailsFixture::seasonRequests() const {
    QVariantList out;
    for (const auto &call : m_repository->seasons) out.append(call.season);
    return out;
}

MediaListModel DetailsFixture::item(const QVariantMap &json) {
    const engine::ValueMap map = engine::Value::fromVariant(json).toMap();
    // A map without media_type is read as a movie.
    return MediaListModel::fromJson(map, json.value(QStringLiteral("media_type"), QStringLiteral("movie")).toString());
}

void DetailsFixture::request(qint64 id, const QString &type) { m_face->bloc().add(MediaDetailsRequested{id, type}); }

void DetailsFixture::handCard(const QVariantMap &json) { m_face->setCard(item(json)); }

void DetailsFixture::answerMovie(const QVariantMap &json) {
    // Does nothing before any movie fetch. Only the newest fetch is resolved; earlier ones stay
    // pending.
    if (m_repository->movies.empty()) return;
    m_repository->movies.back()->resolve(MovieDetailsModel::fromJson(engine::Value::fromVariant(json).toMap()));
}

void DetailsFixture::answerSeries(const QVariantMap &json) {
    if (m_repository->series.empty()) return;
    m_repository->series.back()->resolve(SeriesDetailsModel::fromJson(engine::Value::fromVariant(json).toMap()));
}

void DetailsFixture::failDetails() {
    // Fails the newest movie fetch and the newest series fetch, whichever exist.
    if (!m_repository->movies.empty()) m_repository->movies.back()->fail();
    if (!m_repository->series.empty()) m_repository->series.back()->fail();
}

void DetailsFixture::answerSeason(int season, int count) {
    // Walks from the newest call, skipping other seasons and calls that already hold a value, and
    // answers only the first match; it does nothing if none is found. Example: season 2, count 3
    // gives ids 2001–2003; 2002 has no overview, and 2003 has no runtime while the others get 41
    // and 42.
    for (auto it = m_repository->seasons.rbegin(); it != m_repository->seasons.rend(); ++it) {
        if (it->season != season || it->answer->value) continue;
        QList<EpisodeModel> episodes;
        for (int e = 1; e <= count; ++e) {
            EpisodeModel m;
            m.id = season * 1000 + e;
            m.seasonNumber = season;
            m.episodeNumber = e;
            m.name = QStringLiteral("Chapter %1").arg(e);
            if (e != 2) m.overview = QStringLiteral("What happens in chapter %1 of season %2.").arg(e).arg(season);
            if (e != 3) m.runtime = 40 + e;
            episodes.append(m);
        }
        it->answer->resolve(episodes);
        return;
    }
}

void DetailsFixture::answerSimilars(const QVariantList &items) {
    // Only the newest similars call is answered; each map goes through item(), so an entry without
    // media_type becomes a movie.
    if (m_repository->similars.empty()) return;
    QList<MediaListModel> out;
    for (const QVariant &v : items) out.append(item(v.toMap()));
    m_repository->similars.back().answer->resolve(out);
}
