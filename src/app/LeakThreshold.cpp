/*
 * Holds the leak threshold, read from the key-value store once at construction and then moved by
 * raise() and lower(). Both compute the neighbouring grid value and pass it to set(), which stores
 * it and emits changed().
 */
#include "LeakThreshold.h"

#include "LeakText.h"
#include "model/LeakEstimator.h"
#include "platform/KeyValueStore.h"

#include <algorithm>
#include <cmath>

namespace {

// A stored "1.3" is on the grid, not a hair beside it.
constexpr double kGridSlack = 1e-6;

double onTenths(double psiPerHour)
{
    // Removes the error of multiplying by a step: 3 * 0.1 is 0.30000000000000004 and becomes 0.3.
    return std::round(psiPerHour * 10) / 10;
}

double stored(const KeyValueStore &keyValues)
{
    bool ok = false;
    const std::optional<QByteArray> text = keyValues.value(LeakThreshold::kKey);
    const double value = text ? text->toDouble(&ok) : 0;
    if (!ok || !std::isfinite(value) || value <= 0)
        return LeakEstimator::kDefaultThresholdPsiPerHour;
    return std::clamp(value, LeakThreshold::kMinPsiPerHour, LeakThreshold::kMaxPsiPerHour);
}

} // namespace

LeakThreshold::LeakThreshold(KeyValueStore &keyValues, QObject *parent)
    : QObject(parent), m_keyValues(keyValues), m_psiPerHour(stored(keyValues))
{}

QString LeakThreshold::text() const
{
    return LeakText::perHour(m_psiPerHour);
}

QString LeakThreshold::widestText() const
{
    return LeakText::perHour(kMaxPsiPerHour);
}

bool LeakThreshold::canRaise() const
{
    return m_psiPerHour < kMaxPsiPerHour - kGridSlack;
}

bool LeakThreshold::canLower() const
{
    return m_psiPerHour > kMinPsiPerHour + kGridSlack;
}

void LeakThreshold::raise()
{
    set(stepAbove(m_psiPerHour));
}

void LeakThreshold::lower()
{
    set(stepBelow(m_psiPerHour));
}

double LeakThreshold::stepAbove(double value)
{
    // 0.3 / 0.1 comes out just under 3; without the slack, floor would give 2 and the step would
    // end at 0.3 again. From 2 the coarse step applies, giving 2.5.
    const double step = value < kFineUpTo - kGridSlack ? kFineStep : kCoarseStep;
    return std::min(kMaxPsiPerHour, onTenths((std::floor(value / step + kGridSlack) + 1) * step));
}

double LeakThreshold::stepBelow(double value)
{
    // Exactly 2 goes down by the fine step, to 1.9, while 2.5 goes to 2. A value off the grid
    // lands on it: 2.3 gives 2.
    const double step = value <= kFineUpTo + kGridSlack ? kFineStep : kCoarseStep;
    return std::max(kMinPsiPerHour, onTenths((std::ceil(value / step - kGridSlack) - 1) * step));
}

void LeakThreshold::set(double psiPerHour)
{
    // A step at a limit returns the same value, so nothing is written or signalled.
    if (psiPerHour == m_psiPerHour)
        return;
    // The new value applies even when saving fails. The notice is set before changed(), which
    // announces it too.
    m_psiPerHour = psiPerHour;
    const bool saved = m_keyValues.setValue(kKey, QByteArray::number(psiPerHour, 'g', 3));
    m_notice = saved ? QString() : LeakText::thresholdNotSaved();
    emit changed();
}
