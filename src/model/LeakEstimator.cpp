/*
 * Estimates how fast one sensor's pressure falls, in psi per hour, and judges the loss and its 95
 * % margin against a threshold. Within one log, fit() keeps the settled quiet samples, fits a
 * common slope to their runs and compares the two halves to tell a steady loss from a curve.
 * Across a gap between two logs, overnight() compares the mean level before with the mean level
 * after. Samples must be in time order, and a positive loss means falling pressure.
 */
#include "LeakEstimator.h"

#include <array>
#include <cmath>
#include <limits>

namespace LeakEstimator {

namespace {

constexpr double kSecondsPerHour = 3600;

struct Point
{
    double t; // seconds from the first sample
    double psi;
    int run;
};

// The quiet samples, each with the number of its run.
std::vector<Point> quietPoints(const std::vector<PressureSample> &samples, int sensor)
{
    std::vector<Point> points;
    if (samples.empty())
        return points;
    points.reserve(samples.size());
    const qint64 origin = samples.front().unixSeconds;
    std::optional<qint64> lastActive;
    int run = 0;
    bool inRun = false;
    for (const PressureSample &s : samples) {
        if (!s.isQuiet()) {
            lastActive = s.unixSeconds;
            // Counts up only when a run with points ends, so several active samples in a row leave
            // no gap in the numbers: quiet, active, active, quiet gives runs 0 and 1.
            if (inRun)
                ++run;
            inRun = false;
            continue;
        }
        // Pressure still settling after activity would distort the slope, so quiet samples up to
        // and including kSettleSeconds after it are left out.
        if (lastActive && s.unixSeconds - *lastActive <= kSettleSeconds)
            continue;
        inRun = true;
        points.push_back(Point{double(s.unixSeconds - origin), double(s.mean[sensor]), run});
    }
    return points;
}

struct Slope
{
    double perSecond = 0;
    double standardError = 0;
    int dof = 0;
};

// One slope shared by the runs, each with its own level.
std::optional<Slope> pooledSlope(const std::vector<Point> &points)
{
    if (points.empty())
        return std::nullopt;
    // Points are in run order, so the last one carries the highest number.
    const int runs = points.back().run + 1;
    std::vector<double> sumT(runs), sumP(runs);
    std::vector<int> count(runs);
    for (const Point &p : points) {
        sumT[p.run] += p.t;
        sumP[p.run] += p.psi;
        ++count[p.run];
    }
    double sxx = 0, sxy = 0;
    int usedRuns = 0;
    for (int r = 0; r < runs; ++r)
        usedRuns += count[r] > 0 ? 1 : 0;
    for (const Point &p : points) {
        // Time and pressure are taken relative to their own run's means, so a jump in level
        // between runs does not count as slope. With 60, 59 psi at 0, 10 s and 80, 79 psi at 100,
        // 110 s, sxx is 100, sxy is -10 and the slope is -0.1 psi/s, despite the rise of 20.
        const double dt = p.t - sumT[p.run] / count[p.run];
        sxx += dt * dt;
        sxy += dt * (p.psi - sumP[p.run] / count[p.run]);
    }
    // Each run's level and the shared slope use up one degree of freedom apiece: four points in
    // two runs leave 1.
    const int dof = int(points.size()) - usedRuns - 1;
    if (sxx <= 0 || dof < 1)
        return std::nullopt;
    const double slope = sxy / sxx;
    double ssr = 0;
    for (const Point &p : points) {
        const double fitted = sumP[p.run] / count[p.run] + slope * (p.t - sumT[p.run] / count[p.run]);
        ssr += (p.psi - fitted) * (p.psi - fitted);
    }
    return Slope{slope, std::sqrt(ssr / dof / sxx), dof};
}

// Needs at least one value, as it divides by the count.
double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / double(values.size());
}

// The sample variance divided by the count: 1, 2, 3 give 2 / 2 / 3 = 0.33. A single value shows no
// scatter and gives 0, which overnight() replaces with an assumed noise.
double varianceOfMean(const std::vector<double> &values)
{
    if (values.size() < 2)
        return 0;
    const double m = mean(values);
    double ss = 0;
    for (double v : values)
        ss += (v - m) * (v - m);
    return ss / double(values.size() - 1) / double(values.size());
}

} // namespace

// Two-sided 95 % factor of Student's t distribution, by which a standard error is multiplied to
// get a margin.
double studentT95(int dof)
{
    static constexpr std::array<double, 30> kTable{12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                                   2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                                   2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                                   2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
    if (dof < 1)
        return std::numeric_limits<double>::infinity();
    // Index 0 holds dof 1. Past the table the formula joins on closely: dof 31 gives 2.039 after
    // the last entry's 2.042.
    if (dof <= int(kTable.size()))
        return kTable[size_t(dof - 1)];
    // Close to the table's end and to 1.96 far out.
    return 1.96 + 2.46 / dof;
}

LeakVerdict judge(double loss, double margin, double threshold)
{
    if (loss - margin > threshold)
        return LeakVerdict::leak;
    if (loss + margin < threshold)
        return LeakVerdict::noLeak;
    return LeakVerdict::uncertain;
}

LeakRate fit(const std::vector<PressureSample> &samples, int sensor, double threshold)
{
    LeakRate rate;
    const std::vector<Point> points = quietPoints(samples, sensor);
    rate.samples = int(points.size());
    // With too few samples or too short a span, only the sample count is filled in.
    if (rate.samples < kMinSamples || points.back().t - points.front().t < kMinSpanSeconds)
        return rate;
    const std::optional<Slope> all = pooledSlope(points);
    if (!all)
        return rate;
    // The sign flips because a falling pressure has a negative slope: -0.0001 psi/s is a loss of
    // 0.36 psi per hour.
    rate.lossPsiPerHour = -all->perSecond * kSecondsPerHour;
    rate.marginPsiPerHour = studentT95(all->dof) * all->standardError * kSecondsPerHour;
    rate.verdict = judge(rate.lossPsiPerHour, rate.marginPsiPerHour, threshold);

    // A leak is a straight line; air still cooling falls fast, then slows.
    const double middle = (points.front().t + points.back().t) / 2;
    std::vector<Point> early, late;
    for (const Point &p : points)
        (p.t < middle ? early : late).push_back(p);
    for (auto *half : {&early, &late}) {
        // Runs are renumbered from zero within each half.
        const int first = half->empty() ? 0 : half->front().run;
        for (Point &p : *half)
            p.run -= first;
    }
    const auto a = pooledSlope(early);
    const auto b = pooledSlope(late);
    // A half too sparse for a slope of its own leaves the verdict on the whole log standing.
    if (a && b) {
        const double difference = std::abs(a->perSecond - b->perSecond) * kSecondsPerHour;
        const double margin = std::hypot(studentT95(a->dof) * a->standardError, studentT95(b->dof) * b->standardError)
                              * kSecondsPerHour;
        // The change of slope must exceed both its own noise and the threshold; it then replaces
        // even a leak verdict. Halves losing 2.0 and 0.5 with margins 0.3 and 0.4 differ by 1.5
        // against a combined margin of 0.5.
        if (difference > margin && difference > threshold)
            rate.verdict = LeakVerdict::drifting;
    }
    return rate;
}

std::optional<LeakRate> overnight(const std::vector<PressureSample> &before, const std::vector<PressureSample> &after,
                                  int sensor, double threshold)
{
    // The log before must end quiet, or there is no resting level to compare with.
    if (before.empty() || !before.back().isQuiet())
        return std::nullopt;
    std::vector<double> valuesBefore, valuesAfter, timesBefore, timesAfter;
    // The quiet tail of the log before: back to the last activity.
    for (auto it = before.rbegin(); it != before.rend() && it->isQuiet(); ++it) {
        // Gathered newest first, which does not matter as only means and variances are taken.
        valuesBefore.push_back(it->mean[sensor]);
        timesBefore.push_back(double(it->unixSeconds));
    }
    for (const PressureSample &s : after) {
        // Activity changes the level, so later samples no longer tell what was lost while away.
        if (!s.isQuiet())
            break;
        valuesAfter.push_back(s.mean[sensor]);
        timesAfter.push_back(double(s.unixSeconds));
    }
    if (valuesAfter.empty())
        return std::nullopt;
    // Measured between the mean times, the moments the two mean pressures stand for.
    const double hours = (mean(timesAfter) - mean(timesBefore)) / kSecondsPerHour;
    if (hours < kMinAwayHours)
        return std::nullopt;
    LeakRate rate;
    rate.samples = int(valuesBefore.size() + valuesAfter.size());
    rate.lossPsiPerHour = (mean(valuesBefore) - mean(valuesAfter)) / hours;
    // The means' own noise; a single reading on a side counts as 0.1 psi.
    constexpr double kReadingNoisePsi = 0.1;
    const auto spread = [](const std::vector<double> &v) {
        return v.size() < 2 ? kReadingNoisePsi * kReadingNoisePsi : varianceOfMean(v);
    };
    // The variances of both means add up. One reading on each side, 8 hours apart, gives 1.96 *
    // sqrt(0.02) / 8, about 0.035 psi per hour.
    rate.marginPsiPerHour = 1.96 * std::sqrt(spread(valuesBefore) + spread(valuesAfter)) / hours;
    rate.verdict = judge(rate.lossPsiPerHour, rate.marginPsiPerHour, threshold);
    return rate;
}

} // namespace LeakEstimator
