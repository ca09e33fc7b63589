/*
 * Fills the item with a linear gradient built from two parallel lists, colours and positions. Each
 * setter requests an update, and paint() reads both lists afresh.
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
    // The lists may differ in length while QML sets them one by one; the surplus entries are
    // ignored.
    const qsizetype stops = std::min(m_colors.size(), m_positions.size());
    if (stops == 0 || width() <= 0 || height() <= 0)
        return;
    QLinearGradient fill(0, 0, m_horizontal ? width() : 0, m_horizontal ? 0 : height());
    // QGradient rejects positions outside 0 to 1, so 1.2 becomes 1.
    for (qsizetype i = 0; i < stops; ++i)
        fill.setColorAt(std::clamp(m_positions.at(i).toReal(), 0.0, 1.0), m_colors.at(i).value<QColor>());
    painter->fillRect(QRectF(0, 0, width(), height()), fill);
}
