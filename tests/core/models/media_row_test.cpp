// The one row shape of titles in list models: keys that tell a film from a series with the same id, and rows
// that compare equal exactly when what they show is the same.
#include "core/models/media_row.h"

#include "support/catalogue.h"

#include <gtest/gtest.h>

namespace {

MediaListModel title(qint64 id, const QString &type, std::optional<qint64> season = std::nullopt) {
    return testsupport::CatalogueEntry(id).type(type).named(QStringLiteral("T%1").arg(id)).season(season);
}

TEST(MediaRow, KeysTellTypesApartAndEveryRoleIsFilled) {
    EXPECT_EQ(media_row::key(title(7, QStringLiteral("movie"))), QStringLiteral("movie/7"));
    EXPECT_NE(media_row::key(title(7, QStringLiteral("movie"))), media_row::key(title(7, QStringLiteral("tv"))));
    const QVariantMap row = media_row::of(title(7, QStringLiteral("tv")));
    for (const QByteArray &role : media_row::roles())
        EXPECT_TRUE(row.contains(QString::fromLatin1(role))) << role.constData();
    EXPECT_EQ(row.size(), media_row::roles().size());
    EXPECT_TRUE(row.value(QStringLiteral("seasonNumber")).isNull());
    EXPECT_EQ(media_row::of(title(7, QStringLiteral("tv"), 2)).value(QStringLiteral("seasonNumber")).toLongLong(), 2);
}

TEST(MediaRow, RowsOfTheSameRecordCompareEqualAndAChangeShows) {
    EXPECT_EQ(media_row::of(title(1, QStringLiteral("movie"))), media_row::of(title(1, QStringLiteral("movie"))));
    EXPECT_NE(media_row::of(title(1, QStringLiteral("tv"), 1)), media_row::of(title(1, QStringLiteral("tv"), 2)));
    const QList<MediaListModel> items{title(1, QStringLiteral("movie")), title(1, QStringLiteral("tv"))};
    const QList<QVariantMap> rows = media_row::of(items);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("key")).toString(), QStringLiteral("tv/1"));
}

}  // namespace
