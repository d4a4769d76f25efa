#include "shot_facts.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>

namespace {

bool showsWholly(QQuickItem *item, QQuickItem *root) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) return false;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const auto inside = [&box](const QRectF &bounds) {
        // Half a pixel of slack for fractional positions.
        return bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box);
    };
    if (!inside(root->mapRectToScene(QRectF(0, 0, root->width(), root->height())))) return false;
    if (QQuickWindow *window = item->window(); window && !inside(QRectF(0, 0, window->width(), window->height())))
        return false;
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->opacity() <= 0.01) return false;
        if (p != item && p->clip() && !inside(p->mapRectToScene(QRectF(0, 0, p->width(), p->height()))))
            return false;
        if (p == root) break;
    }
    return true;
}

void collectTexts(QQuickItem *item, QQuickItem *root, QStringList &out) {
    if (!item->isVisible()) return;
    if ((item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
        showsWholly(item, root))
        out.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems()) collectTexts(child, root, out);
}

}  // namespace

QStringList ShotFacts::shownTexts(QQuickItem *root) {
    QStringList shown;
    if (root) collectTexts(root, root, shown);
    return shown;
}

QStringList ShotFacts::missingTexts(QQuickItem *root, const QStringList &wanted) {
    if (!root) return wanted;
    const QStringList shown = shownTexts(root);
    QStringList missing;
    for (const QString &text : wanted) {
        const bool found = std::any_of(shown.cbegin(), shown.cend(), [&text](const QString &s) { return s.contains(text); });
        if (!found) missing.append(text);
    }
    return missing;
}

int ShotFacts::colourCount(const QImage &image, const QRectF &area, int limit) {
    const QRect bounds = area.isEmpty() ? image.rect() : area.toAlignedRect().intersected(image.rect());
    QSet<QRgb> colours;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            colours.insert(image.pixel(x, y));
            if (colours.size() >= limit) return limit;
        }
    return int(colours.size());
}

QColor ShotFacts::colourAt(const QImage &image, const QPointF &point) {
    const QPoint at = point.toPoint();
    if (!image.valid(at)) return {};
    return image.pixelColor(at);
}

QString ShotFacts::faults(QQuickItem *root, const QImage &image, const QStringList &texts) {
    if (!root) return QStringLiteral("no item");
    QStringList out;
    const QSize expected(qRound(root->width()), qRound(root->height()));
    if (image.isNull() || image.size() != expected * (root->window() ? root->window()->effectiveDevicePixelRatio() : 1.0))
        out.append(QStringLiteral("the picture is %1x%2, the item %3x%4")
                       .arg(image.width()).arg(image.height()).arg(expected.width()).arg(expected.height()));
    else if (const int colours = colourCount(image, QRectF(), 8); colours < 8)
        out.append(QStringLiteral("the picture has only %1 colour(s)").arg(colours));
    if (const QStringList missing = missingTexts(root, texts); !missing.isEmpty())
        out.append(QStringLiteral("not shown: \"%1\" (shown: \"%2\")")
                       .arg(missing.join(QStringLiteral("\", \"")), shownTexts(root).join(QStringLiteral("\", \""))));
    return out.join(QStringLiteral("; "));
}

QRectF ShotFacts::boxIn(QQuickItem *item, QQuickItem *root) {
    if (!item || !root) return {};
    return item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
}
