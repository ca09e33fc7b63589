#include "CarbonFiberBackground.h"

#include "ui/theme/AppTheme.h"

#include <QPainter>

// Not marked opaque, although it is: drawn like the other painted decorations,
// it needs no render pipeline of its own, which a software GL compiles at start.
CarbonFiberBackground::CarbonFiberBackground(QQuickItem *parent) : PaintedDecoration(parent) {}

void CarbonFiberBackground::paint(QPainter *painter)
{
    draw(painter, width(), height());
}

QImage CarbonFiberBackground::render(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    draw(&painter, size.width(), size.height());
    return image;
}

void CarbonFiberBackground::draw(QPainter *painter, qreal width, qreal height)
{
    painter->fillRect(QRectF(0, 0, width, height), QColor(AppTheme::kDeepBlack));
    // One period as a tile; the brush repeats it from the origin, so the
    // squares at the edges are cut off exactly as separate fills would be.
    QImage tile(kPeriod, kPeriod, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter tilePainter(&tile);
        QColor weave(Qt::white);
        weave.setAlphaF(float(kWeaveOpacity));
        tilePainter.fillRect(0, 0, kSquare, kSquare, weave);
        tilePainter.fillRect(kSquare, kSquare, kSquare, kSquare, weave);
    }
    painter->fillRect(QRectF(0, 0, width, height), QBrush(tile));
}
