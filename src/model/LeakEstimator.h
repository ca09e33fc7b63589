#pragma once

#include "PressureSample.h"

#include <optional>
#include <vector>

enum class LeakVerdict {
    /// The loss is surely below the threshold.
    noLeak,
    /// The loss is surely above the threshold.
    leak,
    /// The interval straddles the threshold.
    uncertain,
    /// The pressure changes faster early than late (air still cooling or
    /// settling), so no straight line tells the leak.
    drifting,
    tooFewSamples,
};

/// A loss rate of one sensor, psi per hour, positive when the pressure falls,
/// with the half-width of its 95 % confidence interval.
struct LeakRate
{
    double lossPsiPerHour = 0;
    double marginPsiPerHour = 0;
    int samples = 0;
    LeakVerdict verdict = LeakVerdict::tooFewSamples;
};

/// How fast a closed air system loses pressure, from the pressure log.
namespace LeakEstimator {

/// A fit needs this many quiet samples over at least kMinSpanSeconds.
inline constexpr int kMinSamples = 30;
inline constexpr double kMinSpanSeconds = 60;
/// After a valve closes or the hold lets go the air settles for a moment:
/// the samples this close behind activity are left out too.
inline constexpr qint64 kSettleSeconds = 5;
/// The overnight check compares this many samples on each side...
inline constexpr int kOvernightSamples = 10;
/// ...and only after an absence of at least this long.
inline constexpr double kMinAwayHours = 0.5;
/// A loss this fast is reported by default. A reading's noise is about
/// 0.1 psi and a cold night takes some 0.3 psi/h from a warm bag; a leak of
/// 1 psi/h sags the car by 8 psi overnight, so that is where worry starts.
inline constexpr double kDefaultThresholdPsiPerHour = 1.0;

/// Least-squares slope of \a sensor's per-second means over the quiet
/// samples of \a samples (no relay, no hold, kSettleSeconds after either).
/// Each run of quiet samples between bursts of activity gets a level of its
/// own and all share one slope, so air let in or out between them does not
/// count as a leak; a gap in the data is no break.
LeakRate fit(const std::vector<PressureSample> &samples, int sensor, double thresholdPsiPerHour);

/// The loss over an absence: the means of the last quiet samples logged
/// before it (\a before, oldest first) and of the first quiet ones after it
/// (\a after). None when the log ended with a relay or the hold on, when a
/// side has no quiet sample, or when the absence is under kMinAwayHours.
std::optional<LeakRate> overnight(const std::vector<PressureSample> &before, const std::vector<PressureSample> &after,
                                  int sensor, double thresholdPsiPerHour);

/// The verdict for a loss with that interval.
LeakVerdict judge(double lossPsiPerHour, double marginPsiPerHour, double thresholdPsiPerHour);

/// Two-sided 95 % quantile of Student's t with \a dof degrees of freedom.
double studentT95(int dof);

} // namespace LeakEstimator
