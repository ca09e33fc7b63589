#include "PresetPsiText.h"

#include "ui/menu/TypedPressure.h"

#include "model/DisplayNumber.h"

std::optional<float> PresetPsi::parse(QStringView text)
{
    return TypedPressure::parse(text);
}

QString PresetPsi::format(float psi)
{
    return DisplayNumber::editablePsi(psi);
}

bool PresetPsi::inRange(float psi)
{
    return psi >= 0.0f && psi <= kMaxPsi;
}
