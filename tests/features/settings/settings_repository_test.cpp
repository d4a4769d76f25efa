/*
 * Tests the settings repository against the box that SettingsTestBase opens. A table drives the
 * same checks over the theme, accent-name and auto-delete entries: defaults on an empty box,
 * saving and reading back after a reopen, that entries are independent, that raw stored text is
 * returned as it is, and that writes fail on a map-only box or a closed box. A separate test pins
 * the six accent colours, their order, their hex names and their full opacity.
 */
#include "settings_test_support.h"

#include "core/services/box_error.h"
#include "features/settings/presentation/settings_state.h"

#include <functional>

using settingstest::SettingsTestBase;
using storagetest::run;

namespace {

// Each row holds a setting's box key and the text read when that key is absent. It also holds the
// getter and saver, wrapped as callables from member pointers, and a non-default text to write.
struct Entry {
    const char *key;
    const char *defaultValue;
    std::function<QString(const SettingsRepository &)> get;
    std::function<QCoro::Task<void>(SettingsRepository &, QString)> save;
    const char *written;
};

const std::vector<Entry> &entries() {
    // This is a function-local static, so the table is built once on first use and then shared by
    // every test.
    static const std::vector<Entry> table = {
        {"settings_theme", "Dark", &SettingsRepository::getTheme, &SettingsRepository::saveTheme,
         "System Default"},
        {"settings_accent_name", "Neon Green", &SettingsRepository::getAccentColorName,
         &SettingsRepository::saveAccentColorName, "Crimson Red"},
        {"settings_auto_delete", "Never", &SettingsRepository::getAutoDelete, &SettingsRepository::saveAutoDelete,
         "After 90 Days"},
    };
    return table;
}

class SettingsRepositoryTest : public SettingsTestBase {
protected:
    SettingsRepository repository;
};

TEST_F(SettingsRepositoryTest, EmptyBoxReadsEveryDefault) {
    // The key is streamed into the failure message, so a mismatch names its setting.
    for (const Entry &entry : entries()) EXPECT_EQ(entry.get(repository), QString::fromUtf8(entry.defaultValue)) << entry.key;
}

TEST_F(SettingsRepositoryTest, SaveWritesTheTextUnderItsKeyAndSurvivesReopening) {
    for (const Entry &entry : entries()) run(entry.save(repository, QString::fromUtf8(entry.written)));
    // The box is reopened, so the checks below read what the box kept across a close.
    restart();
    // Exactly three keys are expected, which shows that saving writes nothing besides each entry's
    // own key.
    EXPECT_EQ(box->length(), int(entries().size()));
    for (const Entry &entry : entries()) {
        // The raw box value and the repository's answer are both checked, so the key name and the
        // read path must agree.
        EXPECT_EQ(box->get(BoxKey(entry.key)).toString(), QString::fromUtf8(entry.written)) << entry.key;
        EXPECT_EQ(entry.get(repository), QString::fromUtf8(entry.written)) << entry.key;
    }
}

TEST_F(SettingsRepositoryTest, SavingOneEntryLeavesTheOthersAtTheirDefaults) {
    for (std::size_t saved = 0; saved < entries().size(); ++saved) {
        // Each round starts with an empty box. For example, the round that saves
        // settings_accent_name must still read Dark for the theme and Never for auto-delete.
        run(box->clear());
        run(entries()[saved].save(repository, QString::fromUtf8(entries()[saved].written)));
        for (std::size_t i = 0; i < entries().size(); ++i) {
            const Entry &entry = entries()[i];
            EXPECT_EQ(entry.get(repository), QString::fromUtf8(i == saved ? entry.written : entry.defaultValue))
                << "saved " << entries()[saved].key << ", read " << entry.key;
        }
    }
}

TEST_F(SettingsRepositoryTest, StoredTextIsReadAsItStands) {
    // Nothing is checked against the lists: whatever text is stored is answered.
    for (const Entry &entry : entries()) run(box->put(BoxKey(entry.key), engine::Value(QStringLiteral("Sepia"))));
    for (const Entry &entry : entries()) EXPECT_EQ(entry.get(repository), QStringLiteral("Sepia")) << entry.key;
}

TEST_F(SettingsRepositoryTest, WriteThatFailsRaisesAndLeavesTheBoxAsItWas) {
    // A box that takes only maps refuses the texts of the settings.
    restart(BoxOpenOptions{nullptr, {}, BoxValueType::Map});
    for (const Entry &entry : entries()) {
        // The BoxError must reach the caller through the awaited task, and afterwards the getter
        // still answers the default.
        EXPECT_THROW(run(entry.save(repository, QString::fromUtf8(entry.written))), BoxError) << entry.key;
        EXPECT_EQ(entry.get(repository), QString::fromUtf8(entry.defaultValue)) << entry.key;
    }
    // No failed save leaves a partial entry behind.
    EXPECT_TRUE(box->isEmpty());
}

TEST_F(SettingsRepositoryTest, BoxThatIsNotOpenFailsTheWrite) {
    // The box is closed first, so each save must raise rather than return quietly.
    run(box->close());
    for (const Entry &entry : entries())
        EXPECT_THROW(run(entry.save(repository, QString::fromUtf8(entry.written))), BoxError) << entry.key;
}

TEST(AccentColorsTest, TableHoldsTheSixAccentsInOrder) {
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("Neon Green"), QStringLiteral("#69f0ae")},
        {QStringLiteral("Vibrant Orange"), QStringLiteral("#ff5a26")},
        {QStringLiteral("Ocean Blue"), QStringLiteral("#2196f3")},
        {QStringLiteral("Amethyst Purple"), QStringLiteral("#9c27b0")},
        {QStringLiteral("Crimson Red"), QStringLiteral("#e53935")},
        {QStringLiteral("Golden Yellow"), QStringLiteral("#ffc107")},
    };
    // This is an ASSERT so that the indexed loop below never reads past a shorter table.
    ASSERT_EQ(accentColors().size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(accentColors()[qsizetype(i)].name, expected[i].first) << i;
        // QColor::name() gives a lowercase #rrggbb string, which is why the expected hex strings
        // are lowercase.
        EXPECT_EQ(accentColors()[qsizetype(i)].color.name(), expected[i].second) << i;
        // name() drops alpha, so full opacity is checked separately.
        EXPECT_EQ(accentColors()[qsizetype(i)].color.alpha(), 255) << i;
    }
}

}  // namespace
