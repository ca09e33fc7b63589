/*
 * Chooses the wording and tone of the auto-hold status box from values passed in, keeping no
 * state. Text and tone for the same item come from separate methods that test the same conditions,
 * so a change to one usually needs the other changed too.
 */
#include "AutoHoldText.h"

#include "model/DisplayNumber.h"
#include "ui/theme/AppTheme.h"

namespace {} // namespace

QString AutoHoldText::liveValueText(float psi, bool authenticated)
{
    return DisplayNumber::reading(psi, authenticated);
}

AppTheme::Tone AutoHoldText::liveValueTone(bool authenticated)
{
    return authenticated ? AppTheme::Tone::Info : AppTheme::Tone::Disabled;
}

std::optional<qint64> AutoHoldText::wholeTarget(std::optional<float> target)
{
    return target ? DisplayNumber::wholePsi(*target) : std::nullopt;
}

QString AutoHoldText::unitText(std::optional<float> target)
{
    const std::optional<qint64> whole = wholeTarget(target);
    return whole ? tr("cél: %1").arg(*whole) : kUnit;
}

AppTheme::Tone AutoHoldText::unitTone(std::optional<float> target)
{
    // Goes through wholeTarget like unitText, so a column never lights up while its text shows
    // only the unit.
    return wholeTarget(target) ? AppTheme::Tone::Good : AppTheme::Tone::Idle;
}

QString AutoHoldText::statusText(const HoldState &hold, std::optional<int> activeIndex,
                                 const QList<PressurePreset> &presets)
{
    // Tested before the active flag, in the same order as in statusTone, so wording and tone
    // agree.
    if (hold.error)
        return tr(kStoppedByDevice);
    if (!hold.active)
        return tr(kHoldOff);
    // An index past the end, such as 3 with three presets, falls through to the custom value text.
    if (activeIndex && *activeIndex >= 0 && *activeIndex < presets.size())
        return tr("Nyomástartás AKTÍV: %1").arg(presets.at(*activeIndex).name);
    return tr("Nyomástartás AKTÍV: %1").arg(tr("egyedi érték"));
}

AppTheme::Tone AutoHoldText::statusTone(const HoldState &hold)
{
    if (hold.error)
        return AppTheme::Tone::Error;
    return hold.active ? AppTheme::Tone::Good : AppTheme::Tone::Idle;
}

AppTheme::Tone AutoHoldText::holdTone(bool holdActive)
{
    // Looks at the active flag alone; an error shows only through statusTone.
    return holdActive ? AppTheme::Tone::Good : AppTheme::Tone::Idle;
}
