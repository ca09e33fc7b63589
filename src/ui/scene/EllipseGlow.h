#pragma once

#include "PaintedDecoration.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

/// An elliptic glow: an ellipse filling the item, lit by a radial gradient
/// from `color` at its centre to transparent. Painted at full strength once
/// per size; a fading glow changes only the item's opacity.
class EllipseGlow : public PaintedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// Where the gradient reaches transparent, from the centre.
    Q_PROPERTY(qreal centerRadius READ centerRadius WRITE setCenterRadius NOTIFY centerRadiusChanged)
    /// The circle of full colour round the centre.
    Q_PROPERTY(qreal focalRadius READ focalRadius WRITE setFocalRadius NOTIFY focalRadiusChanged)

public:
    explicit EllipseGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal centerRadius() const { return m_centerRadius; }
    void setCenterRadius(qreal radius);
    qreal focalRadius() const { return m_focalRadius; }
    void setFocalRadius(qreal radius);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void centerRadiusChanged();
    void focalRadiusChanged();

private:
    QColor m_color;
    qreal m_centerRadius = 0;
    qreal m_focalRadius = 0;
};
