/*
 * Builds a disc as a fan of solid triangles inside a ring that fades to clear, or paints the same
 * look into a texture under the software renderer. Property changes only ask for an update; the
 * next updatePaintNode() then refills the node it already has. The outer radius sets the implicit
 * size, while the disc is centred in the actual size and does not stretch with it.
 */
#include "SoftDisc.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

SoftDisc::SoftDisc(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    resize();
}

void SoftDisc::setColor(const QColor &color)
{
    m_color = color;
    emit colorChanged();
    update();
}

void SoftDisc::setDiameter(qreal diameter)
{
    m_diameter = diameter;
    emit diameterChanged();
    resize();
}

void SoftDisc::setBlur(qreal blur)
{
    m_blur = blur;
    emit blurChanged();
    resize();
}

void SoftDisc::resize()
{
    const qreal side = 2 * outerRadius();
    setImplicitSize(side, side);
    update();
}

void SoftDisc::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The vertices are laid out around the item's centre, so a new size needs them rebuilt; a mere
    // move does not.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *SoftDisc::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    const qreal outer = outerRadius();
    // With nothing to show, the old node must be deleted here, as the scene graph leaves that to
    // this method when another node or null is returned.
    if (outer <= 0 || !m_color.isValid() || m_color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return imageNode(oldNode);
    // A hard rim (no blur) still gets a pixel of fade, as antialiasing would.
    const qreal inner = std::max(0.0, m_diameter / 2 - m_blur);
    // The default diameter 10 and blur 4 give inner 1 and fadeTo 9. With blur 0 both radii would
    // be 5, so fadeTo becomes 6.
    const qreal fadeTo = std::max(outer, inner + 1);
    // A fadeTo of 100 gives ceil(628.3 / 16) = 40 sides; one of 9 gives 4, raised to 12 so that a
    // small disc still looks round. At the cap of 256 there are 513 vertices, well within 16-bit
    // indices.
    const int sides = std::clamp(int(std::ceil(2 * M_PI * fadeTo / kMaxSide)), 12, 256);

    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
    }
    QSGGeometry *geometry = node->geometry();
    // The centre, then the solid rim and the clear rim, side by side.
    geometry->allocate(1 + 2 * sides, 9 * sides);
    // Premultiplied, as the scene graph blends.
    const float alpha = float(m_color.alphaF());
    const auto r = uchar(std::lround(m_color.redF() * alpha * 255));
    const auto g = uchar(std::lround(m_color.greenF() * alpha * 255));
    const auto b = uchar(std::lround(m_color.blueF() * alpha * 255));
    const auto a = uchar(std::lround(alpha * 255));
    const float cx = float(width() / 2);
    const float cy = float(height() / 2);
    QSGGeometry::ColoredPoint2D *v = geometry->vertexDataAsColoredPoint2D();
    v[0].set(cx, cy, r, g, b, a);
    for (int i = 0; i < sides; ++i) {
        const double angle = 2 * M_PI * i / sides;
        const auto dx = float(std::cos(angle));
        const auto dy = float(std::sin(angle));
        v[1 + 2 * i].set(cx + dx * float(inner), cy + dy * float(inner), r, g, b, a);
        // All zeros is fully clear in premultiplied form, so colour and alpha fade together across
        // the ring.
        v[2 + 2 * i].set(cx + dx * float(fadeTo), cy + dy * float(fadeTo), 0, 0, 0, 0);
    }
    quint16 *index = geometry->indexDataAsUShort();
    for (int i = 0; i < sides; ++i) {
        const auto in = quint16(1 + 2 * i);
        const auto out = quint16(in + 1);
        // The modulo closes the ring: with 12 sides, the last has in 23, out 24 and nextIn 1.
        const auto nextIn = quint16(1 + 2 * ((i + 1) % sides));
        const auto nextOut = quint16(nextIn + 1);
        // One triangle from the centre to the solid rim, then two that split the fading quad,
        // hence nine indices a side.
        const quint16 triangles[] = {0, in, nextIn, in, out, nextOut, in, nextOut, nextIn};
        std::copy(std::begin(triangles), std::end(triangles), index + 9 * i);
    }
    // The scene graph does not notice writes into the vertex data by itself; without this a reused
    // node could keep its old look.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}

// The software renderer draws no custom geometry: the same disc painted.
QSGNode *SoftDisc::imageNode(QSGNode *oldNode)
{
    auto *node = dynamic_cast<QSGImageNode *>(oldNode);
    if (!node) {
        delete oldNode;
        node = window()->createImageNode();
        // The node frees the texture it holds when the next paint sets a new one.
        node->setOwnsTexture(true);
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    QImage image((size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!image.isNull()) {
        image.setDevicePixelRatio(dpr);
        const qreal outer = outerRadius();
        QColor clear = m_color;
        clear.setAlphaF(0);
        const QPointF centre(width() / 2, height() / 2);
        QRadialGradient fill(centre, outer, centre);
        fill.setColorAt(0, m_color);
        // Stops are fractions of the outer radius, which the caller has checked is above zero:
        // diameter 10 and blur 4 stay solid up to 1 / 9.
        fill.setColorAt(std::max(0.0, (m_diameter / 2 - m_blur) / outer), m_color);
        fill.setColorAt(1, clear);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(centre, outer, outer);
    }
    node->setTexture(window()->createTextureFromImage(image));
    node->setRect(boundingRect());
    return node;
}
