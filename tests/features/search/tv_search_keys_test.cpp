// The on-screen keyboard's rule: what each key does to the television search's query.
#include "features/search/presentation/tv_search_keys.h"

#include <gtest/gtest.h>

namespace {

// One table row: its name (also the generated test's name), the query before the key, the key's
// label and the query the key must leave.
struct KeyCase {
    const char *name;
    QString query;
    QString label;
    QString expected;
};

class TvSearchKeysTest : public ::testing::TestWithParam<KeyCase> {};

// Every row runs as its own test, and the row's name is streamed on a failure so the failing key
// can be found in a combined report.
TEST_P(TvSearchKeysTest, KeyChangesTheQuery) {
    const KeyCase &c = GetParam();
    EXPECT_EQ(TvSearchKeys::apply(c.query, c.label), c.expected) << c.name;
}

// The rows cover letters entered in lower case ("A" on "q" gives "qa"), digits and symbols kept as
// shown, the word keys SPACE, BACKSPACE and CLEAR, and empty queries. Backspace takes a whole
// surrogate pair (an emoji is two UTF-16 units) but only one unit after a lone low surrogate. The
// last argument turns each row's name into the test name, so names must stay unique and be valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Keys, TvSearchKeysTest,
    ::testing::Values(
        KeyCase{"letter_enters_lower_case", QStringLiteral("q"), QStringLiteral("A"), QStringLiteral("qa")},
        KeyCase{"letter_on_empty_query", QString(), QStringLiteral("Q"), QStringLiteral("q")},
        KeyCase{"digit_as_shown", QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("a1")},
        KeyCase{"quote_as_shown", QStringLiteral("a"), QStringLiteral("\""), QStringLiteral("a\"")},
        KeyCase{"symbol_as_shown", QStringLiteral("a"), QStringLiteral("@"), QStringLiteral("a@")},
        KeyCase{"space_appends_a_blank", QStringLiteral("qa"), QStringLiteral("SPACE"), QStringLiteral("qa ")},
        KeyCase{"backspace_removes_the_last_character", QStringLiteral("qa"), QStringLiteral("BACKSPACE"),
                QStringLiteral("q")},
        KeyCase{"backspace_on_empty_query_stays_empty", QString(), QStringLiteral("BACKSPACE"), QString()},
        KeyCase{"backspace_removes_a_whole_code_point", QStringLiteral("a") + QString::fromUcs4(U"\U0001F600"),
                QStringLiteral("BACKSPACE"), QStringLiteral("a")},
        KeyCase{"backspace_after_a_lone_low_surrogate_takes_one_unit", QStringLiteral("a") + QChar(0xDE00),
                QStringLiteral("BACKSPACE"), QStringLiteral("a")},
        KeyCase{"backspace_on_non_ascii_letter", QStringLiteral("café"), QStringLiteral("BACKSPACE"),
                QStringLiteral("caf")},
        KeyCase{"clear_empties_the_query", QStringLiteral("qa b"), QStringLiteral("CLEAR"), QString()},
        KeyCase{"clear_on_empty_query", QString(), QStringLiteral("CLEAR"), QString()},
        KeyCase{"lower_case_of_a_non_ascii_capital", QStringLiteral("x"), QStringLiteral("Ä"), QStringLiteral("xä")}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

}  // namespace
