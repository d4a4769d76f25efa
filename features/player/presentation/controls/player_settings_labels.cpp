/*
 * Turns libmpv's track maps and a face's source, server and subtitle lists into the labels and
 * option lists the settings rows show. tracksOf builds PlayerTracks once from the engine's maps,
 * and the label functions read those copies. The quality and source helpers return positions into
 * the caller's source list, not copies, so those positions only mean something for that same list.
 * Most labels fall back to a fixed word such as "Auto", "Off", "Default" or "None" rather than an
 * empty string.
 */
#include "features/player/presentation/controls/player_settings_labels.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace player_settings {

namespace {

QString videoTrackLabel(const EngineTrack &track) {
    // A titled track keeps its title; an untitled track 1080 high reads "1080p"; with no title and
    // no height it reads "Auto".
    if (!track.title.isEmpty()) return track.title;
    return track.height > 0 ? QString::number(track.height) + QLatin1Char('p') : QStringLiteral("Auto");
}

EngineTrack trackOf(const QVariantMap &m) {
    // A double id is truncated and printed as an integer, so 3.0 becomes "3" and matches the
    // numeric ids that the settings rows parse with toInt. Any other type is taken as its string.
    const QVariant id = m.value(QStringLiteral("id"));
    return {id.typeId() == QMetaType::Double ? QString::number(qint64(id.toDouble())) : id.toString(),
            m.value(QStringLiteral("title")).toString(), m.value(QStringLiteral("lang")).toString(),
            m.value(QStringLiteral("demux-h")).toInt()};
}

// The listed track whose id is `id` (libmpv's ids start at 1, so 0 finds none).
std::optional<EngineTrack> trackWithId(const QVariantList &tracks, int id) {
    // The first map whose id matches wins; a map without an id reads 0 and so never matches one of
    // libmpv's ids.
    for (const QVariant &v : tracks) {
        const QVariantMap m = v.toMap();
        if (m.value(QStringLiteral("id")).toInt() == id) return trackOf(m);
    }
    return std::nullopt;
}

}  // namespace

PlayerTracks tracksOf(const QVariantList &audio, const QVariantList &subtitles, const QVariantList &video,
                      int audioId, int subtitleId) {
    PlayerTracks out;
    for (const QVariant &v : audio) out.audio.append(trackOf(v.toMap()));
    for (const QVariant &v : subtitles) out.subtitles.append(trackOf(v.toMap()));
    for (const QVariant &v : video) {
        const QVariantMap m = v.toMap();
        out.video.append(trackOf(m));
        // Only the first video map marked selected becomes currentVideo; any later selected map is
        // ignored.
        if (!out.currentVideo && m.value(QStringLiteral("selected")).toBool()) out.currentVideo = out.video.last();
    }
    // The current audio and subtitle come from the ids passed in, not from the maps' selected
    // flags; an id that is not in its list leaves the current one empty.
    out.currentAudio = trackWithId(audio, audioId);
    out.currentSubtitle = trackWithId(subtitles, subtitleId);
    return out;
}

const QList<double> &speedRates() {
    static const QList<double> rates{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return rates;
}

QString speedValue(double rate) {
    // 'g' with 15 digits prints 1.25 as "1.25" but 1 as "1", so integral rates get ".0": 1.0 gives
    // "1.0x", 2.0 gives "2.0x", 0.5 stays "0.5x". Exponent forms are left alone.
    QString text = QString::number(rate, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text + QLatin1Char('x');
}

QString movieBoxTrackLabel(const QString &name, const QString &language, const QString &id) {
    // A name or language made only of whitespace counts as empty.
    if (!name.trimmed().isEmpty()) return name.trimmed();
    if (!language.trimmed().isEmpty()) return language.trimmed();
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("auto") || trimmed == QLatin1String("no"))
        return QStringLiteral("Auto");
    return trimmed;
}

QString serverSourceLabel(const SourceItem &source) { return source.quality.isEmpty() ? source.label : source.quality; }

QString serverAudioLabel(const std::optional<EngineTrack> &current, bool hasAudioTracks) {
    // An untitled current track reads "Default" whenever any audio track exists, even though a
    // track is current.
    if (current && !current->title.isEmpty()) return current->title;
    return hasAudioTracks ? QStringLiteral("Default") : QStringLiteral("None");
}

QString serverSubtitleLabel(const std::optional<EngineTrack> &current) {
    return current && !current->title.isEmpty() ? current->title : QStringLiteral("Off");
}

QString movieBoxAudioLabel(const std::optional<EngineTrack> &current) {
    return current ? movieBoxTrackLabel(current->title, current->language, current->id) : QStringLiteral("Auto");
}

QString movieBoxSubtitleLabel(const std::optional<QString> &external, const std::optional<EngineTrack> &current) {
    // A chosen external subtitle wins over the engine's track. After that, the id "no" reads "Off"
    // and "auto" reads "Auto" before title or language are tried, unlike movieBoxTrackLabel, where
    // "no" reads "Auto".
    if (external) return *external;
    if (!current) return QStringLiteral("Off");
    const QString id = current->id.trimmed();
    if (id == QLatin1String("no")) return QStringLiteral("Off");
    if (id == QLatin1String("auto")) return QStringLiteral("Auto");
    if (!current->title.trimmed().isEmpty()) return current->title.trimmed();
    if (!current->language.trimmed().isEmpty()) return current->language.trimmed();
    return id.isEmpty() ? QStringLiteral("Off") : id;
}

QString movieBoxCurrentQualityText(const std::optional<SourceItem> &current) {
    // A quality made only of whitespace reads "Auto"; any other quality is returned untrimmed.
    if (!current || current->quality.trimmed().isEmpty()) return QStringLiteral("Auto");
    return current->quality;
}

QString movieBoxSourceName(const SourceItem &source) {
    const QString provider = source.label.trimmed();
    // Matching ignores case and looks for substrings, so "Hindi Dub" and "HINDI" share the name
    // "Zentaphor (Hindi)"; "hindi" is tested first, so a label containing both words counts as
    // Hindi.
    const QString lower = provider.toLower();
    if (lower.contains(QLatin1String("hindi"))) return QStringLiteral("Zentaphor (Hindi)");
    if (lower.contains(QLatin1String("original"))) return QStringLiteral("Zentaphor (Original Language)");
    return provider.isEmpty() ? QStringLiteral("Zentaphor") : provider;
}

QStringList serverQualityOptions(const QList<EngineTrack> &videoTracks, const QList<SourceItem> &sources) {
    QStringList labels;
    for (const EngineTrack &t : videoTracks) labels.append(videoTrackLabel(t));
    // Source labels are used only when there are no video tracks at all.
    if (videoTracks.isEmpty())
        for (const SourceItem &s : sources) labels.append(serverSourceLabel(s));
    QStringList out;
    for (const QString &label : labels)
        if (!label.trimmed().isEmpty() && !out.contains(label)) out.append(label);
    return out;
}

QualityChoice chooseServerQuality(const QString &option, const QList<EngineTrack> &videoTracks,
                                  const QList<SourceItem> &sources, int currentSource) {
    // With video tracks present the choice is always a track: the first whose label matches, else
    // track 0. For tracks [720p, 1080p] and option "1080p" the result is {1, -1}.
    if (!videoTracks.isEmpty()) {
        for (int i = 0; i < videoTracks.size(); ++i)
            if (videoTrackLabel(videoTracks[i]) == option) return {i, -1};
        return {0, -1};
    }
    // Without tracks: a source with the matching label, else the current source when valid, else
    // the first source, else -1 when there are no sources.
    for (int i = 0; i < sources.size(); ++i)
        if (serverSourceLabel(sources[i]) == option) return {-1, i};
    if (validIndex(sources, currentSource)) return {-1, currentSource};
    return {-1, sources.isEmpty() ? -1 : 0};
}

QList<int> movieBoxSourceOptions(const QList<SourceItem> &sources) {
    QList<int> out;
    QStringList names;
    for (int i = 0; i < sources.size(); ++i) {
        const QString name = movieBoxSourceName(sources[i]);
        // A repeated source name is skipped, so for labels "Hindi A", "hindi B" and "Other" the
        // positions 0 and 2 come back.
        if (names.contains(name)) continue;
        names.append(name);
        out.append(i);
    }
    return out;
}

QList<int> movieBoxQualityOptions(const QList<SourceItem> &sources, int currentSource) {
    // The first run of digits is the quality's number: "1080p" gives 1080, "4K" gives 4, and a
    // quality with no digits gives 0.
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    const auto number = [](const QString &quality) {
        const QRegularExpressionMatch m = digits.match(quality);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    QList<int> out;
    // An invalid current position lists every source; a valid one lists only the sources sharing
    // its source name.
    const bool filter = validIndex(sources, currentSource);
    const QString name = filter ? movieBoxSourceName(sources[currentSource]) : QString();
    for (int i = 0; i < sources.size(); ++i)
        if (!filter || movieBoxSourceName(sources[i]) == name) out.append(i);
    // The stable sort keeps list order among equal numbers, so qualities without digits (0) stay
    // in order at the end.
    std::stable_sort(out.begin(), out.end(),
                     [&](int a, int b) { return number(sources[a].quality) > number(sources[b].quality); });
    return out;
}

}  // namespace player_settings
