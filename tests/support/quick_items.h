#pragma once
// Items of a Qt Quick scene found by their object name, for the tests that look into a window.

#include <QQuickItem>
#include <QString>

namespace testsupport {

// The first item named `name` in `root`'s visual item tree (depth first, `root` included), or null.
inline QQuickItem *findNamedItem(QQuickItem *root, const QString &name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findNamedItem(child, name)) return found;
    return nullptr;
}

}  // namespace testsupport
