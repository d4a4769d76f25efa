// The layout chooser: television when the host says so, else desktop above 1000 logical pixels, else mobile,
// following every resize.
#include "core/router/layout_chooser.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// The rows pin the boundary. Exactly 1000 stays mobile while 1000.5 is desktop, so only widths
// strictly above 1000 count as desktop. A television host wins at any width, even 500.
TEST(LayoutChooser, ChoosesByTelevisionAndWidth) {
    struct Row {
        bool television;
        qreal width;
        LayoutChooser::Layout layout;
    };
    const std::vector<Row> rows = {
        {false, 1000, LayoutChooser::Mobile},   {false, 1000.5, LayoutChooser::Desktop},
        {false, 1001, LayoutChooser::Desktop},  {false, 360, LayoutChooser::Mobile},
        {false, 0, LayoutChooser::Mobile},      {true, 1920, LayoutChooser::Television},
        {true, 500, LayoutChooser::Television},
    };
    for (const Row &row : rows)
        EXPECT_EQ(LayoutChooser::choose(row.television, row.width), row.layout) << row.television << " " << row.width;
}

TEST(LayoutChooser, AsksTheTelevisionQueryOnceAndFollowsResizes) {
    int asked = 0;
    // The query is swapped for one that counts its calls. The old query is returned and put back
    // at the end, so later tests get it again.
    const auto previous = LayoutChooser::setTelevisionQuery([&] {
        ++asked;
        return false;
    });
    LayoutChooser chooser;
    QSignalSpy changed(&chooser, &LayoutChooser::layoutChanged);
    chooser.setWidth(1280);
    EXPECT_EQ(chooser.layout(), LayoutChooser::Desktop);
    chooser.setWidth(1100);  // still desktop: no change reported
    chooser.setWidth(1000);
    EXPECT_EQ(chooser.layout(), LayoutChooser::Mobile);
    chooser.setWidth(1001);
    // Three changes: 1280 moves to desktop, 1100 stays desktop and reports nothing, 1000 drops to
    // mobile, and 1001 goes back to desktop.
    EXPECT_EQ(changed.count(), 3);
    // Four widths were set but the television question was asked only once for this chooser.
    EXPECT_EQ(asked, 1);

    LayoutChooser::setTelevisionQuery([] { return true; });
    LayoutChooser television;
    television.setWidth(1280);
    EXPECT_TRUE(television.television());
    EXPECT_EQ(television.layout(), LayoutChooser::Television);
    LayoutChooser::setTelevisionQuery(previous);
}

}  // namespace
