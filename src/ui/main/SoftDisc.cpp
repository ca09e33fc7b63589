/*
 * Paints a disc whose colour fades out at the rim, and derives its implicit size from diameter and
 * blur.
 */
#include "SoftDisc.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

SoftDisc::SoftDisc(QQuickItem *parent) : PaintedDecoration(parent)
{
    setAntialiasing(true);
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

void SoftDisc::paint(QPainter *painter)
{
    const qreal outer = outerRadius();
    if (outer <= 0 || !m_color.isValid())
        return;
    QColor clear = m_color;
    // Same colour with zero alpha, so only the opacity changes along the fade.
    clear.setAlphaF(0);
    const QPointF centre(width() / 2, height() / 2);
    QRadialGradient fill(centre, outer, centre);
    fill.setColorAt(0, m_color);
    // With diameter 10 and blur 4 the outer radius is 9 and the solid part ends at 1/9 of it; a
    // blur beyond the radius leaves no solid part.
    fill.setColorAt(std::max(0.0, (m_diameter / 2 - m_blur) / outer), m_color);
    fill.setColorAt(1, clear);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(centre, outer, outer);
}
