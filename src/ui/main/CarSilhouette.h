#pragma once

#include "ui/scene/TrimmedDecoration.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

/// The drawn car: its outline filled with a vertical gradient and stroked
/// with round joins. Painted once per size; tilting and lifting only move
/// the finished picture, sampled smoothly. Drawn over only what the car
/// covers of its box: while it moves it is drawn every frame.
class CarSilhouette : public TrimmedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY topColorChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY bottomColorChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

public:
    static constexpr qreal kDefaultStrokeWidth = 1.5;

    explicit CarSilhouette(QQuickItem *parent = nullptr);

    QColor topColor() const { return m_topColor; }
    void setTopColor(const QColor &color);
    QColor bottomColor() const { return m_bottomColor; }
    void setBottomColor(const QColor &color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

    QImage render(const QSize &size, qreal devicePixelRatio) const override;

signals:
    void topColorChanged();
    void bottomColorChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

private:
    QColor m_topColor;
    QColor m_bottomColor;
    QColor m_strokeColor;
    qreal m_strokeWidth = kDefaultStrokeWidth;
};
