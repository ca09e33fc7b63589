/*
 * Paints a closed car outline sized to the item, with a two-colour vertical fill under a stroke.
 * The setters store a value, emit its signal and ask for an update; paint() then reads all of them
 * afresh.
 */
#include "CarSilhouette.h"

#include "StageGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

CarSilhouette::CarSilhouette(QQuickItem *parent) : PaintedDecoration(parent)
{
    setAntialiasing(true);
}

void CarSilhouette::setTopColor(const QColor &color)
{
    m_topColor = color;
    emit topColorChanged();
    update();
}

void CarSilhouette::setBottomColor(const QColor &color)
{
    m_bottomColor = color;
    emit bottomColorChanged();
    update();
}

void CarSilhouette::setStrokeColor(const QColor &color)
{
    m_strokeColor = color;
    emit strokeColorChanged();
    update();
}

void CarSilhouette::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    emit strokeWidthChanged();
    update();
}

void CarSilhouette::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(StageGeometry::carOutline(width(), height())));
    path.closeSubpath();
    // Runs over the item's full height, so both end colours keep to its edges at any size.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, m_topColor);
    fill.setColorAt(1, m_bottomColor);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fill);
    // The pen is centred on the outline: at width 1.5, 0.75 falls on either side. Stroking after
    // the fill keeps the inner half visible.
    painter->strokePath(path, QPen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
}
