/*
 * Turns sensors, rates and verdicts into the Hungarian texts shown to the user. Numbers are
 * formatted by DisplayNumber with one decimal, and an empty string means there is nothing to say.
 */
#include "LeakText.h"

#include "model/DisplayNumber.h"

#include <QStringList>

QString LeakText::sensorLabel(int sensor)
{
    switch (sensor) {
    case 0:
        return tr("ELSŐ TENGELY");
    case 1:
        return tr("KÖZÖS");
    case 2:
        return tr("HÁTSÓ TENGELY");
    }
    // An index outside 0 to 2 gets an empty label.
    return {};
}

QString LeakText::rate(double loss, double margin)
{
    // A loss that rounds to zero shows without its sign.
    const float shown = float(loss) + 0.0f;
    // With one decimal, sizes under 0.05 round to zero: -0.04 is passed on as 0, while -0.06 keeps
    // its sign.
    return tr("%1 ± %2 psi/óra")
        .arg(DisplayNumber::fixed(std::abs(shown) < 0.05f ? 0.0f : shown, 1), DisplayNumber::fixed(float(margin), 1));
}

QString LeakText::verdict(LeakVerdict verdict)
{
    // Without a default case, a compiler that checks enum switches can point out a verdict added
    // later.
    switch (verdict) {
    case LeakVerdict::noLeak:
        return tr("NINCS SZIVÁRGÁS");
    case LeakVerdict::leak:
        return tr("SZIVÁRGÁS");
    case LeakVerdict::uncertain:
        return tr("BIZONYTALAN");
    case LeakVerdict::drifting:
        return tr("A NYOMÁS MÉG ÁLLAPODIK");
    case LeakVerdict::tooFewSamples:
        return tr("KEVÉS ADAT");
    }
    return {};
}

QString LeakText::perHour(double psiPerHour)
{
    return tr("%1 psi/óra").arg(DisplayNumber::fixed(float(psiPerHour), 1));
}

QString LeakText::thresholdNotSaved()
{
    return tr("A küszöb nem menthető: csak a program bezárásáig érvényes.");
}

QString LeakText::overnightWarning(const std::array<std::optional<LeakRate>, PressureSample::kSensorCount> &rates)
{
    QStringList parts;
    for (int sensor = 0; sensor < PressureSample::kSensorCount; ++sensor) {
        const auto &r = rates[size_t(sensor)];
        // A sensor without a rate is skipped, and so is an uncertain or drifting one.
        if (r && r->verdict == LeakVerdict::leak)
            parts.append(
                tr("%1 %2 psi/óra").arg(sensorLabel(sensor), DisplayNumber::fixed(float(r->lossPsiPerHour), 1)));
    }
    // Front and rear both leaking give one line, the two parts separated by a comma.
    return parts.isEmpty() ? QString() : tr("Lehetséges szivárgás: %1").arg(parts.join(QStringLiteral(", ")));
}
