/*
 * Checks that the settings face's Qt properties follow the bloc's state, and that each invoked
 * change or load emits stateChanged even when the values do not change. It also checks that the
 * accent rows copy the accentColors() table, and that destroying the face closes the shared bloc
 * only when the face was built as its owner. Each test starts from the empty settings box of
 * SettingsTestBase, so the defaults show first.
 */
#include "settings_test_support.h"

#include "features/settings/presentation/settings_face.h"

#include <QSignalSpy>

using settingstest::SettingsTestBase;

namespace {

class SettingsFaceTest : public SettingsTestBase {
protected:
    // This is a shared pointer so that the test and the face hold the same bloc. The face's second
    // constructor argument decides whether destroying the face closes it.
    std::shared_ptr<SettingsBloc> bloc = std::make_shared<SettingsBloc>(std::make_shared<SettingsRepository>());
};

TEST_F(SettingsFaceTest, PropertiesFollowTheStateAndEveryStateNotifies) {
    SettingsFace face(bloc);
    // The spy is attached before any change, so its count includes every emission below.
    QSignalSpy changed(&face, &StateFace::stateChanged);
    // With an empty box the face shows the repository's defaults: the Dark theme and the first
    // accent's colour.
    EXPECT_EQ(face.property("theme").toString(), QStringLiteral("Dark"));
    EXPECT_EQ(face.property("accentColorValue").value<QColor>(), QColor(0x69, 0xF0, 0xAE));

    // The changes are invoked by name through the meta-object and finish later, so the properties
    // are read only after the spy has seen three signals.
    QMetaObject::invokeMethod(&face, "changeTheme", Q_ARG(QString, QStringLiteral("Light")));
    QMetaObject::invokeMethod(&face, "changeAccentColor", Q_ARG(QString, QStringLiteral("Ocean Blue")),
                              Q_ARG(QColor, QColor(0x21, 0x96, 0xF3)));
    QMetaObject::invokeMethod(&face, "changeAutoDelete", Q_ARG(QString, QStringLiteral("After 30 Days")));
    // This spins the event loop until there is at least one notification per change; ASSERT ends
    // the test if they never come.
    ASSERT_TRUE(testsupport::spinUntil([&] { return changed.count() >= 3; }));
    EXPECT_EQ(face.property("theme").toString(), QStringLiteral("Light"));
    EXPECT_EQ(face.property("accentColorName").toString(), QStringLiteral("Ocean Blue"));
    EXPECT_EQ(face.property("accentColorValue").value<QColor>(), QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(face.property("autoDelete").toString(), QStringLiteral("After 30 Days"));

    // A load that reads back the same values still notifies.
    QMetaObject::invokeMethod(&face, "loadSettings");
    // Four signals means three changes plus one load. The bloc still holds the Light theme that
    // was saved before.
    ASSERT_TRUE(testsupport::spinUntil([&] { return changed.count() >= 4; }));
    EXPECT_EQ(bloc->state().theme, QStringLiteral("Light"));
}

TEST_F(SettingsFaceTest, AccentRowsFollowTheTable) {
    // The face is built with false, so when this temporary dies at the end of the statement it
    // leaves the shared bloc open.
    const QVariantList rows = SettingsFace(bloc, false).property("accentColors").toList();
    // There must be one row per table entry, read back in the same order.
    ASSERT_EQ(rows.size(), accentColors().size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantMap row = rows[i].toMap();
        EXPECT_EQ(row.value(QStringLiteral("name")).toString(), accentColors()[i].name);
        EXPECT_EQ(row.value(QStringLiteral("color")).value<QColor>(), accentColors()[i].color);
    }
}

TEST_F(SettingsFaceTest, ClosesTheBlocOnlyWhenItOwnsIt) {
    { SettingsFace face(bloc, false); }
    // A face built with false leaves the bloc open when it is destroyed.
    EXPECT_FALSE(bloc->isClosed());
    { SettingsFace face(bloc); }
    // The default constructor makes the face the owner. The non-owning case runs first because
    // after this line the bloc is already closed.
    EXPECT_TRUE(bloc->isClosed());
}

}  // namespace
