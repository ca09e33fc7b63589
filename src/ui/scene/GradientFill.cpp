/*
 * Keeps gradient stops as two parallel lists and paints them over the item; the drawing sits in a
 * static method, so other painters can use it without an item.
 */
#include "GradientFill.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

GradientFill::GradientFill(QQuickItem *parent) : PaintedDecoration(parent) {}

void GradientFill::setColors(const QVariantList &colors)
{
    m_colors = colors;
    emit colorsChanged();
    update();
}

void GradientFill::setPositions(const QVariantList &positions)
{
    m_positions = positions;
    emit positionsChanged();
    update();
}

void GradientFill::setHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    emit horizontalChanged();
    update();
}

void GradientFill::paint(QPainter *painter)
{
    draw(painter, QRectF(0, 0, width(), height()), m_colors, m_positions, m_horizontal);
}

void GradientFill::draw(QPainter *painter, const QRectF &rect, const QVariantList &colors,
                        const QVariantList &positions, bool horizontal)
{
    // Stops are paired by index and surplus entries ignored: three colours with two positions use
    // the first two colours.
    const qsizetype stops = std::min(colors.size(), positions.size());
    if (stops == 0 || rect.isEmpty())
        return;
    QLinearGradient fill(rect.topLeft(), horizontal ? rect.topRight() : rect.bottomLeft());
    // Qt rejects stop positions outside 0 to 1, so 1.2 is clamped to 1 and its colour kept.
    for (qsizetype i = 0; i < stops; ++i)
        fill.setColorAt(std::clamp(positions.at(i).toReal(), 0.0, 1.0), colors.at(i).value<QColor>());
    painter->fillRect(rect, fill);
}
