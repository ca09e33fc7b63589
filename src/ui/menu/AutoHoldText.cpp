#include "AutoHoldText.h"

#include "app/theme/AppTheme.h"
#include "link/CommandFormat.h"

#include <cmath>

namespace {
constexpr float kActiveBorderOpacity = 0.6f;
} // namespace

QString AutoHoldText::liveValueText(float psi, bool authenticated)
{
    if (!authenticated)
        return kNoValue;
    // Also catches NaN and -0.0, which would print as "-0.0".
    return CommandFormat::psi(psi > 0 ? psi : 0.0f);
}

QColor AutoHoldText::liveValueColor(bool authenticated)
{
    return QColor(authenticated ? AppTheme::kNeonBlue : AppTheme::kTextDisabled);
}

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

QColor AutoHoldText::unitColor(std::optional<float> target)
{
    return QColor(wholeTarget(target) ? AppTheme::kNeonGreen : AppTheme::kTextSecondary);
}

QString AutoHoldText::statusText(const HoldState &hold, std::optional<int> activeIndex,
                                 const QList<PressurePreset> &presets)
{
    if (hold.error)
        return kStoppedByDevice;
    if (!hold.active)
        return kHoldOff;
    if (activeIndex && *activeIndex >= 0 && *activeIndex < presets.size())
        return kActivePrefix + presets.at(*activeIndex).name;
    return kActivePrefix + kCustomTargets;
}

QColor AutoHoldText::statusColor(const HoldState &hold)
{
    if (hold.error)
        return QColor(AppTheme::kNeonRed);
    return QColor(hold.active ? AppTheme::kNeonGreen : AppTheme::kTextSecondary);
}

QColor AutoHoldText::statusBorderColor(bool holdActive)
{
    return holdActive ? AppTheme::withOpacity(AppTheme::kNeonGreen, kActiveBorderOpacity) : QColor(AppTheme::kCardBorder);
}
