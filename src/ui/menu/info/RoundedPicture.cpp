/*
 * Loads an image synchronously when the source is set and paints it through a rounded clip.
 * setSource() and setRadius() schedule a repaint; paint() asks fitted() for the target rectangle
 * each time, so a resized item needs no stored geometry.
 */
#include "RoundedPicture.h"

#include <QPainter>
#include <QPainterPath>

RoundedPicture::RoundedPicture(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedPicture::setSource(const QUrl &source)
{
    m_source = source;
    QString path;
    // QImage wants the resource form of the path: qrc:/a/b.png becomes :/a/b.png. Other schemes
    // leave the path empty and give a null image.
    if (source.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + source.path();
    else if (source.isLocalFile())
        path = source.toLocalFile();
    m_image = path.isEmpty() ? QImage() : QImage(path);
    setImplicitSize(m_image.width(), m_image.height());
    emit sourceChanged();
    update();
}

void RoundedPicture::setRadius(qreal radius)
{
    m_radius = radius;
    emit radiusChanged();
    update();
}

QRectF RoundedPicture::fitted(const QSizeF &imageSize, const QRectF &bounds)
{
    if (imageSize.isEmpty() || bounds.isEmpty())
        return {};
    const QSizeF size = imageSize.scaled(bounds.size(), Qt::KeepAspectRatio);
    // A 400 by 200 image in a 100 by 100 item scales to 100 by 50 and starts at y 25.
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void RoundedPicture::paint(QPainter *painter)
{
    const QRectF target = fitted(m_image.size(), boundingRect());
    if (target.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(target, m_radius, m_radius);
    painter->setClipPath(outline);
    painter->drawImage(target, m_image);
}
