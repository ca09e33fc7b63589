#pragma once

#include "PaintedDecoration.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

/// A plate's glow: the soft shadow, in `glowColor`, of a rounded plate in
/// `color` (whose alpha sets the glow's strength). Only the glow is painted,
/// not the plate: whoever shows it draws its own fill above it. Painted once
/// per size and colour; fading it in and out is the item's opacity.
///
/// The item reaches `glowRadius` beyond the plate on each side, for the glow.
class PlateGlow : public PaintedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY glowColorChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(int glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowRadiusChanged)

public:
    explicit PlateGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor glowColor() const { return m_glowColor; }
    void setGlowColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    int glowRadius() const { return m_glowRadius; }
    void setGlowRadius(int radius);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void glowColorChanged();
    void cornerRadiusChanged();
    void glowRadiusChanged();

private:
    QColor m_color;
    QColor m_glowColor;
    qreal m_cornerRadius = 0;
    int m_glowRadius = 0;
};
