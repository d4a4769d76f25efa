/*
 * Tests SettingsBloc and SettingsState over the real settings box that SettingsTestBase opens: the
 * defaults, loading stored values, looking up accent colours, storing changes across a restart,
 * one state per change emitted only after its write, and failed writes. Each test builds new blocs
 * over the same box and watches them with StateRecorder, while the base collects reported errors
 * in errors. The last test checks that copyWith keeps every field that is not given.
 */
#include "settings_test_support.h"

#include "core/bloc/state_recorder.h"
#include "features/settings/presentation/settings_bloc.h"

#include <memory>

using settingstest::SettingsTestBase;
using storagetest::run;

namespace {

// The colour is parsed by QColor from a "#RRGGBB" text, so the expected values can be written the
// way they are printed.
SettingsState stateOf(const char *theme, const char *accentName, const char *colour, const char *autoDelete) {
    return SettingsState{QString::fromUtf8(theme), QString::fromUtf8(accentName), QColor(QString::fromUtf8(colour)),
                         QString::fromUtf8(autoDelete)};
}

}  // namespace

// Placed outside the anonymous namespace so googletest can find it next to SettingsState. Failures
// then print all four fields, with the colour as #AARRGGBB.
void PrintTo(const SettingsState &s, std::ostream *os) {
    *os << "{" << s.theme.toStdString() << ", " << s.accentColorName.toStdString() << ", "
        << s.accentColorValue.name(QColor::HexArgb).toStdString() << ", " << s.autoDelete.toStdString() << "}";
}

namespace {

class SettingsBlocTest : public SettingsTestBase {
protected:
    // Each holder gets a new repository over the same box, so a load sees whatever earlier holders
    // or put() stored.
    std::unique_ptr<SettingsBloc> makeBloc() {
        return std::make_unique<SettingsBloc>(std::make_shared<SettingsRepository>());
    }
    // Writes a raw string under a literal key without going through the repository.
    void put(const char *key, const char *text) {
        run(box->put(BoxKey(key), engine::Value(QString::fromUtf8(text))));
    }
    // A new holder that has handled LoadSettings: its loaded state.
    SettingsState loadedState() {
        auto bloc = makeBloc();
        StateRecorder recorder(*bloc);
        bloc->add(LoadSettings{});
        // Requires exactly one state for a load; a second emission fails the size check.
        EXPECT_TRUE(recorder.waitForCount(1));
        EXPECT_EQ(recorder.size(), 1u);
        return bloc->state();
    }
};

TEST_F(SettingsBlocTest, InitialStateIsDarkNeonGreenNever) {
    const SettingsState expected = stateOf("Dark", "Neon Green", "#69F0AE", "Never");
    EXPECT_EQ(SettingsState::initial(), expected);
    EXPECT_EQ(makeBloc()->state(), expected);
}

TEST_F(SettingsBlocTest, LoadOnAnEmptyBoxEmitsTheDefaults) {
    EXPECT_EQ(loadedState(), stateOf("Dark", "Neon Green", "#69F0AE", "Never"));
    // Loading does not write the defaults back into the box.
    EXPECT_TRUE(box->isEmpty());
}

TEST_F(SettingsBlocTest, LoadLooksTheColourUpForEveryKnownAccent) {
    for (const AccentColor &accent : accentColors()) {
        run(box->put(BoxKey(SettingsRepository::accentNameKey), engine::Value(accent.name)));
        const SettingsState state = loadedState();
        EXPECT_EQ(state.accentColorName, accent.name);
        EXPECT_EQ(state.accentColorValue, accent.color) << qPrintable(accent.name);
    }
}

TEST_F(SettingsBlocTest, UnknownAccentNameKeepsTheNameWithTheNeonGreenColour) {
    // Names are matched case-sensitively: "neon green" and the empty name are both kept as given,
    // with the fallback colour.
    for (const char *name : {"Teal", "neon green", ""}) {
        put("settings_accent_name", name);
        const SettingsState state = loadedState();
        EXPECT_EQ(state.accentColorName, QString::fromUtf8(name));
        EXPECT_EQ(state.accentColorValue, QColor(0x69, 0xF0, 0xAE)) << name;
    }
}

TEST_F(SettingsBlocTest, LoadReadsEveryStoredValue) {
    put("settings_theme", "Light");
    put("settings_accent_name", "Ocean Blue");
    put("settings_auto_delete", "After 30 Days");
    EXPECT_EQ(loadedState(), stateOf("Light", "Ocean Blue", "#2196F3", "After 30 Days"));
}

TEST_F(SettingsBlocTest, ChangesAreStoredAndSurviveARestart) {
    {
        auto bloc = makeBloc();
        StateRecorder recorder(*bloc);
        bloc->add(LoadSettings{});
        bloc->add(ChangeTheme{QStringLiteral("System Default")});
        bloc->add(ChangeAccentColor{QStringLiteral("Crimson Red"), QColor(0xE5, 0x39, 0x35)});
        bloc->add(ChangeAutoDelete{QStringLiteral("After 90 Days")});
        ASSERT_TRUE(recorder.waitForCount(4));
        EXPECT_EQ(recorder.last(), stateOf("System Default", "Crimson Red", "#E53935", "After 90 Days"));
    }
    restart();
    EXPECT_EQ(box->get(BoxKey("settings_theme")).toString(), QStringLiteral("System Default"));
    EXPECT_EQ(box->get(BoxKey("settings_accent_name")).toString(), QStringLiteral("Crimson Red"));
    EXPECT_EQ(box->get(BoxKey("settings_auto_delete")).toString(), QStringLiteral("After 90 Days"));
    EXPECT_EQ(loadedState(), stateOf("System Default", "Crimson Red", "#E53935", "After 90 Days"));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(QLatin1Char('\n')));
}

TEST_F(SettingsBlocTest, EachChangeEmitsOneStateWithOnlyItsFieldChanged) {
    struct Case {
        const char *what;
        SettingsEvent event;
        SettingsState expected;
    };
    // The stored values differ from every default, so each expected state shows that only its one
    // field moved.
    const std::vector<Case> cases = {
        {"theme", ChangeTheme{QStringLiteral("Light")}, stateOf("Light", "Golden Yellow", "#FFC107", "After 30 Days")},
        // The colour is taken from the event as it stands, not from the table.
        {"accent", ChangeAccentColor{QStringLiteral("Ocean Blue"), QColor(0x12, 0x34, 0x56)},
         stateOf("Dark", "Ocean Blue", "#123456", "After 30 Days")},
        {"auto-delete", ChangeAutoDelete{QStringLiteral("Never")}, stateOf("Dark", "Golden Yellow", "#FFC107", "Never")},
    };
    for (const Case &c : cases) {
        put("settings_theme", "Dark");
        put("settings_accent_name", "Golden Yellow");
        put("settings_auto_delete", "After 30 Days");
        auto bloc = makeBloc();
        bloc->add(LoadSettings{});
        StateRecorder recorder(*bloc);
        bloc->add(c.event);
        ASSERT_TRUE(recorder.waitForCount(1)) << c.what;
        // Only to see that no further state follows.
        testsupport::spinFor(20);
        EXPECT_EQ(recorder.size(), 1u) << c.what;
        EXPECT_EQ(recorder.last(), c.expected) << c.what;
    }
}

TEST_F(SettingsBlocTest, ChangeEmitsOnlyAfterItsWriteIsDone) {
    auto bloc = makeBloc();
    StateRecorder recorder(*bloc);
    bool storedWhenEmitted = false;
    // A second listener reads the box at the moment of emission, which proves the write came
    // first.
    Subscription check = bloc->listen([&](const SettingsState &) {
        storedWhenEmitted = box->get(BoxKey("settings_theme")).toString() == QStringLiteral("Light");
    });
    bloc->add(ChangeTheme{QStringLiteral("Light")});
    ASSERT_TRUE(recorder.waitForCount(1));
    EXPECT_TRUE(storedWhenEmitted);
}

TEST_F(SettingsBlocTest, FailedWriteEmitsNothingAndReportsTheError) {
    const std::vector<std::pair<const char *, SettingsEvent>> events = {
        {"theme", ChangeTheme{QStringLiteral("Light")}},
        {"accent", ChangeAccentColor{QStringLiteral("Ocean Blue"), QColor(0x21, 0x96, 0xF3)}},
        {"auto-delete", ChangeAutoDelete{QStringLiteral("After 30 Days")}},
    };
    // A box that takes only maps refuses every settings write.
    restart(BoxOpenOptions{nullptr, {}, BoxValueType::Map});
    for (const auto &[what, event] : events) {
        errors.clear();
        auto bloc = makeBloc();
        StateRecorder recorder(*bloc);
        bloc->add(event);
        ASSERT_TRUE(testsupport::spinUntil([&] { return !errors.isEmpty(); })) << what;
        // Only to see that nothing more happens.
        testsupport::spinFor(20);
        EXPECT_EQ(recorder.size(), 0u) << what;
        // The state stays at the initial one, and no state is recorded.
        EXPECT_EQ(bloc->state(), SettingsState::initial()) << what;
        ASSERT_EQ(errors.size(), 1) << what;
        EXPECT_TRUE(errors.front().startsWith(QStringLiteral("SettingsBloc: "))) << qPrintable(errors.front());
    }
    EXPECT_TRUE(box->isEmpty());
}

TEST_F(SettingsBlocTest, FailedWriteKeepsTheStateAndLaterChangesStillWork) {
    auto bloc = makeBloc();
    StateRecorder recorder(*bloc);
    bloc->add(ChangeTheme{QStringLiteral("Light")});
    ASSERT_TRUE(recorder.waitForCount(1));
    run(box->close());
    // The box is closed, so this write fails. The holder must keep "Light" and still take later
    // events.
    bloc->add(ChangeTheme{QStringLiteral("System Default")});
    ASSERT_TRUE(testsupport::spinUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(recorder.size(), 1u);
    EXPECT_EQ(bloc->state().theme, QStringLiteral("Light"));
    box = open(QString::fromLatin1(SettingsRepository::kBoxName));
    bloc->add(ChangeAutoDelete{QStringLiteral("After 90 Days")});
    ASSERT_TRUE(recorder.waitForCount(2));
    // "Light" survives from the first change, and the accent stays at its Neon Green default
    // because nothing was loaded.
    EXPECT_EQ(recorder.last(), stateOf("Light", "Neon Green", "#69F0AE", "After 90 Days"));
}

TEST_F(SettingsBlocTest, QuickSuccessiveChangesAreEachStoredAndEmittedInOrder) {
    auto bloc = makeBloc();
    StateRecorder recorder(*bloc);
    // Both events are added without waiting between them; the states must arrive in order, and the
    // box ends with the later value.
    bloc->add(ChangeTheme{QStringLiteral("Light")});
    bloc->add(ChangeTheme{QStringLiteral("System Default")});
    ASSERT_TRUE(recorder.waitForCount(2));
    EXPECT_EQ(recorder.states()[0].theme, QStringLiteral("Light"));
    EXPECT_EQ(recorder.states()[1].theme, QStringLiteral("System Default"));
    EXPECT_EQ(box->get(BoxKey("settings_theme")).toString(), QStringLiteral("System Default"));
}

TEST(SettingsStateTest, CopyWithKeepsEveryFieldNotGiven) {
    const SettingsState base = stateOf("Light", "Ocean Blue", "#2196F3", "After 30 Days");
    EXPECT_EQ(base.copyWith(), base);
    // copyWith's optional arguments are, in order, theme, accent name, colour and auto-delete;
    // nullopt keeps the current value.
    EXPECT_EQ(base.copyWith(QStringLiteral("Dark")), stateOf("Dark", "Ocean Blue", "#2196F3", "After 30 Days"));
    EXPECT_EQ(base.copyWith(std::nullopt, QStringLiteral("X")), stateOf("Light", "X", "#2196F3", "After 30 Days"));
    EXPECT_EQ(base.copyWith(std::nullopt, std::nullopt, QColor(0, 0, 0)),
              stateOf("Light", "Ocean Blue", "#000000", "After 30 Days"));
    EXPECT_EQ(base.copyWith(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Never")),
              stateOf("Light", "Ocean Blue", "#2196F3", "Never"));
}

}  // namespace
