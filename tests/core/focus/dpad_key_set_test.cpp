/*
 * Checks the application key set's table of keys to DpadFocus actions with one parameterized case
 * per key and modifier combination, each test named after its case, then edits a set with bind and
 * unbind.
 */
#include "core/focus/dpad_key_map.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Modifiers are part of the lookup: the keypad modifier still matches, while Shift or Control
// turns a bound key into NoAction.
struct KeyCase {
    std::string name;
    int key;
    Qt::KeyboardModifiers modifiers;
    DpadFocus::Action expected;
};

// Lets googletest print just the case name in failures instead of the struct's raw bytes.
void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class ApplicationKeySet : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ApplicationKeySet, MapsKeyToAction) {
    const KeyCase &c = GetParam();
    EXPECT_EQ(DpadKeySet::application().actionFor(c.key, c.modifiers), c.expected);
}

// Gamepad buttons A and B are looked up like key codes; keys absent from the table, such as
// letters and Tab, give NoAction.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationKeySet,
    ::testing::Values(KeyCase{"ArrowUp", Qt::Key_Up, Qt::NoModifier, DpadFocus::Up},
                      KeyCase{"ArrowDown", Qt::Key_Down, Qt::NoModifier, DpadFocus::Down},
                      KeyCase{"ArrowLeft", Qt::Key_Left, Qt::NoModifier, DpadFocus::Left},
                      KeyCase{"ArrowRight", Qt::Key_Right, Qt::NoModifier, DpadFocus::Right},
                      KeyCase{"KeypadArrow", Qt::Key_Left, Qt::KeypadModifier, DpadFocus::Left},
                      KeyCase{"Select", Qt::Key_Select, Qt::NoModifier, DpadFocus::Select},
                      KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, DpadFocus::Select},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, DpadFocus::Select},
                      KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, DpadFocus::Select},
                      KeyCase{"GamepadA", DpadFocus::GamepadButtonA, Qt::NoModifier, DpadFocus::Select},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, DpadFocus::Back},
                      KeyCase{"GoBack", Qt::Key_Back, Qt::NoModifier, DpadFocus::Back},
                      KeyCase{"GamepadB", DpadFocus::GamepadButtonB, Qt::NoModifier, DpadFocus::Back},
                      KeyCase{"ContextMenu", Qt::Key_Menu, Qt::NoModifier, DpadFocus::Menu},
                      KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, DpadFocus::NoAction},
                      KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, DpadFocus::NoAction},
                      KeyCase{"ShiftedArrow", Qt::Key_Up, Qt::ShiftModifier, DpadFocus::NoAction},
                      KeyCase{"ControlEnter", Qt::Key_Return, Qt::ControlModifier, DpadFocus::NoAction}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return info.param.name; });

TEST(DpadKeySet, BindReplacesAndUnbindRemoves) {
    DpadKeySet set = DpadKeySet::application();
    // Space starts out as Select; binding it again replaces that action rather than adding a
    // second one.
    set.bind(Qt::Key_Space, DpadFocus::Back);
    EXPECT_EQ(set.actionFor(Qt::Key_Space), DpadFocus::Back);
    set.bind(Qt::Key_F5, DpadFocus::Menu);
    EXPECT_EQ(set.actionFor(Qt::Key_F5), DpadFocus::Menu);
    // Unbinding removes a single key: Back stays reachable through Key_Back.
    set.unbind(Qt::Key_Escape);
    EXPECT_EQ(set.actionFor(Qt::Key_Escape), DpadFocus::NoAction);
    EXPECT_EQ(set.actionFor(Qt::Key_Back), DpadFocus::Back);
}

} // namespace
