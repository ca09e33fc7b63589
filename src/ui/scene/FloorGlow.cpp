/*
 * Paints an ellipse over the whole item with a round gradient that fades outwards, repainting
 * after a setter call even when the value is the same.
 */
#include "FloorGlow.h"

#include <QPainter>
#include <QRadialGradient>

FloorGlow::FloorGlow(QQuickItem *parent) : PaintedDecoration(parent)
{
    setAntialiasing(true);
}

void FloorGlow::setColor(const QColor &color)
{
    m_color = color;
    emit colorChanged();
    update();
}

void FloorGlow::setCenterRadius(qreal radius)
{
    m_centerRadius = radius;
    emit centerRadiusChanged();
    update();
}

void FloorGlow::setFocalRadius(qreal radius)
{
    m_focalRadius = radius;
    emit focalRadiusChanged();
    update();
}

void FloorGlow::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0 || m_centerRadius <= 0 || !m_color.isValid())
        return;
    QColor clear = m_color;
    clear.setAlphaF(0);
    const QPointF centre(width() / 2, height() / 2);
    // The gradient stays circular: in a 200 by 100 item with radii 100 and 0, the top edge, 50
    // out, still has half strength.
    QRadialGradient fill(centre, m_centerRadius, centre, m_focalRadius);
    fill.setColorAt(0, m_color);
    fill.setColorAt(1, clear);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}
