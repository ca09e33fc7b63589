/*
 * Reads, prints and range-checks a preset's pressure.
 */
#include "PresetPsi.h"

#include "TypedPressure.h"

#include "link/CommandFormat.h"

#include <cmath>

std::optional<float> PresetPsi::parse(QStringView text)
{
    return TypedPressure::parse(text);
}

QString PresetPsi::format(float psi)
{
    // 65.0 prints as "65"; fractions go to CommandFormat. Infinity equals its own trunc, hence the
    // finite test.
    if (std::isfinite(psi) && std::trunc(psi) == psi) {
        // + 0.0 turns -0 into 0, which would otherwise print its sign.
        return QString::number(double(psi) + 0.0, 'f', 0);
    }
    return CommandFormat::psi(psi);
}

bool PresetPsi::inRange(float psi)
{
    // Both ends count as inside; NaN fails the comparisons.
    return psi >= 0.0f && psi <= kMaxPsi;
}
