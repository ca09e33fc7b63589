/*
 * Leaves parsing and formatting to shared helpers and keeps the range check here, which NaN fails
 * too.
 */
#include "PresetPsiText.h"

#include "ui/menu/TypedPressure.h"

#include "model/DisplayNumber.h"

std::optional<float> PresetPsiText::parse(QStringView text)
{
    return TypedPressure::parse(text);
}

QString PresetPsiText::format(float psi)
{
    return DisplayNumber::editablePsi(psi);
}

bool PresetPsiText::inRange(float psi)
{
    return psi >= 0.0f && psi <= kMaxPsi;
}
