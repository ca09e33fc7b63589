#pragma once

#include "ui/scene/PaintedDecoration.h"
#include <QImage>
#include <QtQml/qqmlregistration.h>

/// The default screen background: a faint diagonal checker of 6-point
/// squares with a 12-point period on the deepest black. It is painted into
/// a texture once per size, never per frame.
class CarbonFiberBackground : public PaintedDecoration
{
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int kPeriod = 12;
    static constexpr int kSquare = 6;
    static constexpr qreal kWeaveOpacity = 0.018;

    explicit CarbonFiberBackground(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    /// The pattern at \a size, one pixel per point.
    static QImage render(const QSize &size);
    /// Draws the pattern over (0, 0, width, height).
    static void draw(QPainter *painter, qreal width, qreal height);
};
