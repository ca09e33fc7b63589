#pragma once

#include "model/Records.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

/// Which preset the controller's reported hold corresponds to.
class PresetMatch
{
    Q_DECLARE_TR_FUNCTIONS(PresetMatch)

public:
    /// Strict bound on the difference of each target, in 32-bit float.
    static constexpr float kTolerancePsi = 0.06f;

    /// The first slot of \a presets whose targets both lie within the
    /// tolerance of \a hold's; none while the hold is off or nothing matches.
    static std::optional<int> indexFor(const HoldState &hold, const QList<PressurePreset> &presets);
    /// The name of slot \a index of \a presets, "EGYEDI" for none or a slot outside the list.
    static QString nameFor(std::optional<int> index, const QList<PressurePreset> &presets);
};
