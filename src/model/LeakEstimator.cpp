/*
 * Estimates how fast one sensor loses pressure, a fall counting as positive, and judges that rate
 * against a threshold. fit() works within one log: quietPoints() drops activity and the time just
 * after it, pooledSlope() fits a least-squares line to the rest, and the later half replaces the
 * whole when the fall slows as cooling air would. overnight() instead compares the mean at the end
 * of one log with the mean at the start of the next. Both turn scatter into a 95 % margin through
 * studentT95() and leave the decision to judge(). Samples must come in time order.
 */
#include "LeakEstimator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace LeakEstimator {

namespace {

constexpr double kSecondsPerHour = 3600;
// Two-sided 95 % quantile of the normal distribution.
constexpr double kNormal95 = 1.96;
// The sensors read above the air around.
constexpr double kAtmospherePsi = 14.7;

struct Point
{
    double t; // seconds from the first sample
    double psi;
    // Number of the quiet stretch, from 0. Activity may change the pressure level, so points are
    // compared with the mean of their own run.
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
            // Several active samples in a row end a run once, so the numbers have no gaps: quiet,
            // active, active, then quiet after settling gives runs 0 and 1.
            if (inRun)
                ++run;
            inRun = false;
            continue;
        }
        // A sample exactly kSettleSeconds after the activity is still dropped.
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
    // Points come in run order, so the last one has the highest run number.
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
        // Deviations from the run's own means keep a jump between runs from tilting the line.
        // Points (0 s, 50 psi), (10 s, 49) in run 0 and (100 s, 80), (110 s, 79) in run 1 give sxx
        // 100, sxy -10 and a slope of -0.1 psi/s.
        const double dt = p.t - sumT[p.run] / count[p.run];
        sxx += dt * dt;
        sxy += dt * (p.psi - sumP[p.run] / count[p.run]);
    }
    // Each run's level costs one degree of freedom and the shared slope one more: four points in
    // two runs leave 1.
    const int dof = int(points.size()) - usedRuns - 1;
    // sxx is zero when no run spans any time, such as runs of a single point. Both values are
    // divisors below.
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

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / double(values.size());
}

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

// Close to a table's last entry and to the normal quantile far out.
double studentT(const std::array<double, 30> &table, double normal, double tail, int dof)
{
    if (dof < 1)
        return std::numeric_limits<double>::infinity();
    if (dof <= int(table.size()))
        return table[size_t(dof - 1)];
    // Continues the table almost without a step: for 95 % and dof 31 this is 1.96 + 2.46 / 31 =
    // 2.039, after 2.042 at dof 30.
    return normal + tail / dof;
}

} // namespace

double studentT95(int dof)
{
    static constexpr std::array<double, 30> kTable{12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                                   2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                                   2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                                   2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
    return studentT(kTable, kNormal95, 2.46, dof);
}

double studentT99(int dof)
{
    static constexpr std::array<double, 30> kTable{63.657, 9.925, 5.841, 4.604, 4.032, 3.707, 3.499, 3.355,
                                                   3.250,  3.169, 3.106, 3.055, 3.012, 2.977, 2.947, 2.921,
                                                   2.898,  2.878, 2.861, 2.845, 2.831, 2.819, 2.807, 2.797,
                                                   2.787,  2.779, 2.771, 2.763, 2.756, 2.750};
    return studentT(kTable, 2.576, 5.22, dof);
}

// Decides only when the whole interval loss ± margin lies on one side of the threshold. With
// threshold 0.5 and margin 0.2, a loss of 0.8 is a leak, 0.2 is none and 0.6 is uncertain;
// touching the threshold is uncertain too.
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
    if (rate.samples < kMinSamples || points.back().t - points.front().t < kMinSpanSeconds)
        return rate;
    const std::optional<Slope> all = pooledSlope(points);
    if (!all)
        return rate;
    rate.lossPsiPerHour = -all->perSecond * kSecondsPerHour;
    rate.marginPsiPerHour = studentT95(all->dof) * all->standardError * kSecondsPerHour;
    rate.verdict = judge(rate.lossPsiPerHour, rate.marginPsiPerHour, threshold);

    // A leak is a straight line; air still cooling falls fast, then slows.
    const double middle = (points.front().t + points.back().t) / 2;
    std::vector<Point> early, late;
    // Split by time, not by count, so the halves may differ in size. A run that crosses the middle
    // gets a separate level in each half.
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
    // A half too sparse for a line leaves the result of the whole log standing.
    if (!a || !b)
        return rate;
    const double earlyLoss = -a->perSecond * kSecondsPerHour;
    const double lateLoss = -b->perSecond * kSecondsPerHour;
    const double slowing = earlyLoss - lateLoss;
    // The errors of the two halves are independent, so their 99 % margins add as squares: 0.3 and
    // 0.4 give 0.5.
    const double noise = std::hypot(studentT99(a->dof) * a->standardError, studentT99(b->dof) * b->standardError)
                         * kSecondsPerHour;
    if (slowing <= noise || slowing <= threshold)
        return rate;
    const auto hours = [](const std::vector<Point> &half) {
        return (half.back().t - half.front().t) / kSecondsPerHour;
    };
    const double fall = earlyLoss * hours(early) + lateLoss * hours(late);
    // Cooling lowers absolute pressure in proportion, hence the added atmosphere: 65 psi on the
    // sensor counts as 79.7. A larger fall than the allowed share is not put down to cooling, and
    // the whole line's verdict stays.
    if (fall > kMaxSettlingFall * (points.front().psi + kAtmospherePsi))
        return rate;
    rate.lossPsiPerHour = lateLoss;
    rate.marginPsiPerHour = studentT95(b->dof) * b->standardError * kSecondsPerHour;
    rate.verdict = judge(rate.lossPsiPerHour, rate.marginPsiPerHour, threshold);
    // The log as a whole was not steady, so a quiet later half is reported as drifting; leak and
    // uncertain stay as judged.
    if (rate.verdict == LeakVerdict::noLeak)
        rate.verdict = LeakVerdict::drifting;
    return rate;
}

std::optional<LeakRate> overnight(const std::vector<PressureSample> &before, const std::vector<PressureSample> &after,
                                  int sensor, double threshold)
{
    if (before.empty() || !before.back().isQuiet())
        return std::nullopt;
    // The quiet tail of the log before: back to the last activity, less the
    // seconds just after it, the newest kOvernightSamples of the rest.
    const auto active = std::find_if(before.rbegin(), before.rend(),
                                     [](const PressureSample &s) { return !s.isQuiet(); });
    std::vector<double> valuesBefore, valuesAfter, timesBefore, timesAfter;
    for (auto it = before.rbegin(); it != active && int(valuesBefore.size()) < kOvernightSamples; ++it) {
        // The walk goes back in time, so the remaining samples are even closer to the activity.
        if (active != before.rend() && it->unixSeconds - active->unixSeconds <= kSettleSeconds)
            break;
        valuesBefore.push_back(it->mean[sensor]);
        timesBefore.push_back(double(it->unixSeconds));
    }
    for (const PressureSample &s : after) {
        if (!s.isQuiet())
            break;
        valuesAfter.push_back(s.mean[sensor]);
        timesAfter.push_back(double(s.unixSeconds));
    }
    // The side before is empty when its log ended within the settling time, the side after when
    // its log starts with activity.
    if (valuesBefore.empty() || valuesAfter.empty())
        return std::nullopt;
    // Measured between the mean times, the moments to which the mean pressures belong.
    const double hours = (mean(timesAfter) - mean(timesBefore)) / kSecondsPerHour;
    if (hours < kMinAwayHours)
        return std::nullopt;
    LeakRate rate;
    rate.samples = int(valuesBefore.size() + valuesAfter.size());
    rate.lossPsiPerHour = (mean(valuesBefore) - mean(valuesAfter)) / hours;
    // The means' own noise; a single reading on a side counts as 0.1 psi,
    // known, so the other side's readings give the degrees of freedom.
    constexpr double kReadingNoisePsi = 0.1;
    const auto spread = [](const std::vector<double> &v) {
        return v.size() < 2 ? kReadingNoisePsi * kReadingNoisePsi : varianceOfMean(v);
    };
    const auto dof = [](const std::vector<double> &v) {
        return v.size() < 2 ? std::numeric_limits<int>::max() : int(v.size()) - 1;
    };
    // The smaller side sets the wider factor: one reading before and five after give dof 4 and
    // 2.776. With a single reading on both sides the factor is practically 1.96.
    const double t = studentT95(std::min(dof(valuesBefore), dof(valuesAfter)));
    rate.marginPsiPerHour = t * std::sqrt(spread(valuesBefore) + spread(valuesAfter)) / hours;
    rate.verdict = judge(rate.lossPsiPerHour, rate.marginPsiPerHour, threshold);
    return rate;
}

} // namespace LeakEstimator
