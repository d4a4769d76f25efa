#pragma once

#include "features/person_details/data/models/person_details_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

// The filmography filters of the person page: "all", "movies", "tv".
namespace persondetails {

// The credits a filter shows: "movies" and "tv" their own lists in the model's order; "all" (and any other
// text) the films followed by the series, sorted again by release date, newest first, undated last.
QList<MediaListModel> filteredCredits(const PersonDetailsModel &person, const QString &filter);

// The counts of the three filter chips.
struct CreditCounts {
    int all = 0;
    int movies = 0;
    int tv = 0;
};
CreditCounts creditCounts(const PersonDetailsModel &person);

// A chip's label: its name, " (", the count and ")".
QString chipLabel(const QString &name, int count);

// The three filter chips in their order: the filter, its label ("TV" for the series) and its label in a wide
// window ("TV Series").
struct FilterChip {
    QString filter;
    QString label;
    QString wideLabel;
};
QList<FilterChip> filterChips(const CreditCounts &counts);

// The header's fact badges, as {label, value}: "Department" always, "Born" and "Origin" only when not empty.
struct FactBadge {
    QString label;
    QString value;
};
QList<FactBadge> factBadges(const QString &department, const QString &birthday, const QString &placeOfBirth);

}  // namespace persondetails

// The rules above for the person pages.
class PersonDetailsRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PersonDetailsRules(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString chipLabel(const QString &name, int count) { return persondetails::chipLabel(name, count); }
    // [{label, value}].
    Q_INVOKABLE static QVariantList badges(const QString &department, const QString &birthday,
                                           const QString &placeOfBirth);
    // [{filter, label, wideLabel}].
    static QVariantList filters(const persondetails::CreditCounts &counts);
};
