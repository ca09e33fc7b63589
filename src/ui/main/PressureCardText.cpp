/*
 * Chooses a pressure card's texts, bar length and tone from its values and flags. Being disabled
 * outranks a false adsOk, so a disabled card shows no error.
 */
#include "PressureCardText.h"

#include "model/DisplayNumber.h"
#include "ui/theme/AppTheme.h"

#include <cmath>

QString PressureCardText::valueText(float psi, bool enabled, bool adsOk)
{
    if (enabled && !adsOk)
        return tr("ERR");
    return DisplayNumber::reading(psi, enabled);
}

float PressureCardText::barFraction(float psi, bool enabled, bool adsOk)
{
    if (!enabled || !adsOk)
        return 0.0f;
    const float fraction = psi / kFullScalePsi;
    // NaN compares false with everything and needs its own test; like a negative reading, it gives
    // an empty bar.
    if (std::isnan(fraction) || fraction < 0)
        return 0.0f;
    return std::min(fraction, 1.0f);
}

AppTheme::Tone PressureCardText::stateTone(bool enabled, bool adsOk)
{
    if (!enabled)
        return AppTheme::Tone::Disabled;
    return adsOk ? AppTheme::Tone::Plain : AppTheme::Tone::Error;
}

QString PressureCardText::targetText(bool hasTarget, float target)
{
    const std::optional<qint64> whole = hasTarget ? DisplayNumber::wholePsi(target) : std::nullopt;
    // A missing target and one without a whole value both give a single space, not an empty
    // string.
    return whole ? tr("CÉLpsi: %1").arg(*whole) : QStringLiteral(" ");
}
