/*
 * Tests readListingPage, which turns a parsed listing response into media items. It keeps only
 * results that have a poster, in their order, and fills in the requested media type where an entry
 * gives none. Bodies with no results give an empty list, and malformed ones throw.
 */
#include "core/listing/media_listing_page.h"

#include "engine/value.h"

#include <gtest/gtest.h>

namespace {

engine::Value json(const char *text) {
    // Parse failures are reported with the offending text, but the parsed value is still returned
    // so the test goes on.
    bool ok = false;
    const engine::Value value = engine::Value::fromJsonText(QByteArray(text), &ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

TEST(ListingPage, KeepsEntriesWithAPosterInTheServicesOrder) {
    const auto page = readListingPage(json(R"({"page":1,"total_pages":9,"results":[
        {"id":3,"title":"C","poster_path":"/c.jpg"},
        {"id":1,"title":"A"},
        {"id":4,"name":"D","poster_path":null},
        {"id":2,"name":"B","poster_path":"/b.jpg","media_type":"movie"}]})"),
                                      QStringLiteral("tv"));
    // Of four entries, only id 3 and id 2 have a non-null poster_path, and they keep their input
    // order.
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[0].id(), 3);
    EXPECT_EQ(page[0].mediaType(), QStringLiteral("tv"));  // no own type: the requested one
    EXPECT_EQ(page[0].posterPath(), QStringLiteral("/c.jpg"));
    EXPECT_EQ(page[1].id(), 2);
    EXPECT_EQ(page[1].mediaType(), QStringLiteral("movie"));  // its own type stays
    EXPECT_EQ(page[1].title(), QStringLiteral("B"));
}

TEST(ListingPage, EmptyAndMalformedBodies) {
    struct Case {
        const char *body;
        bool raises;
    };
    // Missing, null or empty results, and results whose entries all lack posters, give an empty
    // page; a non-array results, non-object entries, a top-level array or a bad entry field throw.
    const Case cases[] = {
        {R"({"page":1})", false},
        {R"({"results":null})", false},
        {R"({"results":[]})", false},
        {R"({"results":[{"id":1},{"id":2,"poster_path":null}]})", false},  // every entry without a poster
        {R"({"results":{"id":1}})", true},
        {R"({"results":[1,2]})", true},
        {R"([{"id":1,"poster_path":"/a.jpg"}])", true},
        {R"({"results":[{"id":"1","poster_path":"/a.jpg"}]})", true},  // a read error of the model
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        if (c.raises) {
            EXPECT_ANY_THROW(readListingPage(json(c.body), QStringLiteral("movie")));
        } else {
            EXPECT_TRUE(readListingPage(json(c.body), QStringLiteral("movie")).isEmpty());
        }
    }
}

}  // namespace
