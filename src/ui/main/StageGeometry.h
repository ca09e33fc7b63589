#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

/// Outlines and placement of the stage: the drive arrows, the drawn car
/// and where the car sits for two axle heights (single precision).
class StageGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal fullArrowSize READ fullArrowSize CONSTANT)

public:
    static constexpr float kRestLift = 0.35f;
    static constexpr float kLiftTravel = 44.0f;
    static constexpr float kMaxTiltDegrees = 10.0f;
    static constexpr float kGlowThreshold = 0.05f;
    static constexpr float kGlowStrength = 0.38f;
    /// The drive arrows' side, and the screen height it is laid out for.
    static constexpr qreal kArrowSize = 88;
    static constexpr qreal kFullScreenHeight = 640;
    /// Below this the arrows stop shrinking: still a fingertip wide.
    static constexpr qreal kSmallestArrowSize = 48;

    using QObject::QObject;

    /// The seven points of the arrow in a \a width by \a height box, tip first.
    Q_INVOKABLE static QList<QPointF> arrowOutline(bool up, qreal width, qreal height);
    /// The eight points of the car silhouette in a \a width by \a height box.
    Q_INVOKABLE static QList<QPointF> carOutline(qreal width, qreal height);

    /// The drive arrows' side on a screen \a screenHeight tall: full size from
    /// kFullScreenHeight up; on a shorter screen (a short display the window
    /// cannot get its smallest size on) the two arrows of a column give up the
    /// difference, so the car name and the footer stay in the window.
    Q_INVOKABLE static qreal arrowSize(qreal screenHeight);
    static qreal fullArrowSize() { return kArrowSize; }

    /// Vertical offset of the car, negative upwards.
    Q_INVOKABLE static float carOffsetY(float frontHeight, float rearHeight);
    /// Clockwise on screen, degrees; a higher front lifts the left end.
    Q_INVOKABLE static float carTilt(float frontHeight, float rearHeight);
    /// Opacity of the floor glow's centre; 0 when the car is (nearly) down.
    Q_INVOKABLE static float floorGlowOpacity(float frontHeight, float rearHeight);

private:
    static float averageLift(float frontHeight, float rearHeight);
};
