#include "AutoHoldText.h"

#include "app/theme/AppTheme.h"
#include "model/DisplayNumber.h"

namespace {
constexpr float kActiveBorderOpacity = 0.6f;
} // namespace

QString AutoHoldText::liveValueText(float psi, bool authenticated)
{
    return DisplayNumber::reading(psi, authenticated);
}

QColor AutoHoldText::liveValueColor(bool authenticated)
{
    return QColor(authenticated ? AppTheme::kNeonBlue : AppTheme::kTextDisabled);
}

std::optional<qint64> AutoHoldText::wholeTarget(std::optional<float> target)
{
    return target ? DisplayNumber::wholePsi(*target) : std::nullopt;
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
