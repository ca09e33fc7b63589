/*
 * Both public conversions reduce their input to an angular frequency and a damping fraction, and
 * fromAngular() alone does the mapping to per-frame values.
 */
#include "SpringParameters.h"

#include <cmath>
#include <numbers>

SpringParameters::Mapped SpringParameters::fromResponse(double response, double dampingFraction)
{
    return fromAngular(2 * std::numbers::pi / response, dampingFraction);
}

SpringParameters::Mapped SpringParameters::fromStiffness(double stiffness, double damping)
{
    const double omega0 = std::sqrt(stiffness);
    return fromAngular(omega0, damping / (2 * omega0));
}

SpringParameters::Mapped SpringParameters::fromAngular(double omega0, double dampingFraction)
{
    const double h = kFrameSeconds;
    // An overdamped spring has no oscillation left to match.
    const double omegaD = dampingFraction < 1 ? omega0 * std::sqrt(1 - dampingFraction * dampingFraction) : 0.0;
    const double a = std::exp(-dampingFraction * omega0 * h);
    return {(1 + a * a - 2 * a * std::cos(omegaD * h)) / h, 1 - a * a};
}
