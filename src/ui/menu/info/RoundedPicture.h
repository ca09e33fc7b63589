#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

/// A picture from the app's resources or a local file, scaled to fit the item
/// with its proportions kept, centred and clipped to a rounded rectangle.
/// Plain Qt Quick, so the page that shows it needs no effects module.
class RoundedPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit RoundedPicture(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    /// Reads the picture at once (qrc: or file:); the implicit size is its
    /// size, 0 by 0 when it cannot be read.
    void setSource(const QUrl &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter *painter) override;

    /// Where an image of \a imageSize is drawn inside \a bounds: as large as
    /// fits, proportions kept, centred.
    static QRectF fitted(const QSizeF &imageSize, const QRectF &bounds);

signals:
    void sourceChanged();
    void radiusChanged();

private:
    QUrl m_source;
    QImage m_image;
    qreal m_radius = 0;
};
