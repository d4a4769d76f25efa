#include "core/widgets/backdrop_watch.h"

#include <QColor>
#include <QQmlListProperty>
#include <QQuickWindow>
#include <QTransform>
#include <QUrl>

#include <cstring>

namespace {

// FNV-1a over the bytes of the values mixed in.
struct Fingerprint {
    quint64 value = 14695981039346656037ull;

    void mix(const void *data, size_t size) {
        const auto *bytes = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    template <typename T>
    void add(const T &v) {
        mix(&v, sizeof v);
    }
    void add(const QRectF &r) {
        add(r.x());
        add(r.y());
        add(r.width());
        add(r.height());
    }
    void add(const QString &s) { mix(s.constData(), size_t(s.size()) * sizeof(QChar)); }
};

// What an item shows, beyond its place: a picture's source and load state, a text's text, a fill's colour.
void addContent(const QQuickItem *item, Fingerprint &print) {
    const QMetaObject *meta = item->metaObject();
    if (item->inherits("QQuickImageBase")) {
        print.add(item->property("status").toInt());
        print.add(item->property("source").toUrl().toString());
        print.add(item->property("currentFrame").toInt());
    } else if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
        print.add(item->property("text").toString());
        print.add(item->property("color").value<QColor>().rgba());
    } else if (meta->indexOfProperty("color") >= 0) {
        print.add(item->property("color").value<QColor>().rgba());
    }
}

// The map from `item`'s coordinates to the scene, from its parent's: a translation by its place unless it is
// scaled, rotated or transformed, which few items are (those ask the item, at the cost of a walk to the root).
QTransform toScene(const QQuickItem *item, const QTransform &parentToScene) {
    auto *mutableItem = const_cast<QQuickItem *>(item);
    QQmlListProperty<QQuickTransform> transforms = mutableItem->transform();
    if (item->rotation() == 0 && item->scale() == 1 && transforms.count(&transforms) == 0)
        return QTransform::fromTranslate(item->x(), item->y()) * parentToScene;
    bool ok = false;
    return item->itemTransform(nullptr, &ok);
}

// Mixes in `item` and its subtree where it lies under `under`; `itemToScene` maps the item's coordinates to the
// scene. A clipping item beside the area ends the walk there: nothing of its subtree is drawn under the area.
void walk(const QQuickItem *item, const QTransform &itemToScene, const QRectF &under, Fingerprint &print) {
    if (!item->isVisible() || item->opacity() <= 0) {
        // A hidden picture may still be drawn by another item (a rounded picture draws its hidden image's texture).
        if (item->inherits("QQuickImageBase") && itemToScene.mapRect(item->boundingRect()).intersects(under))
            addContent(item, print);
        return;
    }
    const QRectF rect = itemToScene.mapRect(item->boundingRect());
    const bool covered = rect.intersects(under);
    if (covered) {
        print.add(item);
        print.add(rect);
        print.add(item->opacity());
        print.add(item->z());
        addContent(item, print);
    } else if (item->clip()) {
        return;
    }
    const auto children = item->childItems();
    for (const QQuickItem *child : children) walk(child, toScene(child, itemToScene), under, print);
}

}  // namespace

BackdropWatch::BackdropWatch(QObject *parent) : QObject(parent) {}

void BackdropWatch::setBackdrop(QQuickItem *item) {
    if (m_backdrop == item) return;
    m_backdrop = item;
    emit backdropChanged();
    emit changed();
}

void BackdropWatch::setArea(QQuickItem *item) {
    if (m_area == item) return;
    disconnect(m_windowOfArea);
    m_area = item;
    if (item) {
        m_windowOfArea = connect(item, &QQuickItem::windowChanged, this, &BackdropWatch::follow);
        follow(item->window());
    } else {
        follow(nullptr);
    }
    emit areaChanged();
}

void BackdropWatch::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    m_last = 0;
    emit activeChanged();
}

void BackdropWatch::follow(QQuickWindow *window) {
    if (m_window == window) return;
    disconnect(m_frames);
    m_window = window;
    // Every frame passes here before the scene is synchronised, so a copy asked for now is drawn in that frame.
    if (window)
        m_frames = connect(window, &QQuickWindow::afterAnimating, this, &BackdropWatch::check);
}

quint64 BackdropWatch::fingerprint() const {
    if (!m_backdrop || !m_area || !m_area->window()) return 0;
    Fingerprint print;
    const QRectF under = m_area->mapRectToScene(QRectF(0, 0, m_area->width(), m_area->height()));
    print.add(under);
    print.add(m_backdrop->mapRectToScene(QRectF(0, 0, m_backdrop->width(), m_backdrop->height())));
    bool ok = false;
    const QTransform backdropToScene = m_backdrop->itemTransform(nullptr, &ok);
    walk(m_backdrop, backdropToScene, under, print);
    return print.value;
}

void BackdropWatch::check() {
    if (!m_active || !m_area || !m_area->isVisible()) return;
    const quint64 now = fingerprint();
    if (now == m_last) return;
    m_last = now;
    emit changed();
}
