#pragma once

#include <QColor>
#include <QImage>

/// The soft shadow of the Qt Quick drop-shadow effect, computed once on the
/// CPU: the image's alpha blurred by a discrete Gaussian of \a radius taps
/// each side (deviation (radius + 1) / 3.3333, one pass across and one down,
/// each scaled by 1 / 0.98 and clamped), in one colour.
class GaussianShadow
{
public:
    static constexpr double kDeviationDivisor = 3.3333;
    static constexpr float kThickness = 0.98f;

    /// The shadow of \a source, the same size; \a source needs a transparent
    /// border of \a radius pixels for the shadow to fade out inside it.
    static QImage of(const QImage &source, int radius, const QColor &color);
};
