// The demo catalogue's people as the movie-database fake serves them, read by the person repository: each
// person covers one case the person page has to handle.
#include "features/person_details/data/repositories/person_details_repository.h"

#include "core/api/api_test_support.h"
#include "support/storage_test_support.h"

namespace {

// Each fetch builds a new repository. No route is set in this file, so the answers come from the
// fake's own catalogue.
class PersonFakeTest : public apitest::ApiFixture {
protected:
    std::optional<PersonDetailsModel> fetch(qint64 id) {
        PersonDetailsRepository repository{std::shared_ptr<ApiClient>(client())};
        return storagetest::run(repository.getPersonDetails(id));
    }
};

QList<qint64> creditIds(const QList<MediaListModel> &credits) {
    QList<qint64> out;
    for (const MediaListModel &c : credits) out.append(c.id());
    return out;
}

TEST_F(PersonFakeTest, ThePeopleOfTheCatalogue) {
    // Asha's 22 cast entries include one repeated id (5001) and one entry without a poster (5017),
    // which leaves 20 credits; known-for is capped at 15.
    const auto asha = fetch(9001);
    ASSERT_TRUE(asha);
    EXPECT_EQ(asha->name(), QStringLiteral("Asha Verma"));
    EXPECT_FALSE(asha->biography().isEmpty());
    EXPECT_EQ(asha->birthday(), QStringLiteral("1986-03-14"));
    EXPECT_TRUE(asha->profileUrl().endsWith(QLatin1String("/t/p/w500/fx_p_9001.png")));
    // 22 cast entries: one repeated, one without a poster.
    EXPECT_EQ(asha->movieCredits().size() + asha->tvCredits().size(), 20);
    EXPECT_EQ(asha->knownFor().size(), 15);
    EXPECT_EQ(creditIds(asha->movieCredits()).count(5001), 1);
    EXPECT_FALSE(creditIds(asha->movieCredits()).contains(5017));
    // Her undated film 5018 is sorted to the end of the film list.
    EXPECT_EQ(asha->movieCredits().last().id(), 5018);
    EXPECT_FALSE(asha->movieCredits().last().releaseDate().has_value());
    ASSERT_FALSE(asha->tvCredits().isEmpty());
    EXPECT_TRUE(asha->tvCredits().first().releaseDate().has_value());

    const auto rohan = fetch(9002);
    ASSERT_TRUE(rohan);
    EXPECT_EQ(rohan->knownForDepartment(), QStringLiteral("Directing"));
    EXPECT_EQ(rohan->movieCredits().size(), 3);
    EXPECT_EQ(rohan->tvCredits().size(), 2);

    // Kabir has a biography but no birthday or place; Tara below is the reverse, so each
    // empty-fact case is covered.
    const auto kabir = fetch(9004);
    ASSERT_TRUE(kabir);
    EXPECT_TRUE(kabir->birthday().isEmpty() && kabir->placeOfBirth().isEmpty());
    EXPECT_FALSE(kabir->biography().isEmpty());

    const auto tara = fetch(9005);
    ASSERT_TRUE(tara);
    EXPECT_TRUE(tara->biography().isEmpty());
    EXPECT_FALSE(tara->birthday().isEmpty());

    // Anybody else is the service's 404.
    for (qint64 unknown : {0, 9006, 5001}) EXPECT_FALSE(fetch(unknown)) << unknown;
}

}  // namespace
