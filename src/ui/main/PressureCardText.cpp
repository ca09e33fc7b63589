#include "PressureCardText.h"

#include "app/theme/AppTheme.h"

#include <cmath>

QString PressureCardText::valueText(float psi, bool enabled, bool adsOk)
{
    if (!enabled)
        return QStringLiteral("--.-");
    if (!adsOk)
        return QStringLiteral("ERR");
    // Also catches NaN and -0.0, which would print as "-0.0".
    const float shown = psi > 0 ? psi : 0.0f;
    // asprintf ignores the user's locale: always a decimal point.
    return QString::asprintf("%.1f", double(shown));
}

float PressureCardText::barFraction(float psi, bool enabled, bool adsOk)
{
    if (!enabled || !adsOk)
        return 0.0f;
    const float fraction = psi / kFullScalePsi;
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
    // Whole numbers of at most 2^63 fit a signed 64-bit integer.
    static constexpr double kLimit = 9223372036854775808.0;
    const double whole = std::trunc(double(target));
    if (!hasTarget || !std::isfinite(whole) || whole >= kLimit || whole < -kLimit)
        return QStringLiteral(" ");
    return QStringLiteral("CÉLpsi: ") + QString::number(qint64(whole));
}
