/*
 * Reads a page's grab and its item tree to tell a QML picture test what did not show. A text
 * counts as shown only when showsWholly accepts it: visible, sized, not nearly transparent, and
 * inside the root, the window and every clipping ancestor. shownTexts, missingTexts and faults all
 * reach it through textItems. faults runs the cheap checks first (size, colour count, missing
 * texts) and only then asks ShotInk, through textFaults, whether each text's ink is in the pixels.
 * pictureFaults separately compares a picture's upper middle with the colour
 * fakes::generatedPictureColour gives its path.
 */
#include "shot_facts.h"

#include "fakes/fake_services.h"
#include "shot_ink.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace {

// Rejects hidden or zero-sized items outright. Any other item must fit, in scene coordinates,
// inside the root, the window and each clipping ancestor.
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
    // Walks from the item upward and stops at root. An opacity of 0.01 or below anywhere on the
    // way hides the item, and only ancestors' clips count, never the item's own.
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->opacity() <= 0.01) return false;
        if (p != item && p->clip() && !inside(p->mapRectToScene(QRectF(0, 0, p->width(), p->height()))))
            return false;
        if (p == root) break;
    }
    return true;
}

void collectPicturesInFlight(QQuickItem *item, QStringList &out) {
    // Hidden items count too: a rounded picture draws its hidden content through a mask.
    if (item->inherits("QQuickImage")) {
        const QUrl source = item->property("source").toUrl();
        const int status = item->property("status").toInt();
        constexpr int kReady = 1, kLoading = 2;
        // A network picture fades in once ready; another picture may be half transparent for good.
        const bool fades = item->parentItem() && item->parentItem()->property("fadeDuration").isValid();
        // A picture is in flight while loading, or when ready but below full opacity under a
        // parent that has a fadeDuration property. An empty source never counts.
        if (!source.isEmpty() && (status == kLoading || (fades && status == kReady && item->opacity() < 1.0)))
            out.append(source.toString());
    }
    // Recurses into every child whatever its visibility, per the note above.
    for (QQuickItem *child : item->childItems()) collectPicturesInFlight(child, out);
}

// `item` or the first item under it with a picture address.
QQuickItem *withAddress(QQuickItem *item) {
    // Searches depth-first: the item itself first, then each child's subtree in order, so the
    // first match in tree order wins.
    if (!item->property("url").toString().isEmpty()) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = withAddress(child)) return found;
    return nullptr;
}

bool isText(QQuickItem *item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

void collectTexts(QQuickItem *item, QQuickItem *root, QList<QQuickItem *> &out) {
    // An invisible item hides its whole subtree, so its children are not visited.
    if (!item->isVisible()) return;
    if (isText(item) && showsWholly(item, root)) out.append(item);
    for (QQuickItem *child : item->childItems()) collectTexts(child, root, out);
}

QList<QQuickItem *> textItems(QQuickItem *root) {
    QList<QQuickItem *> items;
    // A null root yields no items.
    if (root) collectTexts(root, root, items);
    return items;
}

}  // namespace

QStringList ShotFacts::shownTexts(QQuickItem *root) {
    QStringList shown;
    // Reads the text property, which all three text types carry.
    for (QQuickItem *item : textItems(root)) shown.append(item->property("text").toString());
    return shown;
}

QStringList ShotFacts::missingTexts(QQuickItem *root, const QStringList &wanted) {
    // With no root, every wanted text is missing.
    if (!root) return wanted;
    const QStringList shown = shownTexts(root);
    QStringList missing;
    for (const QString &text : wanted) {
        // Matching is by substring: a wanted "Play" is found in a shown "Play now".
        const bool found = std::any_of(shown.cbegin(), shown.cend(), [&text](const QString &s) { return s.contains(text); });
        if (!found) missing.append(text);
    }
    return missing;
}

int ShotFacts::colourCount(const QImage &image, const QRectF &area, int limit) {
    // An empty area means the whole picture. Otherwise the area is widened to whole pixels and
    // clipped to the picture, so an area lying wholly outside counts 0 colours.
    const QRect bounds = area.isEmpty() ? image.rect() : area.toAlignedRect().intersected(image.rect());
    QSet<QRgb> colours;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            colours.insert(image.pixel(x, y));
            // Stops scanning once the limit is reached, so a busy picture costs only the pixels it
            // takes to find `limit` colours.
            if (colours.size() >= limit) return limit;
        }
    return int(colours.size());
}

QColor ShotFacts::colourAt(const QImage &image, const QPointF &point) {
    // Rounds to the nearest pixel; a point outside the picture gives an invalid QColor.
    const QPoint at = point.toPoint();
    if (!image.valid(at)) return {};
    return image.pixelColor(at);
}

QString ShotFacts::faults(QQuickItem *root, const QImage &image, const QStringList &texts) {
    if (!root) return QStringLiteral("no item");
    QStringList out;
    const QSize expected(qRound(root->width()), qRound(root->height()));
    // The grab is in device pixels: a 400x300 item on a window with ratio 2 needs an 800x600
    // picture, and without a window the ratio is 1. Colours are counted only for a picture of the
    // right size, capped at 8 so the scan stops early.
    if (image.isNull() || image.size() != expected * (root->window() ? root->window()->effectiveDevicePixelRatio() : 1.0))
        out.append(QStringLiteral("the picture is %1x%2, the item %3x%4")
                       .arg(image.width()).arg(image.height()).arg(expected.width()).arg(expected.height()));
    else if (const int colours = colourCount(image, QRectF(), 8); colours < 8)
        out.append(QStringLiteral("the picture has only %1 colour(s)").arg(colours));
    // Missing texts are reported together with everything that is shown, so the failure can be
    // read at once.
    const QStringList missing = missingTexts(root, texts);
    if (!missing.isEmpty())
        out.append(QStringLiteral("not shown: \"%1\" (shown: \"%2\")")
                       .arg(missing.join(QStringLiteral("\", \"")), shownTexts(root).join(QStringLiteral("\", \""))));
    // Any earlier fault returns here: the ink check needs a correctly sized, non-flat picture with
    // every text shown.
    if (!out.isEmpty()) return out.join(QStringLiteral("; "));
    // Each text drawn: one of the items showing it shows its ink in the picture.
    const QList<QQuickItem *> shown = textItems(root);
    // A text passes when at least one item showing it passes ShotInk. Each item's fault is kept,
    // and an empty one ends the search.
    for (const QString &text : texts) {
        QStringList inkFaults;
        for (QQuickItem *item : shown) {
            if (!item->property("text").toString().contains(text)) continue;
            inkFaults.append(textFaults(image, item, root));
            if (inkFaults.last().isEmpty()) break;
        }
        // Fails only if no item gave an empty fault; the message then lists every item's reason.
        if (!inkFaults.contains(QString()))
            out.append(QStringLiteral("\"%1\" is not drawn: %2").arg(text, inkFaults.join(QStringLiteral(", "))));
    }
    return out.join(QStringLiteral("; "));
}

QString ShotFacts::textFaults(const QImage &image, QQuickItem *item, QQuickItem *root) {
    // A root of zero width would leave no scale below, so it is reported as no item.
    if (!item || !root || root->width() <= 0) return QStringLiteral("no item");
    if (!isText(item)) return QStringLiteral("%1 is no text").arg(item->objectName());
    qreal opacity = 1;
    // Multiplies opacities from the item up to, but not including, root, since the grab is of
    // root: 0.5 under 0.8 gives 0.4.
    for (QQuickItem *p = item; p && p != root; p = p->parentItem()) opacity *= p->opacity();
    // The grab's pixels per item unit (the device pixel ratio).
    const qreal scale = image.width() / root->width();
    // For a root 400 wide grabbed 800 wide, scale is 2, and a box at (10,20) of 50x12 is read at
    // (20,40) as 100x24.
    const QRectF box = boxIn(item, root);
    return ShotInk::faults(image, QRectF(box.topLeft() * scale, box.size() * scale),
                           item->property("color").value<QColor>(), opacity);
}

// A null image is never written and gives false.
bool ShotFacts::save(const QImage &image, const QString &path) { return !image.isNull() && image.save(path); }

QRectF ShotFacts::boxIn(QQuickItem *item, QQuickItem *root) {
    if (!item || !root) return {};
    // Uses the item's own rectangle, so children or content reaching past it are not included.
    return item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
}

// A null item or root counts as not shown.
bool ShotFacts::shownWhole(QQuickItem *item, QQuickItem *root) { return item && root && showsWholly(item, root); }

QStringList ShotFacts::picturesInFlight(QQuickItem *root) {
    QStringList inFlight;
    if (root) collectPicturesInFlight(root, inFlight);
    return inFlight;
}

QString ShotFacts::pictureFaults(const QImage &image, QQuickItem *item, QQuickItem *root) {
    if (!item || !root) return QStringLiteral("no item");
    // The address is looked up from `item` down, so `item` may be a delegate that wraps the
    // picture.
    QQuickItem *picture = withAddress(item);
    if (!picture) return QStringLiteral("no picture with an address under %1").arg(item->objectName());
    const QString url = picture->property("url").toString();
    const QRectF itemBox = boxIn(picture, root);
    // Boxes under 20 item units in either direction are reported instead of sampled; this is
    // measured in item units, not pixels.
    if (itemBox.width() < 20 || itemBox.height() < 20)
        return QStringLiteral("the picture's box is %1x%2").arg(itemBox.width()).arg(itemBox.height());
    // In the grab's pixels (the device pixel ratio).
    const qreal scale = root->width() > 0 ? image.width() / root->width() : 1.0;
    const QRectF box(itemBox.topLeft() * scale, itemBox.size() * scale);
    // The server's pictures are plain down to their initials (below 28 % of their height, less a crop of a few per
    // cent). Some rows of that part may lie under a shade a page lays over the edge of its content, so enough
    // rows of it, each across the middle of the box, must show the picture's colour.
    const QColor expected = QColor::fromRgb(fakes::generatedPictureColour(QUrl(url).path()));
    // Samples the middle 60 % across and from 4 % to 26 % down. For a 200x300 pixel box at the
    // origin, that is x 40 to 160 and y 12 to 78.
    const QRect pixels = QRectF(box.x() + box.width() * 0.2, box.y() + box.height() * 0.04, box.width() * 0.6,
                                box.height() * 0.22)
                             .toAlignedRect()
                             .intersected(image.rect());
    if (pixels.isEmpty()) return QStringLiteral("the picture's box lies outside the grab");
    constexpr int kTolerance = 12;  // scaling and edge smoothing move a channel a little
    // For that 300-pixel-tall box, wantedRows is max(3, 12) = 12, while small boxes still need 3
    // rows.
    const int wantedRows = std::max(3, int(box.height() * 0.04));
    int plainRows = 0;
    QColor seen;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        int matching = 0;
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool near = std::abs(c.red() - expected.red()) <= kTolerance &&
                              std::abs(c.green() - expected.green()) <= kTolerance &&
                              std::abs(c.blue() - expected.blue()) <= kTolerance;
            // Only the first off-colour pixel is kept, so the message can name it.
            if (near)
                ++matching;
            else if (!seen.isValid())
                seen = c;
        }
        // A row is plain when at least nine tenths of it match: 108 pixels of a 120-pixel row.
        if (matching * 10 >= pixels.width() * 9) ++plainRows;
    }
    // An empty result means the picture passed.
    if (plainRows >= wantedRows) return {};
    return QStringLiteral("%1 shows %2 in place of its picture's %3 (%4 of %5 rows, %6 wanted)")
        .arg(url, seen.name(), expected.name())
        .arg(plainRows)
        .arg(pixels.height())
        .arg(wantedRows);
}
