#pragma once

#include "PaintedDecoration.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

/// A rounded rectangle's border, `borderWidth` wide inside the item's edge,
/// coloured by a gradient from `startColor` on the left to `endColor` on the
/// right. Painted once per size and colours.
class GradientRing : public PaintedDecoration
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY startColorChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY endColorChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)

public:
    explicit GradientRing(QQuickItem *parent = nullptr);

    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);

    void paint(QPainter *painter) override;

signals:
    void startColorChanged();
    void endColorChanged();
    void cornerRadiusChanged();
    void borderWidthChanged();

private:
    QColor m_startColor;
    QColor m_endColor;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 1;
};
