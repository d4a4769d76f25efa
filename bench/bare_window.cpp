// The floor of the start-up benchmark: a bare Qt Quick window of the same size with one centred text, the least
// any Qt Quick program needs to bring up a first frame on this machine.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(1280, 720);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Item { objectName: 'zentaphorApp'; width: 1280; height: 720\n"
                      "  Text { anchors.centerIn: parent; color: '#F5F5F7'; font.pixelSize: 28; text: 'Zentaphor' } }",
                      QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) return 1;
    root->setParentItem(window.contentItem());
    window.setColor(Qt::black);
    window.show();
    return QGuiApplication::exec();
}
