#pragma once

// What a page's screenshot shows, read from the grabbed picture and the item tree, so that a picture test fails
// when the page draws nothing or does not draw a text it names: a text hidden, clipped, in its ground's colour,
// transparent or covered (import ZentaphorTest; compare(ShotFacts.faults(page, grab.image, texts), "")).

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QRectF>
#include <QStringList>
#include <QtQml/qqml.h>

class ShotFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The entries of `wanted` that no text item under `root` shows: each must be the text of (or in the text of)
    // an effectively visible, not transparent text item whose whole box lies inside `root`, its window and every
    // clipping item above it.
    Q_INVOKABLE static QStringList missingTexts(QQuickItem *root, const QStringList &wanted);
    // The texts of the text items under `root` shown as missingTexts counts them.
    Q_INVOKABLE static QStringList shownTexts(QQuickItem *root);
    // The number of different colours in `area` of the picture (the whole picture when `area` is empty), counted
    // up to `limit`. One means a flat fill.
    Q_INVOKABLE static int colourCount(const QImage &image, const QRectF &area = QRectF(), int limit = 64);
    // The colour of the picture at `point` (invalid outside it).
    Q_INVOKABLE static QColor colourAt(const QImage &image, const QPointF &point);
    // What is wrong with `image`, a grab of `root` that should show `texts`: a picture of another size, a flat or
    // nearly flat fill (fewer than eight colours), texts not shown (missingTexts), or shown by no item whose ink
    // the picture shows (textFaults). Empty when nothing is.
    Q_INVOKABLE static QString faults(QQuickItem *root, const QImage &image, const QStringList &texts);
    // What keeps the text item `item` from showing in `image`, a grab of `root`, read from the pixels of its box:
    // its colour (at its opacity) against the ground it lies on, and enough pixels of it there, so that a text
    // drawn in its ground's colour, a transparent one or one something covers does not pass (ShotInk::faults).
    // Empty when it shows.
    Q_INVOKABLE static QString textFaults(const QImage &image, QQuickItem *item, QQuickItem *root);
    // Writes `image` to `path` (relative to the working folder); whether it could.
    Q_INVOKABLE static bool save(const QImage &image, const QString &path);
    // `item`'s box in the coordinates of a grab of `root`.
    Q_INVOKABLE static QRectF boxIn(QQuickItem *item, QQuickItem *root);
    // Whether `item` shows whole in a grab of `root`: visible, not transparent, and inside `root`, its window and
    // every clipping item above it.
    Q_INVOKABLE static bool shownWhole(QQuickItem *item, QQuickItem *root);
    // The sources of the pictures under `root` still loading, or ready and still fading in (network pictures);
    // a grab waits until there are none.
    Q_INVOKABLE static QStringList picturesInFlight(QQuickItem *root);
    // What is wrong with the picture of `item` (the first item from `item` down whose `url` is on the tests' image
    // server) in `image`, a grab of `root`: rows across its upper part must show the plain colour the server
    // paints that picture with, not a fallback block or an empty frame. Empty when they do.
    Q_INVOKABLE static QString pictureFaults(const QImage &image, QQuickItem *item, QQuickItem *root);
};
