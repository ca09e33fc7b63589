/*
 * Finds the first preset whose two targets match the reported hold, and turns that optional index
 * into a display name.
 */
#include "PresetMatch.h"

#include <cmath>

std::optional<int> PresetMatch::indexFor(const HoldState &hold, const QList<PressurePreset> &presets)
{
    if (!hold.active)
        return std::nullopt;
    for (int i = 0; i < presets.size(); ++i) {
        // Against a hold of 30.00 front, a preset of 30.05 can match, one of 30.10 cannot.
        const PressurePreset &p = presets.at(i);
        // float operands keep the whole comparison in 32 bits.
        if (std::fabs(p.frontPsi - hold.frontPsi) < kTolerancePsi
            && std::fabs(p.rearPsi - hold.rearPsi) < kTolerancePsi)
            return i;
    }
    return std::nullopt;
}

QString PresetMatch::nameFor(std::optional<int> index, const QList<PressurePreset> &presets)
{
    if (!index || *index < 0 || *index >= presets.size())
        return tr("EGYEDI");
    return presets.at(*index).name;
}
