/*
 * Paints a border as a filled path, one rounded rectangle with a smaller one cut out of it, under
 * a horizontal gradient. The setters store, notify and ask for a repaint, and paint works out the
 * geometry from the current size.
 */
#include "GradientRing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

GradientRing::GradientRing(QQuickItem *parent) : PaintedDecoration(parent)
{
    setAntialiasing(true);
}

void GradientRing::setStartColor(const QColor &color)
{
    m_startColor = color;
    emit startColorChanged();
    update();
}

void GradientRing::setEndColor(const QColor &color)
{
    m_endColor = color;
    emit endColorChanged();
    update();
}

void GradientRing::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void GradientRing::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    emit borderWidthChanged();
    update();
}

void GradientRing::paint(QPainter *painter)
{
    const QRectF outer(0, 0, width(), height());
    if (outer.isEmpty() || m_borderWidth <= 0)
        return;
    // As a rectangle's border: the corners never round past half the shorter
    // side, and the inner edge follows the outer one a border width in.
    const qreal radius = std::min(m_cornerRadius, std::min(outer.width(), outer.height()) / 2);
    const QRectF inner = outer.adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    QPainterPath ring;
    ring.addRoundedRect(outer, radius, radius);
    // A border of 20 in an item 40 high leaves no inside, so the whole rounded shape is filled.
    if (!inner.isEmpty()) {
        // At 100 by 40 with corner radius 30 and border 3, the outer radius is 20 and the inner
        // 17, which keeps the border even round the corners.
        const qreal innerRadius = std::max(0.0, radius - m_borderWidth);
        ring.addRoundedRect(inner, innerRadius, innerRadius);
    }
    // Points within both rectangles are crossed twice and stay unfilled, which makes the hole.
    ring.setFillRule(Qt::OddEvenFill);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, m_startColor);
    fill.setColorAt(1, m_endColor);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(ring, fill);
}
