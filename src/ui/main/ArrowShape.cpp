/*
 * Paints the arrow into a transparent image and, when a shadow is set, lays it over a blurred copy
 * of its own shape. Each setter stores its value, signals the change and asks for a repaint,
 * without comparing with the old value. render() reads all of these fields, measuring in logical
 * units while the image itself is sized in device pixels.
 */
#include "ArrowShape.h"

#include "StageGeometry.h"
#include "ui/scene/GaussianShadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

ArrowShape::ArrowShape(QQuickItem *parent) : TrimmedDecoration(parent) {}

void ArrowShape::setUp(bool up)
{
    m_up = up;
    emit upChanged();
    repaint();
}

void ArrowShape::setTopColor(const QColor &color)
{
    m_topColor = color;
    emit topColorChanged();
    repaint();
}

void ArrowShape::setBottomColor(const QColor &color)
{
    m_bottomColor = color;
    emit bottomColorChanged();
    repaint();
}

void ArrowShape::setStrokeColor(const QColor &color)
{
    m_strokeColor = color;
    emit strokeColorChanged();
    repaint();
}

void ArrowShape::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    emit strokeWidthChanged();
    repaint();
}

void ArrowShape::setInset(qreal inset)
{
    m_inset = inset;
    emit insetChanged();
    repaint();
}

void ArrowShape::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    emit shadowColorChanged();
    repaint();
}

void ArrowShape::setShadowRadius(int radius)
{
    m_shadowRadius = radius;
    emit shadowRadiusChanged();
    repaint();
}

QImage ArrowShape::render(const QSize &size, qreal devicePixelRatio) const
{
    QImage arrow(size, QImage::Format_ARGB32_Premultiplied);
    arrow.setDevicePixelRatio(devicePixelRatio);
    arrow.fill(Qt::transparent);
    const QSizeF logical = QSizeF(size) / devicePixelRatio;
    // With 300 pixels at ratio 3 the item is 100 wide; a shadow radius of 10 and an inset of 2
    // leave a box of 76.
    const qreal margin = m_shadowRadius + m_inset;
    const QRectF box(margin, margin, logical.width() - 2 * margin, logical.height() - 2 * margin);
    // The painter ends with this block, so the arrow is finished before the shadow reads its
    // pixels.
    if (box.width() > 0 && box.height() > 0) {
        QPainter painter(&arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(box.topLeft());
        const QList<QPointF> outline = StageGeometry::arrowOutline(m_up, box.width(), box.height());
        QPainterPath path;
        path.addPolygon(QPolygonF(outline));
        path.closeSubpath();
        QLinearGradient fill(0, 0, 0, box.height());
        fill.setColorAt(0, m_topColor);
        fill.setColorAt(1, m_bottomColor);
        painter.fillPath(path, fill);
        painter.strokePath(path, QPen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }
    // A default QColor is invalid, so there is no shadow until both radius and colour are set.
    if (m_shadowRadius <= 0 || !m_shadowColor.isValid())
        return arrow;
    // The blur counts device pixels: radius 10 at ratio 3 becomes 30.
    QImage picture = GaussianShadow::of(arrow, qRound(m_shadowRadius * devicePixelRatio), m_shadowColor);
    QPainter painter(&picture);
    painter.drawImage(QPointF(0, 0), arrow);
    return picture;
}
