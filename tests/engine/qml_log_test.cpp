// The QML engine's warnings reach the log category of their own, at warning level, with the file and line.
#include "engine/qml_log.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <memory>

namespace {

struct Logged {
    QtMsgType type;
    QString category;
    QString text;
};

QList<Logged> g_logged;

void record(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    g_logged.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
}

// Creates an item from `qml` in `engine` and answers what was logged meanwhile.
QList<Logged> logOf(QQmlEngine &engine, const QByteArray &qml) {
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(record);
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/probe/Broken.qml")));
    std::unique_ptr<QObject> object(component.create());
    qInstallMessageHandler(previous);
    return g_logged;
}

const QByteArray kBrokenBinding = "import QtQml\nQtObject { property int width: missingThing.width }\n";

TEST(QmlLog, CategoryIsOnAtWarningLevelOnly) {
    EXPECT_TRUE(engine::lcQml().isWarningEnabled());
    EXPECT_TRUE(engine::lcQml().isCriticalEnabled());
    EXPECT_FALSE(engine::lcQml().isDebugEnabled());
    EXPECT_FALSE(engine::lcQml().isInfoEnabled());
    EXPECT_EQ(QString::fromLatin1(engine::lcQml().categoryName()), QStringLiteral("zentaphor.qml"));
}

TEST(QmlLog, BrokenBindingIsLoggedInTheCategoryWithItsPlace) {
    QQmlEngine engine;
    engine::routeQmlWarningsToLog(&engine);
    engine::routeQmlWarningsToLog(&engine);  // a second call adds no second route
    const QList<Logged> logged = logOf(engine, kBrokenBinding);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].type, QtWarningMsg);
    EXPECT_EQ(logged[0].category, QStringLiteral("zentaphor.qml"));
    EXPECT_TRUE(logged[0].text.contains(QStringLiteral("qrc:/probe/Broken.qml:2"))) << qPrintable(logged[0].text);
    EXPECT_TRUE(logged[0].text.contains(QStringLiteral("missingThing"))) << qPrintable(logged[0].text);
}

}  // namespace
