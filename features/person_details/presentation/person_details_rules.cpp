/*
 * Pure functions over a loaded person that pick and count the filmography rows for the three
 * filters and build the chip and fact-badge texts. The PersonDetailsRules methods wrap the chip
 * and badge lists as lists of maps that QML can read.
 */
#include "features/person_details/presentation/person_details_rules.h"

namespace persondetails {

QList<MediaListModel> filteredCredits(const PersonDetailsModel &person, const QString &filter) {
    if (filter == QLatin1String("movies")) return person.movieCredits();
    if (filter == QLatin1String("tv")) return person.tvCredits();
    // Any filter other than "movies" and "tv", including an empty or misspelled one, falls through
    // to here. The concatenation is sorted again so that films and series interleave by date.
    return PersonDetailsModel::sortedByReleaseDate(person.movieCredits() + person.tvCredits());
}

CreditCounts creditCounts(const PersonDetailsModel &person) {
    const int movies = int(person.movieCredits().size());
    const int tv = int(person.tvCredits().size());
    // all is the plain sum, so 3 films and 2 series give {5, 3, 2}.
    return {movies + tv, movies, tv};
}

QString chipLabel(const QString &name, int count) {
    return name + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

QList<FilterChip> filterChips(const CreditCounts &counts) {
    // Only the TV chip's wide label differs from its narrow one. With counts {5, 3, 2} the labels
    // are "All (5)", "Movies (3)" and "TV (2)", and the wide TV label is "TV Series (2)".
    return {{QStringLiteral("all"), chipLabel(QStringLiteral("All"), counts.all), chipLabel(QStringLiteral("All"), counts.all)},
            {QStringLiteral("movies"), chipLabel(QStringLiteral("Movies"), counts.movies),
             chipLabel(QStringLiteral("Movies"), counts.movies)},
            {QStringLiteral("tv"), chipLabel(QStringLiteral("TV"), counts.tv), chipLabel(QStringLiteral("TV Series"), counts.tv)}};
}

QList<FactBadge> factBadges(const QString &department, const QString &birthday, const QString &placeOfBirth) {
    // Department is added even when its text is empty, so the list never has fewer than one badge.
    QList<FactBadge> badges{{QStringLiteral("Department"), department}};
    if (!birthday.isEmpty()) badges.append({QStringLiteral("Born"), birthday});
    if (!placeOfBirth.isEmpty()) badges.append({QStringLiteral("Origin"), placeOfBirth});
    return badges;
}

}  // namespace persondetails

QVariantList PersonDetailsRules::badges(const QString &department, const QString &birthday,
                                        const QString &placeOfBirth) {
    QVariantList out;
    for (const persondetails::FactBadge &badge : persondetails::factBadges(department, birthday, placeOfBirth))
        out.append(QVariantMap{{QStringLiteral("label"), badge.label}, {QStringLiteral("value"), badge.value}});
    return out;
}

QVariantList PersonDetailsRules::filters(const persondetails::CreditCounts &counts) {
    QVariantList out;
    for (const persondetails::FilterChip &chip : persondetails::filterChips(counts))
        out.append(QVariantMap{{QStringLiteral("filter"), chip.filter},
                               {QStringLiteral("label"), chip.label},
                               {QStringLiteral("wideLabel"), chip.wideLabel}});
    return out;
}
