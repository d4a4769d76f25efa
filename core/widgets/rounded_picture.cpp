/*
 * Draws a source item's texture on a triangle fan shaped as a rounded rectangle. updatePaintNode
 * takes the source's texture provider and picks the crop that fills the item while keeping the
 * picture's proportions. It then rebuilds a PictureNode whose vertices carry both an outline
 * position and the matching texture coordinate. Changes of source, radius or size, and texture
 * changes signalled by the provider, schedule another update. With no texture, or with an empty
 * item or texture, the node is removed and nothing is drawn.
 */
#include "core/widgets/rounded_picture.h"

#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>

#include <algorithm>
#include <cmath>

namespace {

// Eight segments give nine points per corner, so a rounded mesh has 36 outline points plus the
// centre.
constexpr int kCornerSegments = 8;

class PictureNode : public QSGGeometryNode {
public:
    // The geometry starts empty and is sized in build; 16-bit indices are ample for the 37
    // vertices used.
    PictureNode()
        : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 0, 0, QSGGeometry::UnsignedShortType) {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
        // The scene graph uses the opaque material when the node's opacity is 1 and the other one
        // otherwise, so both are given the same texture and sampling below.
        setOpaqueMaterial(&m_opaqueMaterial);
    }

    void setTexture(QSGTexture *texture) {
        // The cast lets both materials share one loop; QSGTextureMaterial derives from
        // QSGOpaqueTextureMaterial.
        for (QSGOpaqueTextureMaterial *m : {static_cast<QSGOpaqueTextureMaterial *>(&m_material), &m_opaqueMaterial}) {
            m->setTexture(texture);
            m->setFiltering(QSGTexture::Linear);
            // Clamping keeps samples at the crop's rim from wrapping around to the opposite edge
            // of the texture.
            m->setHorizontalWrapMode(QSGTexture::ClampToEdge);
            m->setVerticalWrapMode(QSGTexture::ClampToEdge);
        }
        markDirty(DirtyMaterial);
    }

    // A fan around the centre over the outline, textured with `part` of the texture's `sub` rectangle.
    void build(QSizeF size, qreal radius, QRectF part, QRectF sub) {
        const QList<QPointF> points = RoundedPicture::outline(size, radius, kCornerSegments);
        const int n = int(points.size());
        // Allocates n outline points plus the centre, and n triangles of three indices each.
        m_geometry.allocate(n + 1, n * 3);
        auto *v = m_geometry.vertexDataAsTexturedPoint2D();
        const auto texel = [&](QPointF p) {
            // Maps an item point first into the cropped part of the picture, then into the
            // sub-rectangle the texture occupies. For example, with part (0.25, 0, 0.5, 1), an
            // item 100 wide and a point at x 50, u is 0.5, which is also the texture x when sub
            // spans 0 to 1.
            const qreal u = part.x() + part.width() * p.x() / size.width();
            const qreal t = part.y() + part.height() * p.y() / size.height();
            return QPointF(sub.x() + sub.width() * u, sub.y() + sub.height() * t);
        };
        const QPointF centre(size.width() / 2, size.height() / 2);
        const QPointF c = texel(centre);
        v[0].set(float(centre.x()), float(centre.y()), float(c.x()), float(c.y()));
        for (int i = 0; i < n; ++i) {
            const QPointF t = texel(points[i]);
            v[i + 1].set(float(points[i].x()), float(points[i].y()), float(t.x()), float(t.y()));
        }
        quint16 *index = m_geometry.indexDataAsUShort();
        for (int i = 0; i < n; ++i) {
            index[i * 3] = 0;
            index[i * 3 + 1] = quint16(i + 1);
            // The modulo closes the fan: the last triangle joins the last outline point back to
            // the first, at index 1.
            index[i * 3 + 2] = quint16((i + 1) % n + 1);
        }
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    QSGOpaqueTextureMaterial m_opaqueMaterial;
};

}  // namespace

RoundedPicture::RoundedPicture(QQuickItem *parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void RoundedPicture::setSource(QQuickItem *source) {
    if (m_source == source) return;
    m_source = source;
    update();
    emit sourceChanged();
}

void RoundedPicture::setRadius(qreal radius) {
    if (qFuzzyCompare(m_radius, radius)) return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void RoundedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a size change alters the mesh; moving the item needs no rebuild.
    if (newGeometry.size() != oldGeometry.size()) update();
}

QRectF RoundedPicture::croppedPart(QSizeF pictureSize, QSizeF itemSize) {
    // Empty sizes give the whole picture, which also avoids dividing by zero.
    if (pictureSize.isEmpty() || itemSize.isEmpty()) return QRectF(0, 0, 1, 1);
    const qreal picture = pictureSize.width() / pictureSize.height();
    const qreal item = itemSize.width() / itemSize.height();
    // For example, a 200×100 picture in a 100×100 item gives picture 2 and item 1, so w is 0.5 and
    // the middle half (0.25, 0, 0.5, 1) is shown.
    if (picture > item) {
        const qreal w = item / picture;
        return QRectF((1 - w) / 2, 0, w, 1);
    }
    const qreal h = picture / item;
    return QRectF(0, (1 - h) / 2, 1, h);
}

QList<QPointF> RoundedPicture::outline(QSizeF size, qreal radius, int segments) {
    // The radius is clamped to the range from 0 to half the shorter side; a 100×40 size with
    // radius 30 uses 20.
    const qreal r = std::clamp(radius, qreal(0), std::min(size.width(), size.height()) / 2);
    const qreal w = size.width();
    const qreal h = size.height();
    // A zero radius or no segments gives the four plain corners, which still form a valid fan
    // around the centre.
    if (r <= 0 || segments < 1) return {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
    // Corner centres and the angle each corner's arc starts at (clockwise on screen, y down).
    const struct {
        QPointF centre;
        qreal start;
    } corners[] = {{{r, r}, M_PI}, {{w - r, r}, M_PI * 1.5}, {{w - r, h - r}, 0}, {{r, h - r}, M_PI * 0.5}};
    QList<QPointF> points;
    points.reserve(4 * (segments + 1));
    for (const auto &corner : corners)
        for (int i = 0; i <= segments; ++i) {
            // Each corner includes both ends of its arc, so the straight sides are the edges
            // between one corner's last point and the next corner's first.
            const qreal a = corner.start + M_PI / 2 * i / segments;
            points.append(corner.centre + QPointF(r * std::cos(a), r * std::sin(a)));
        }
    return points;
}

QSGNode *RoundedPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *) {
    QSGTextureProvider *provider = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    // The connection is remade on every update because the source or its provider may have
    // changed. It is queued so that update() runs in this item's thread rather than in the thread
    // where the provider emits.
    QObject::disconnect(m_providerConnection);
    if (provider)
        m_providerConnection = connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update,
                                       Qt::QueuedConnection);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0 || texture->textureSize().isEmpty()) {
        // Deleting the old node and returning null removes the picture from the scene.
        delete old;
        return nullptr;
    }
    // This item only ever returns a PictureNode, so the cast holds.
    auto *node = static_cast<PictureNode *>(old);
    if (!node) node = new PictureNode;
    node->setTexture(texture);
    node->build(size(), m_radius, croppedPart(texture->textureSize(), size()), texture->normalizedTextureSubRect());
    return node;
}
