/*
 * Stores a colour and two radii, each setter notifying and asking for a repaint, and paints them
 * as a circular gradient cut to an ellipse.
 */
#include "EllipseGlow.h"

#include <QPainter>
#include <QRadialGradient>

EllipseGlow::EllipseGlow(QQuickItem *parent) : PaintedDecoration(parent)
{
    setAntialiasing(true);
}

void EllipseGlow::setColor(const QColor &color)
{
    m_color = color;
    emit colorChanged();
    update();
}

void EllipseGlow::setCenterRadius(qreal radius)
{
    m_centerRadius = radius;
    emit centerRadiusChanged();
    update();
}

void EllipseGlow::setFocalRadius(qreal radius)
{
    m_focalRadius = radius;
    emit focalRadiusChanged();
    update();
}

void EllipseGlow::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0 || m_centerRadius <= 0 || !m_color.isValid())
        return;
    QColor clear = m_color;
    clear.setAlphaF(0);
    const QPointF centre(width() / 2, height() / 2);
    // With focal radius 10 and centre radius 30 the colour is full up to 10 out, half at 20 and
    // gone at 30.
    QRadialGradient fill(centre, m_centerRadius, centre, m_focalRadius);
    fill.setColorAt(0, m_color);
    fill.setColorAt(1, clear);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}
