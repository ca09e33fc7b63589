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
    int seconds = 900;
    std::function<double(int)> psi;
    std::function<bool(int)> relayOn = [](int) { return false; };
    std::function<bool(int)> logged = [](int) { return true; };
    double noisePsi = 0;
    quint32 seed = 4711;
};

std::vector<PressureSample> samplesOf(const Curve &curve)
{
    QRandomGenerator random(curve.seed);
    std::vector<PressureSample> samples;
    for (int t = 0; t < curve.seconds; ++t) {
        if (!curve.logged(t))
            continue;
        // Box-Muller, then the line's one decimal.
        const double u1 = 1.0 - random.generateDouble();
        const double u2 = random.generateDouble();
        const double noise = curve.noisePsi * std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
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
        QTest::newRow("warming drift") << warming << -1.5 << 0.5 << LeakVerdict::noLeak;

        // Air cooling after a fill: falls fast, then levels out; the loss
        // shown is the late half's.
        Curve cooling;
        cooling.psi = [](int t) { return 60.0 - 3.0 * (1 - std::exp(-t / 120.0)); };
        cooling.noisePsi = 0.05;
        QTest::newRow("temperature-like drift") << cooling << 0.6 << 0.5 << LeakVerdict::drifting;

        // A fill in the middle raises the axle by 10 psi; the leak goes on.
        Curve filled;
        filled.psi = [](int t) { return leak(6, t) + (t >= 420 ? 10.0 : t >= 400 ? (t - 400) / 2.0 : 0.0); };
        filled.relayOn = [](int t) { return t >= 400 && t < 420; };
        filled.noisePsi = 0.1;
        QTest::newRow("relay activity excluded") << filled << 6.0 << 0.6 << LeakVerdict::leak;

        Curve gap;
        gap.psi = [](int t) { return leak(6, t); };
        gap.logged = [](int t) { return t < 300 || t >= 600; };
        gap.noisePsi = 0.1;
        QTest::newRow("gap in the data") << gap << 6.0 << 0.5 << LeakVerdict::leak;

        Curve few;
        few.seconds = 20;
        few.psi = [](int t) { return leak(6, t); };
        QTest::newRow("too few samples") << few << 0.0 << 0.0 << LeakVerdict::tooFewSamples;

        Curve allActive;
        allActive.psi = [](int t) { return leak(6, t); };
        allActive.relayOn = [](int) { return true; };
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
            QVERIFY2(std::abs(rate.lossPsiPerHour - loss) <= rate.marginPsiPerHour,
                     qPrintable(QString::number(rate.marginPsiPerHour)));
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

    // Curves that bend: only a loss that slows down to no leak is "still
    // settling"; the rate shown is then the late half's.
    void bendingCurves_data()
    {
        QTest::addColumn<Curve>("curve");
        QTest::addColumn<double>("lossLow");
        QTest::addColumn<double>("lossHigh");
        QTest::addColumn<LeakVerdict>("verdict");

        // Holds for the first half, then leaks at 6 psi/h: the line through
        // it falls at about 3 psi/h.
        for (const int minutes : {5, 15, 60}) {
            Curve speedsUp;
            speedsUp.seconds = minutes * 60;
            speedsUp.psi = [half = minutes * 30](int t) { return t < half ? 60.0 : leak(6, t - half); };
            speedsUp.noisePsi = 0.1;
            QTest::addRow("loss speeds up, %d min", minutes) << speedsUp << 2.3 << 3.7 << LeakVerdict::leak;
        }

        // 150 psi with a 90 s time constant: empty within minutes.
        const struct
        {
            int minutes;
            double lossLow;
        } emptying[] = {{5, 400}, {15, 5}, {60, 15}};
        for (const auto &e : emptying) {
            Curve tank;
            tank.seconds = e.minutes * 60;
            tank.psi = [](int t) { return 150.0 * std::exp(-t / 90.0); };
            tank.noisePsi = 0.1;
            QTest::addRow("tank empties, %d min", e.minutes) << tank << e.lossLow << 1e5 << LeakVerdict::leak;
        }

        // Cooling that has settled by the late half, over a leak: the late
        // half's own rate is the leak.
        Curve coolingOverLeak;
        coolingOverLeak.psi = [](int t) { return leak(6, t) - 3.0 * (1 - std::exp(-t / 120.0)); };
        coolingOverLeak.noisePsi = 0.1;
        QTest::newRow("cooling over a leak") << coolingOverLeak << 5.6 << 7.4 << LeakVerdict::leak;

        // Cooling still under way at the end loses more than the threshold
        // in the late half too: no line tells it from a leak, so it is one.
        Curve slowCooling;
        slowCooling.psi = [](int t) { return 60.0 - 3.0 * (1 - std::exp(-t / 240.0)); };
        slowCooling.noisePsi = 0.05;
        QTest::newRow("cooling still under way") << slowCooling << 2.5 << 3.7 << LeakVerdict::leak;

        // Settled to a late rate the interval cannot place.
        Curve coolingNearThreshold;
        coolingNearThreshold.psi = [](int t) { return leak(0.5, t) - 3.0 * (1 - std::exp(-t / 120.0)); };
        coolingNearThreshold.noisePsi = 0.3;
        QTest::newRow("cooling over a leak at the threshold")
            << coolingNearThreshold << 0.5 << 2.5 << LeakVerdict::uncertain;
    }
    void bendingCurves()
    {
        QFETCH(Curve, curve);
        QFETCH(double, lossLow);
        QFETCH(double, lossHigh);
        QFETCH(LeakVerdict, verdict);

        const LeakRate rate = LeakEstimator::fit(samplesOf(curve), kFront, LeakEstimator::kDefaultThresholdPsiPerHour);
        const QString shown = QStringLiteral("%1 ± %2").arg(rate.lossPsiPerHour).arg(rate.marginPsiPerHour);
        QVERIFY2(rate.verdict == verdict, qPrintable(QStringLiteral("%1 at %2").arg(int(rate.verdict)).arg(shown)));
        QVERIFY2(rate.lossPsiPerHour >= lossLow && rate.lossPsiPerHour <= lossHigh, qPrintable(shown));
    }

    // Noise alone must rarely make a straight line look like settling air.
    void straightLineRarelySettles_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("lossPsiPerHour");
        for (const int minutes : {5, 15, 60}) {
            for (const double loss : {0.0, 6.0})
                QTest::addRow("%d min, %.0f psi/h", minutes, loss) << minutes << loss;
        }
    }
    void straightLineRarelySettles()
    {
        QFETCH(int, minutes);
        QFETCH(double, lossPsiPerHour);

        constexpr int kSeeds = 1000;
        // About one test in a hundred at most.
        constexpr int kAllowed = kSeeds / 100;
        int settling = 0;
        Curve line;
        line.seconds = minutes * 60;
        line.psi = [lossPsiPerHour](int t) { return leak(lossPsiPerHour, t); };
        line.noisePsi = 0.1;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            line.seed = quint32(seed);
            const LeakRate rate = LeakEstimator::fit(samplesOf(line), kFront,
                                                     LeakEstimator::kDefaultThresholdPsiPerHour);
            settling += rate.verdict == LeakVerdict::drifting ? 1 : 0;
        }
        qInfo("still settling on a straight line: %d of %d (%.1f %%)", settling, kSeeds, 100.0 * settling / kSeeds);
        QVERIFY2(settling <= kAllowed, qPrintable(QStringLiteral("%1 of %2").arg(settling).arg(kSeeds)));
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

    // The interval of the overnight loss: Student's t for what each side's
    // spread rests on, and the seconds just after a relay left out.
    void overnightInterval_data()
    {
        QTest::addColumn<QList<double>>("before");
        // Index into before of a second with a relay on; -1: none.
        QTest::addColumn<int>("relayAt");
        QTest::addColumn<QList<double>>("after");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("loss");
        QTest::addColumn<double>("margin");
        QTest::addColumn<LeakVerdict>("verdict");

        // Readings 0.3 psi either side of the level.
        const auto around = [](double level, int count) {
            QList<double> values;
            for (int i = 0; i < count; ++i)
                values.append(level + (i % 2 ? 0.3 : -0.3));
            return values;
        };
        // The mean of ten such readings varies by 0.1 psi; 9 degrees of
        // freedom make the margin t(9) = 2.262 times that.
        const double tenASide = std::sqrt(0.01 + 0.01) / 0.5;
        QTest::newRow("ten a side") << around(60, 10) << -1 << around(59.2, 10) << 0.5 << 1.6 << 2.262 * tenASide
                                    << LeakVerdict::uncertain;
        // The side with fewer readings sets the degrees of freedom.
        QTest::newRow("four after") << around(60, 10) << -1 << around(59.2, 4) << 1.0 << 0.8
                                    << 3.182 * std::sqrt(0.01 + 0.12 / 4) / 1.0 << LeakVerdict::uncertain;
        // A single reading a side counts as the sensor's known 0.1 psi.
        QTest::newRow("one reading a side") << QList<double>{60} << -1 << QList<double>{59.2} << 0.5 << 1.6
                                            << 1.96 * std::sqrt(0.02) / 0.5 << LeakVerdict::leak;
        // A fill ended 10 s before the log did: its five settling seconds
        // still read high and are left out, the last four count.
        QList<double> afterFill = around(60, 5);
        afterFill.append(65);
        afterFill.append(QList<double>(5, 64.0));
        afterFill.append(around(60, 4));
        QTest::newRow("settling seconds after a fill")
            << afterFill << 5 << around(59, 10) << 2.0 << 0.5 << 3.182 * std::sqrt(0.12 / 4 + 0.01) / 2.0
            << LeakVerdict::noLeak;
    }
    void overnightInterval()
    {
        QFETCH(QList<double>, before);
        QFETCH(int, relayAt);
        QFETCH(QList<double>, after);
        QFETCH(double, hours);
        QFETCH(double, loss);
        QFETCH(double, margin);
        QFETCH(LeakVerdict, verdict);

        const auto samples = [](const QList<double> &psi, qint64 from, int relayAt) {
            std::vector<PressureSample> list;
            for (int i = 0; i < psi.size(); ++i) {
                PressureSample s;
                s.unixSeconds = from + i;
                s.mean = {float(psi[i]), 130, 50};
                s.relayMask = i == relayAt ? 1 : 0;
                list.push_back(s);
            }
            return list;
        };
        const auto rate = LeakEstimator::overnight(samples(before, kStart, relayAt),
                                                   samples(after, kStart + qint64(hours * 3600), -1), kFront,
                                                   LeakEstimator::kDefaultThresholdPsiPerHour);
        QVERIFY(rate);
        QVERIFY2(std::abs(rate->lossPsiPerHour - loss) < 0.01, qPrintable(QString::number(rate->lossPsiPerHour)));
        QVERIFY2(std::abs(rate->marginPsiPerHour - margin) < 0.01 * margin,
                 qPrintable(QStringLiteral("%1, not %2").arg(rate->marginPsiPerHour).arg(margin)));
        QCOMPARE(rate->verdict, verdict);
    }

    void tQuantile_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("dof");
        QTest::addColumn<double>("t");
        QTest::newRow("95 %, 1") << 95 << 1 << 12.706;
        QTest::newRow("95 %, 10") << 95 << 10 << 2.228;
        QTest::newRow("95 %, 30") << 95 << 30 << 2.042;
        QTest::newRow("95 %, 60") << 95 << 60 << 2.000;
        QTest::newRow("95 %, 1000") << 95 << 1000 << 1.962;
        QTest::newRow("99 %, 1") << 99 << 1 << 63.657;
        QTest::newRow("99 %, 9") << 99 << 9 << 3.250;
        QTest::newRow("99 %, 60") << 99 << 60 << 2.660;
        QTest::newRow("99 %, 150") << 99 << 150 << 2.609;
        QTest::newRow("99 %, 1000") << 99 << 1000 << 2.581;
    }
    void tQuantile()
    {
        QFETCH(int, level);
        QFETCH(int, dof);
        QFETCH(double, t);
        const double quantile = level == 95 ? LeakEstimator::studentT95(dof) : LeakEstimator::studentT99(dof);
        QVERIFY2(std::abs(quantile - t) < 0.005, qPrintable(QString::number(quantile)));
    }
};

QTEST_GUILESS_MAIN(tst_LeakEstimator)
#include "tst_LeakEstimator.moc"
