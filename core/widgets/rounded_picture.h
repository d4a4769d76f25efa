#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Draws the texture of `source` (an Image, usually hidden) filling this item as Image.PreserveAspectCrop does,
// cut to a rectangle with rounded corners of `radius`. The picture is drawn straight from its texture on a
// rounded mesh: no offscreen copy and no shader of its own, so many of them cost no more than plain pictures.
class RoundedPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit RoundedPicture(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    // The part of a picture of `pictureSize` shown in an item of `itemSize` (the middle part of the picture with
    // the item's proportions, as a crop fill shows it), in the picture's normalised coordinates.
    static QRectF croppedPart(QSizeF pictureSize, QSizeF itemSize);
    // The outline of a rectangle of `size` with corners of `radius` (at most half the shorter side), clockwise
    // from the top-left corner's upper end, `segments` steps per corner.
    static QList<QPointF> outline(QSizeF size, qreal radius, int segments);

signals:
    void sourceChanged();
    void radiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<QQuickItem> m_source;
    qreal m_radius = 0;
    QMetaObject::Connection m_providerConnection;
};
