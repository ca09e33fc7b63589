#pragma once

#include "PaintedDecoration.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

/// A filled circle with a soft edge, standing in for a blurred one. Painted
/// once per look; callers animate only its opacity and scale.
class SoftDisc : public PaintedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal diameter READ diameter WRITE setDiameter NOTIFY diameterChanged)
    /// Width of the soft edge on each side of the circle's rim.
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY blurChanged)

public:
    static constexpr qreal kDefaultDiameter = 10;
    static constexpr qreal kDefaultBlur = 4;

    explicit SoftDisc(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal diameter() const { return m_diameter; }
    void setDiameter(qreal diameter);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);

    /// Radius of the whole disc, soft edge included.
    qreal outerRadius() const { return m_diameter / 2 + m_blur; }

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void diameterChanged();
    void blurChanged();

private:
    void resize();

    QColor m_color;
    qreal m_diameter = kDefaultDiameter;
    qreal m_blur = kDefaultBlur;
};
