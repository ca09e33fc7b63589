/*
 * Draws the plate's shape into an offscreen image at device resolution, then paints only the
 * shadow GaussianShadow makes of it. Each setter asks for a repaint, which PaintedDecoration holds
 * back while the item is hidden.
 */
#include "PlateGlow.h"

#include "GaussianShadow.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

PlateGlow::PlateGlow(QQuickItem *parent) : PaintedDecoration(parent)
{
    setAntialiasing(true);
}

void PlateGlow::setColor(const QColor &color)
{
    m_color = color;
    emit colorChanged();
    update();
}

void PlateGlow::setGlowColor(const QColor &color)
{
    m_glowColor = color;
    emit glowColorChanged();
    update();
}

void PlateGlow::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void PlateGlow::setGlowRadius(int radius)
{
    m_glowRadius = radius;
    emit glowRadiusChanged();
    update();
}

void PlateGlow::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size = (QSizeF(width(), height()) * dpr).toSize();
    // The plate is inset by the glow radius on each side: a 120 x 60 item with radius 10 holds a
    // 100 x 40 plate. An item no wider or higher than twice the radius has no plate, and nothing
    // is painted.
    const QRectF plate(m_glowRadius, m_glowRadius, width() - 2 * m_glowRadius, height() - 2 * m_glowRadius);
    if (size.isEmpty() || plate.isEmpty())
        return;
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(dpr);
    shape.fill(Qt::transparent);
    {
        // A rectangle's corners never round past half its shorter side.
        const qreal radius = std::min(m_cornerRadius, std::min(plate.width(), plate.height()) / 2);
        QPainter shapePainter(&shape);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.setPen(Qt::NoPen);
        shapePainter.setBrush(m_color);
        shapePainter.drawRoundedRect(plate, radius, radius);
    }
    // The shadow works on image pixels, so a radius of 10 at a ratio of 1.5 is passed as 15.
    if (m_glowColor.isValid())
        painter->drawImage(QRectF(0, 0, width(), height()),
                           GaussianShadow::of(shape, qRound(m_glowRadius * dpr), m_glowColor));
}
