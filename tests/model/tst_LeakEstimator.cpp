/*
 * Feeds made-up pressure curves with a known loss to LeakEstimator and checks the rate, the margin
 * and the verdict it returns. A Curve describes one run, samplesOf() turns it into one sample per
 * logged second with repeatable noise, and fit() gets the result. The overnight test skips the
 * curves and builds two short runs, one before and one after an absence. The last test compares
 * the Student t values with known table entries.
 */
#include "model/LeakEstimator.h"

#include "StrictWarnings.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

constexpr qint64 kStart = 1'700'000'000;
// Index into the per-sensor arrays. Only this sensor follows the curve; the other two hold
// constant values.
constexpr int kFront = 0;

// A synthetic curve: psi at second t, whether a relay is on then, and
// whether the second is logged at all.
struct Curve
{
    // A quarter of an hour is short for a slow leak: at 6 psi per hour the pressure falls by just
    // 1.5 psi over the whole curve.
    int seconds = 900;
    // Has no default, so each curve must set it; calling an empty std::function throws.
    std::function<double(int)> psi;
    std::function<bool(int)> relayOn = [](int) { return false; };
    std::function<bool(int)> logged = [](int) { return true; };
    double noisePsi = 0;
};

std::vector<PressureSample> samplesOf(const Curve &curve)
{
    // The fixed seed gives the same noise on every run, so the tolerances below either hold each
    // time or fail each time.
    QRandomGenerator random(4711);
    std::vector<PressureSample> samples;
    for (int t = 0; t < curve.seconds; ++t) {
        if (!curve.logged(t))
            continue;
        // Box-Muller, then the line's one decimal.
        const double u1 = 1.0 - random.generateDouble();
        const double u2 = random.generateDouble();
        // generateDouble() is at least 0 and below 1, so u1 is above 0 and the logarithm stays
        // finite. The result is normally distributed with noisePsi as its standard deviation.
        const double noise = curve.noisePsi * std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
        // Rounding to tenths turns even a noiseless leak into steps: at 6 psi per hour the value
        // changes once a minute.
        const float psi = float(std::round((curve.psi(t) + noise) * 10) / 10);
        PressureSample s;
        s.unixSeconds = kStart + t;
        s.mean = {psi, 130, 50};
        s.min = s.mean;
        s.max = s.mean;
        s.relayMask = curve.relayOn(t) ? 0b0001 : 0;
        samples.push_back(s);
    }
    return samples;
}

// Loss is positive for falling pressure: leak(6, 900) is 60 - 1.5 = 58.5.
double leak(double psiPerHour, int t)
{
    return 60.0 - psiPerHour * t / 3600.0;
}

} // namespace

Q_DECLARE_METATYPE(Curve)
Q_DECLARE_METATYPE(LeakVerdict)

class tst_LeakEstimator : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void fitsTheCurve_data()
    {
        QTest::addColumn<Curve>("curve");
        QTest::addColumn<double>("loss");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<LeakVerdict>("verdict");

        Curve steady;
        steady.psi = [](int t) { return leak(6, t); };
        steady.noisePsi = 0.1;
        QTest::newRow("steady leak") << steady << 6.0 << 0.5 << LeakVerdict::leak;

        Curve still;
        still.psi = [](int) { return 60.0; };
        still.noisePsi = 0.15;
        QTest::newRow("no leak, sensor noise") << still << 0.0 << 0.5 << LeakVerdict::noLeak;

        Curve warming;
        warming.psi = [](int t) { return 60.0 + 1.5 * t / 3600.0; };
        warming.noisePsi = 0.1;
        // Rising pressure is a negative loss and must not be taken for a leak, however clear the
        // trend is.
        QTest::newRow("warming drift") << warming << -1.5 << 0.5 << LeakVerdict::noLeak;

        // Air cooling after a fill: falls fast, then levels out.
        Curve cooling;
        // The slope starts at 3 / 240 psi per second, which is 45 psi per hour, and is down to
        // about 1 at the end. No single rate is right, so the row accepts a loss from 0 to 20 and
        // relies on the verdict.
        cooling.psi = [](int t) { return 60.0 - 3.0 * (1 - std::exp(-t / 240.0)); };
        cooling.noisePsi = 0.05;
        QTest::newRow("temperature-like drift") << cooling << 10.0 << 10.0 << LeakVerdict::drifting;

        // A fill in the middle raises the axle by 10 psi; the leak goes on.
        Curve filled;
        // Between seconds 400 and 420 the pressure climbs by half a psi per second. Leaving out
        // those samples is not enough to find the 6: the step of 10 psi between the two halves
        // remains and would turn one straight line through both upwards.
        filled.psi = [](int t) { return leak(6, t) + (t >= 420 ? 10.0 : t >= 400 ? (t - 400) / 2.0 : 0.0); };
        filled.relayOn = [](int t) { return t >= 400 && t < 420; };
        filled.noisePsi = 0.1;
        QTest::newRow("relay activity excluded") << filled << 6.0 << 0.6 << LeakVerdict::leak;

        Curve gap;
        gap.psi = [](int t) { return leak(6, t); };
        // Time has to come from the timestamps. Counting samples would squeeze the same fall into
        // 600 steps instead of 900 and give too steep a loss.
        gap.logged = [](int t) { return t < 300 || t >= 600; };
        gap.noisePsi = 0.1;
        QTest::newRow("gap in the data") << gap << 6.0 << 0.5 << LeakVerdict::leak;

        Curve few;
        few.seconds = 20;
        few.psi = [](int t) { return leak(6, t); };
        // The loss and tolerance of 0 are fillers here, since fitsTheCurve() returns after the
        // verdict when there are too few samples.
        QTest::newRow("too few samples") << few << 0.0 << 0.0 << LeakVerdict::tooFewSamples;

        Curve allActive;
        allActive.psi = [](int t) { return leak(6, t); };
        allActive.relayOn = [](int) { return true; };
        // All 900 samples exist, but none is free of relay activity, so the verdict must be the
        // same as for a short run.
        QTest::newRow("only relay activity") << allActive << 0.0 << 0.0 << LeakVerdict::tooFewSamples;

        // A leak just at the threshold cannot be told from it.
        Curve borderline;
        borderline.psi = [](int t) { return leak(1.0, t); };
        borderline.noisePsi = 0.3;
        QTest::newRow("at the threshold") << borderline << 1.0 << 1.0 << LeakVerdict::uncertain;
    }
    void fitsTheCurve()
    {
        QFETCH(Curve, curve);
        QFETCH(double, loss);
        QFETCH(double, tolerance);
        QFETCH(LeakVerdict, verdict);

        const LeakRate rate = LeakEstimator::fit(samplesOf(curve), kFront, LeakEstimator::kDefaultThresholdPsiPerHour);
        QCOMPARE(rate.verdict, verdict);
        if (verdict == LeakVerdict::tooFewSamples)
            return;
        QVERIFY2(std::abs(rate.lossPsiPerHour - loss) <= tolerance, qPrintable(QString::number(rate.lossPsiPerHour)));
        // The interval holds the true loss of a straight line and is no wider than needed.
        if (verdict != LeakVerdict::drifting) {
            // A curve that levels out is exempt, because the margin describes the scatter around a
            // straight line.
            QVERIFY2(std::abs(rate.lossPsiPerHour - loss) <= rate.marginPsiPerHour,
                     qPrintable(QString::number(rate.marginPsiPerHour)));
            // Without this upper bound a huge margin would pass the check above.
            QVERIFY(rate.marginPsiPerHour < 1.0);
        }
    }

    void moreNoiseWidensTheInterval()
    {
        Curve quiet;
        quiet.psi = [](int t) { return leak(6, t); };
        quiet.noisePsi = 0.05;
        Curve noisy = quiet;
        noisy.noisePsi = 0.5;
        const double a = LeakEstimator::fit(samplesOf(quiet), kFront, 1).marginPsiPerHour;
        const double b = LeakEstimator::fit(samplesOf(noisy), kFront, 1).marginPsiPerHour;
        // Both curves use the same random draws, scaled by ten. Rounding to tenths adds its own
        // scatter to the quiet curve, so the margins differ by less than ten and the test asks
        // only for more than three.
        QVERIFY2(b > 3 * a, qPrintable(QStringLiteral("%1 vs %2").arg(a).arg(b)));
    }

    void overnight_data()
    {
        QTest::addColumn<double>("lossPerHour");
        QTest::addColumn<double>("awayHours");
        QTest::addColumn<bool>("activeAtEnd");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<LeakVerdict>("verdict");
        QTest::newRow("leak over a night") << 3.0 << 8.0 << false << true << LeakVerdict::leak;
        QTest::newRow("tight over a night") << 0.1 << 8.0 << false << true << LeakVerdict::noLeak;
        // When no result is expected, the verdict column is not read.
        QTest::newRow("relay on at the end") << 3.0 << 8.0 << true << false << LeakVerdict::tooFewSamples;
        QTest::newRow("back too soon") << 3.0 << 0.2 << false << false << LeakVerdict::tooFewSamples;
    }
    void overnight()
    {
        QFETCH(double, lossPerHour);
        QFETCH(double, awayHours);
        QFETCH(bool, activeAtEnd);
        QFETCH(bool, expected);
        QFETCH(LeakVerdict, verdict);

        std::vector<PressureSample> before, after;
        const qint64 away = qint64(awayHours * 3600);
        for (int i = 0; i < LeakEstimator::kOvernightSamples; ++i) {
            PressureSample s;
            s.unixSeconds = kStart + i;
            // Alternating between 60.0 and 60.1 gives the run a small spread, as a sensor's last
            // digit would.
            s.mean = {60.f + (i % 2) * 0.1f, 130, 50};
            s.relayMask = activeAtEnd && i == LeakEstimator::kOvernightSamples - 1 ? 1 : 0;
            before.push_back(s);
            PressureSample t = s;
            t.unixSeconds += away;
            // Each sample of the second run is its partner from the first, moved by the same time
            // and lowered by the same amount. With 3 psi per hour over 8 hours that is 24 psi, so
            // 60 becomes 36 and the rate between the averages is exactly the one put in.
            t.mean[kFront] = float(s.mean[kFront] - lossPerHour * away / 3600.0);
            // Keeps the relay activity in the first run only, in its last sample.
            t.relayMask = 0;
            after.push_back(t);
        }
        const auto rate = LeakEstimator::overnight(before, after, kFront, LeakEstimator::kDefaultThresholdPsiPerHour);
        QCOMPARE(rate.has_value(), expected);
        if (!rate)
            return;
        QVERIFY(std::abs(rate->lossPsiPerHour - lossPerHour) < 0.05);
        QCOMPARE(rate->verdict, verdict);
    }

    void tQuantile_data()
    {
        QTest::addColumn<int>("dof");
        QTest::addColumn<double>("t");
        // Two-sided 95 percent values: 12.706 for one degree of freedom, falling towards 1.96 as
        // the number grows.
        QTest::newRow("1") << 1 << 12.706;
        QTest::newRow("10") << 10 << 2.228;
        QTest::newRow("30") << 30 << 2.042;
        QTest::newRow("60") << 60 << 2.000;
        QTest::newRow("1000") << 1000 << 1.962;
    }
    void tQuantile()
    {
        QFETCH(int, dof);
        QFETCH(double, t);
        QVERIFY(std::abs(LeakEstimator::studentT95(dof) - t) < 0.005);
    }
};

QTEST_GUILESS_MAIN(tst_LeakEstimator)
#include "tst_LeakEstimator.moc"
