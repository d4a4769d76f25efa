#pragma once

// Whether a text shows in a picture, read from its pixels alone: for a QML test's grab and for a running program's
// screenshot alike.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace ShotInk {

namespace detail {

// The least difference, in one channel at least, between a text's ink and its ground for it to be read.
inline constexpr int kLeastContrast = 48;

inline int difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

struct Bin {
    qint64 red = 0, green = 0, blue = 0;
    int count = 0;
};

}  // namespace detail

// What keeps a text drawn in `colour` at `opacity` (its items' opacities multiplied) from showing in `box` (picture
// pixels) of `image`. Its ink is that colour laid over the box's ground (its most common colour: what the text lies
// on, or what covers it) at the colour's alpha times `opacity`. Faults: an ink too close to the ground to tell apart
// (a text in its ground's colour, a transparent one, one covered by something of its own colour), or too few pixels
// in the box that go from the ground toward the ink (a text covered, or not drawn there). Empty when the text shows.
inline QString faults(const QImage &image, const QRectF &box, const QColor &colour, qreal opacity = 1.0) {
    if (image.isNull()) return QStringLiteral("no picture");
    const QRect pixels = box.toAlignedRect().intersected(image.rect());
    if (pixels.width() < 2 || pixels.height() < 2)
        return QStringLiteral("its box %1,%2 %3x%4 lies outside the %5x%6 picture")
            .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()).arg(image.width()).arg(image.height());
    const QImage part = image.copy(pixels).convertToFormat(QImage::Format_RGB32);

    // The ground, to four bits a channel (a shade's gradient stays one colour), averaged over its pixels.
    QHash<QRgb, detail::Bin> bins;
    for (int y = 0; y < part.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            detail::Bin &bin = bins[line[x] & 0xF0F0F0];
            bin.red += qRed(line[x]);
            bin.green += qGreen(line[x]);
            bin.blue += qBlue(line[x]);
            ++bin.count;
        }
    }
    const detail::Bin top = *std::max_element(
        bins.cbegin(), bins.cend(), [](const detail::Bin &a, const detail::Bin &b) { return a.count < b.count; });
    const QRgb ground = qRgb(int(top.red / top.count), int(top.green / top.count), int(top.blue / top.count));

    const qreal alpha = std::clamp(colour.alphaF() * opacity, 0.0, 1.0);
    const auto over = [alpha](int ink, int below) { return qRound(ink * alpha + below * (1 - alpha)); };
    const QRgb ink = qRgb(over(colour.red(), qRed(ground)), over(colour.green(), qGreen(ground)),
                          over(colour.blue(), qBlue(ground)));
    const int contrast = detail::difference(ink, ground);
    if (contrast < detail::kLeastContrast)
        return QStringLiteral("its ink %1 (%2 at opacity %3) on %4 is too close to tell apart")
            .arg(QColor(ink).name(), colour.name(QColor::HexArgb))
            .arg(opacity)
            .arg(QColor(ground).name());

    // Glyph cores: pixels that go from the ground at least part of the way to the ink. A text seen through a
    // shade (a sheet's dimming) goes part of the way; one under something opaque goes none of it.
    const int toInk[3] = {qRed(ink) - qRed(ground), qGreen(ink) - qGreen(ground), qBlue(ink) - qBlue(ground)};
    const qint64 length = qint64(toInk[0]) * toInk[0] + qint64(toInk[1]) * toInk[1] + qint64(toInk[2]) * toInk[2];
    int inked = 0;
    for (int y = 0; y < part.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            const qint64 along = qint64(qRed(line[x]) - qRed(ground)) * toInk[0] +
                                 qint64(qGreen(line[x]) - qGreen(ground)) * toInk[1] +
                                 qint64(qBlue(line[x]) - qBlue(ground)) * toInk[2];
            inked += along * 5 >= length * 2 ? 1 : 0;  // two fifths of the way at least
        }
    }
    const int wanted = std::max(8, part.height() / 2);
    if (inked < wanted)
        return QStringLiteral("%1 pixel(s) toward its ink %2 from %3 in its box, %4 wanted")
            .arg(inked)
            .arg(QColor(ink).name(), QColor(ground).name())
            .arg(wanted);
    return {};
}

}  // namespace ShotInk
