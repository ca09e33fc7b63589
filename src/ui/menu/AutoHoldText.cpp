/*
 * Turns hold state, live pressure and targets into the texts and colour tones to show, keeping no
 * state of its own. Each text has a tone function that tests the same conditions in the same
 * order, so the two agree for the same input.
 */
#include "AutoHoldText.h"

#include "app/theme/AppTheme.h"
#include "link/CommandFormat.h"

#include <cmath>

namespace {
} // namespace

QString AutoHoldText::liveValueText(float psi, bool authenticated)
{
    if (!authenticated)
        return kNoValue;
    // Also catches NaN and -0.0, which would print as "-0.0".
    return CommandFormat::psi(psi > 0 ? psi : 0.0f);
}

AppTheme::Tone AutoHoldText::liveValueTone(bool authenticated)
{
    return authenticated ? AppTheme::Tone::Info : AppTheme::Tone::Disabled;
}

// Decides for both unitText() and unitTone() whether a target can be shown. The fraction is
// dropped, not rounded: 12.7 gives 12 and -0.5 gives 0. A missing, NaN, infinite or too large
// target gives nothing, tested before the cast because converting such a value would be undefined.
std::optional<qint64> AutoHoldText::wholeTarget(std::optional<float> target)
{
    // Whole numbers of magnitude below 2^63 fit a signed 64-bit integer.
    static constexpr double kLimit = 9223372036854775808.0;
    if (!target)
        return std::nullopt;
    const double whole = std::trunc(double(*target));
    if (!std::isfinite(whole) || whole >= kLimit || whole < -kLimit)
        return std::nullopt;
    return qint64(whole);
}

QString AutoHoldText::unitText(std::optional<float> target)
{
    const std::optional<qint64> whole = wholeTarget(target);
    return whole ? kTargetPrefix + QString::number(*whole) : kUnit;
}

AppTheme::Tone AutoHoldText::unitTone(std::optional<float> target)
{
    return wholeTarget(target) ? AppTheme::Tone::Good : AppTheme::Tone::Idle;
}

QString AutoHoldText::statusText(const HoldState &hold, std::optional<int> activeIndex,
                                 const QList<PressurePreset> &presets)
{
    // An error outranks an active hold.
    if (hold.error)
        return kStoppedByDevice;
    if (!hold.active)
        return kHoldOff;
    // An index that no longer fits the list, such as 3 with three presets, falls through to the
    // custom text.
    if (activeIndex && *activeIndex >= 0 && *activeIndex < presets.size())
        return kActivePrefix + presets.at(*activeIndex).name;
    return kActivePrefix + kCustomTargets;
}

AppTheme::Tone AutoHoldText::statusTone(const HoldState &hold)
{
    if (hold.error)
        return AppTheme::Tone::Error;
    return hold.active ? AppTheme::Tone::Good : AppTheme::Tone::Idle;
}

AppTheme::Tone AutoHoldText::holdTone(bool holdActive)
{
    return holdActive ? AppTheme::Tone::Good : AppTheme::Tone::Idle;
}
