// The shortened previews of outside text lose their blank lines, so no line of a preview holds only its ellipsis.
#include "core/models/preview_text.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs a raw text with the preview that preview_text::of must return. Every line break
// (\r\n, \r, U+2028, U+2029) becomes \n, lines of only white space (tab and no-break space
// included) are dropped, and trailing white space goes while indentation stays.
TEST(PreviewText, BlankLinesGoAndTheRestStays) {
    const struct {
        const char *name;
        QString text;
        QString preview;
    } cases[] = {
        {"one paragraph", QStringLiteral("A night train crosses the border."),
         QStringLiteral("A night train crosses the border.")},
        {"paragraphs", QStringLiteral("First part.\n\nSecond part."), QStringLiteral("First part.\nSecond part.")},
        {"several blank lines", QStringLiteral("One.\n\n\n\nTwo."), QStringLiteral("One.\nTwo.")},
        {"white space on the blank line", QStringLiteral("One.\n \t\u00A0\nTwo."), QStringLiteral("One.\nTwo.")},
        {"carriage returns", QStringLiteral("One.\r\n\r\nTwo.\rThree."), QStringLiteral("One.\nTwo.\nThree.")},
        {"unicode separators", QStringLiteral("One.\u2029\u2029Two.\u2028Three."), QStringLiteral("One.\nTwo.\nThree.")},
        {"trailing white space of a line", QStringLiteral("One.  \nTwo. "), QStringLiteral("One.\nTwo.")},
        {"leading and trailing blank lines", QStringLiteral("\n\nOne.\n\n"), QStringLiteral("One.")},
        {"indentation stays", QStringLiteral("One.\n  Two."), QStringLiteral("One.\n  Two.")},
        {"empty", QString(), QString()},
        {"only blank lines", QStringLiteral("\n \n\n"), QString()},
    };
    // The case name is streamed with a failure so it shows which case broke.
    for (const auto &c : cases) EXPECT_EQ(preview_text::of(c.text), c.preview) << c.name;
}

}  // namespace
