/*
 * Paints the car's outline, scaled to the item's logical size, with a gradient and a stroke on a
 * transparent image. The setters store a look value, signal it and request a repaint, which leads
 * to render() reading the fields again.
 */
#include "CarSilhouette.h"

#include "StageGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

CarSilhouette::CarSilhouette(QQuickItem *parent) : TrimmedDecoration(parent) {}

void CarSilhouette::setTopColor(const QColor &color)
{
    m_topColor = color;
    emit topColorChanged();
    repaint();
}

void CarSilhouette::setBottomColor(const QColor &color)
{
    m_bottomColor = color;
    emit bottomColorChanged();
    repaint();
}

void CarSilhouette::setStrokeColor(const QColor &color)
{
    m_strokeColor = color;
    emit strokeColorChanged();
    repaint();
}

void CarSilhouette::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    emit strokeWidthChanged();
    repaint();
}

QImage CarSilhouette::render(const QSize &size, qreal devicePixelRatio) const
{
    QImage car(size, QImage::Format_ARGB32_Premultiplied);
    car.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised memory, so it must be cleared even when nothing is drawn.
    car.fill(Qt::transparent);
    const QSizeF logical = QSizeF(size) / devicePixelRatio;
    // True when either side is zero or less; returning here avoids opening a painter on an image
    // without pixels.
    if (logical.isEmpty())
        return car;
    QPainterPath path;
    path.addPolygon(QPolygonF(StageGeometry::carOutline(logical.width(), logical.height())));
    path.closeSubpath();
    QLinearGradient fill(0, 0, 0, logical.height());
    fill.setColorAt(0, m_topColor);
    fill.setColorAt(1, m_bottomColor);
    QPainter painter(&car);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    return car;
}
