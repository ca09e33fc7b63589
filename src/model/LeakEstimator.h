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
    /// The loss slows down through the test, as air still cooling does, to a
    /// late rate that is no leak: no straight line tells the leak yet.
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
/// Air cooling from a warm fill to the night's cold loses at most this part
/// of its absolute pressure (30 K of some 310 K); a bigger fall in one test
/// is no settling, whatever its shape.
inline constexpr double kMaxSettlingFall = 0.1;
/// A loss this fast is reported by default. A reading's noise is about
/// 0.1 psi and a cold night takes some 0.3 psi/h from a warm bag; a leak of
/// 1 psi/h sags the car by 8 psi overnight, so that is where worry starts.
inline constexpr double kDefaultThresholdPsiPerHour = 1.0;

/// Least-squares slope of \a sensor's per-second means over the quiet
/// samples of \a samples (no relay, no hold, kSettleSeconds after either).
/// Each run of quiet samples between bursts of activity gets a level of its
/// own and all share one slope, so air let in or out between them does not
/// count as a leak; a gap in the data is no break.
///
/// The early and the late half are fitted apart too. When the loss slows
/// down through the test beyond what noise does (one sided, at the 99 %
/// quantile, so a straight line seldom seems to bend) by more than the
/// threshold, and the fall is one cooling air can make, the late half tells
/// the rate: its verdict, with "drifting" for a late rate that is no leak.
/// A loss that speeds up is judged by the line through the whole test.
LeakRate fit(const std::vector<PressureSample> &samples, int sensor, double thresholdPsiPerHour);

/// The loss over an absence: the means of the last kOvernightSamples quiet
/// samples logged before it (\a before, oldest first, kSettleSeconds after
/// activity left out) and of the first quiet ones after it (\a after), with
/// the t quantile for the side with fewer readings. None when the log ended
/// with a relay or the hold on, when a side has no settled quiet sample, or
/// when the absence is under kMinAwayHours.
std::optional<LeakRate> overnight(const std::vector<PressureSample> &before, const std::vector<PressureSample> &after,
                                  int sensor, double thresholdPsiPerHour);

/// The verdict for a loss with that interval.
LeakVerdict judge(double lossPsiPerHour, double marginPsiPerHour, double thresholdPsiPerHour);

/// Two-sided 95 % quantile of Student's t with \a dof degrees of freedom.
double studentT95(int dof);
/// Two-sided 99 % quantile (one-sided 99.5 %) of Student's t.
double studentT99(int dof);

} // namespace LeakEstimator
