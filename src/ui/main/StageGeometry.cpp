/*
 * Computes the stage's shapes and placement as pure functions of their arguments. Outlines are
 * fractions scaled to the given box, with y growing downwards.
 */
#include "StageGeometry.h"

#include <algorithm>

QList<QPointF> StageGeometry::arrowOutline(bool up, qreal width, qreal height)
{
    // The up and down fractions add up to 1, so the two arrows mirror each other.
    const qreal tip = (up ? 0.08 : 0.92) * height;
    const qreal shoulder = (up ? 0.52 : 0.48) * height;
    const qreal shaftEnd = (up ? 0.92 : 0.08) * height;
    return {
        {0.5 * width, tip},       {0.9 * width, shoulder},  {0.67 * width, shoulder}, {0.67 * width, shaftEnd},
        {0.33 * width, shaftEnd}, {0.33 * width, shoulder}, {0.1 * width, shoulder},
    };
}

QList<QPointF> StageGeometry::carOutline(qreal width, qreal height)
{
    static constexpr QPointF kPoints[] = {
        {0.08, 0.78}, {0.92, 0.78}, {0.89, 0.50}, {0.76, 0.44}, {0.65, 0.22}, {0.30, 0.25}, {0.20, 0.48}, {0.09, 0.54},
    };
    QList<QPointF> outline;
    for (const QPointF &p : kPoints)
        outline.append({p.x() * width, p.y() * height});
    return outline;
}

float StageGeometry::averageLift(float frontHeight, float rearHeight)
{
    return (frontHeight + rearHeight) * 0.5f;
}

float StageGeometry::carOffsetY(float frontHeight, float rearHeight)
{
    // Both heights at 0.35 give 0; both at 1 give about -28.6, which is upwards.
    return -(averageLift(frontHeight, rearHeight) - kRestLift) * kLiftTravel;
}

float StageGeometry::carTilt(float frontHeight, float rearHeight)
{
    return (frontHeight - rearHeight) * kMaxTiltDegrees;
}

float StageGeometry::floorGlowOpacity(float frontHeight, float rearHeight)
{
    const float lift = averageLift(frontHeight, rearHeight);
    // Just above the threshold the opacity starts near 0.019, and it reaches 0.38 with both
    // heights at 1.
    return lift > kGlowThreshold ? lift * kGlowStrength : 0.0f;
}

qreal StageGeometry::arrowSize(qreal screenHeight)
{
    const qreal shortBy = std::max<qreal>(0, kFullScreenHeight - screenHeight);
    // Two arrows share the shortfall: a height of 600 lacks 40, giving 88 - 20 = 68. From 560 down
    // the size stays at 48.
    return std::max(kSmallestArrowSize, kArrowSize - shortBy / 2);
}
