/*
 * Loads an image whenever the store or the filename is assigned and paints it cropped to cover the
 * item. The two may be set in either order: while one is missing, the image stays null and
 * painting does nothing.
 */
#include "PhotoBackground.h"

#include "model/DeviceStore.h"

#include <QPainter>

PhotoBackground::PhotoBackground(QQuickItem *parent) : PaintedDecoration(parent) {}

void PhotoBackground::setStore(DeviceStore *store)
{
    m_store = store;
    emit storeChanged();
    reload();
}

void PhotoBackground::setFilename(const QString &filename)
{
    m_filename = filename;
    emit filenameChanged();
    reload();
}

void PhotoBackground::reload()
{
    std::optional<QImage> image;
    if (m_store && !m_filename.isEmpty())
        image = m_store->loadBackgroundImage(m_filename);
    // A failed load also ends as a null image, so the previous photo does not linger.
    m_image = image.value_or(QImage());
    emit shownChanged();
    update();
}

void PhotoBackground::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(0, 0, width(), height());
    painter->drawImage(target, m_image, coverSource(m_image.size(), target.size()));
}

QRectF PhotoBackground::coverSource(const QSizeF &imageSize, const QSizeF &target)
{
    if (imageSize.isEmpty() || target.isEmpty())
        return {};
    // The larger ratio covers both sides: a 400 by 300 image on a 200 by 200 target scales by 2/3,
    // so a 300 by 300 piece starting at x = 50 is used.
    const qreal scale = std::max(target.width() / imageSize.width(), target.height() / imageSize.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return {QPointF((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2), shown};
}
