/*
 * Checks the calculations behind the stage: where the car sits, how it tilts and glows, the arrow
 * and car outlines, the arrow size, and the conversion of spring settings into the damping and
 * spring values of SpringParameters. The functions are called directly with numbers and compared
 * with worked results, so no window or clock is involved and a GUI-less main is enough. Springs
 * are checked both against the formula and against each other.
 */
#include "StrictWarnings.h"
#include "ui/main/StageGeometry.h"
#include "ui/theme/SpringParameters.h"

#include <QTest>

#include <cmath>
#include <numbers>

class tst_StageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void placement_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        QTest::addColumn<float>("offset");
        QTest::addColumn<float>("tilt");
        QTest::addColumn<float>("glow");
        // The offsets fit 15.4 - 44 * mean of front and rear: 15.4 - 22 = -6.6 here. A negative
        // offset raises the car.
        QTest::newRow("start") << 0.5f << 0.5f << -6.6f << 0.0f << 0.19f;
        QTest::newRow("raised") << 1.0f << 1.0f << -28.6f << 0.0f << 0.38f;
        QTest::newRow("lowered") << 0.0f << 0.0f << 15.4f << 0.0f << 0.0f;
        // In proportion the glow would be 0.38 * 0.05 = 0.019, but the threshold itself still
        // counts as no glow.
        QTest::newRow("at the glow threshold") << 0.05f << 0.05f << 13.2f << 0.0f << 0.0f;
        // The mean is 0.5 as in the start row, so offset and glow are the same; only the
        // difference of front and rear shows, as 10 per unit of tilt.
        QTest::newRow("front up") << 1.0f << 0.0f << -6.6f << 10.0f << 0.19f;
        QTest::newRow("rear up") << 0.0f << 1.0f << -6.6f << -10.0f << 0.19f;
    }
    void placement()
    {
        QFETCH(float, front);
        QFETCH(float, rear);
        QFETCH(float, offset);
        QFETCH(float, tilt);
        QFETCH(float, glow);
        // An absolute tolerance absorbs float rounding in the offset and the glow.
        QVERIFY(qAbs(StageGeometry::carOffsetY(front, rear) - offset) < 1e-4f);
        QCOMPARE(StageGeometry::carTilt(front, rear), tilt);
        QVERIFY(qAbs(StageGeometry::floorGlowOpacity(front, rear) - glow) < 1e-6f);
    }

    void arrowOutline_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<QPointF>>("points");
        // A 100 by 200 box.
        QTest::newRow("up") << true << QList<QPointF>{{50, 16},  {90, 104}, {67, 104}, {67, 184},
                                                      {33, 184}, {33, 104}, {10, 104}};
        // The up arrow mirrored top to bottom, y becoming 200 - y: the tip moves from 16 to 184.
        // The points keep their order from the tip, so the outline runs round the other way.
        QTest::newRow("down") << false
                              << QList<QPointF>{{50, 184}, {90, 96}, {67, 96}, {67, 16}, {33, 16}, {33, 96}, {10, 96}};
    }
    void arrowOutline()
    {
        QFETCH(bool, up);
        QFETCH(QList<QPointF>, points);
        QCOMPARE(StageGeometry::arrowOutline(up, 100, 200), points);
    }

    void carOutline()
    {
        const QList<QPointF> points = StageGeometry::carOutline(200, 100);
        // Width and height differ, so swapping them would show. The order matters as well, since
        // the lists are compared point by point.
        const QList<QPointF> expected{{16, 78},  {184, 78}, {178, 50}, {152, 44},
                                      {130, 22}, {60, 25},  {40, 48},  {18, 54}};
        QCOMPARE(points, expected);
    }

    void springFromResponse()
    {
        // Worked by hand for response 0.22 s and damping fraction 0.6.
        const double w0 = 2 * std::numbers::pi / 0.22;
        // 0.8 is sqrt(1 - 0.6 * 0.6), the factor that damping takes off the natural frequency.
        const double wd = w0 * 0.8;
        // The share of the amplitude left after one step of 0.016 s, about 0.76 here.
        const double a = std::exp(-0.6 * w0 * 0.016);
        const auto mapped = SpringParameters::fromResponse(0.22, 0.6);
        QVERIFY(qAbs(mapped.damping - (1 - a * a)) < 1e-12);
        QVERIFY(qAbs(mapped.spring - (1 + a * a - 2 * a * std::cos(wd * 0.016)) / 0.016) < 1e-9);
        // Rough bounds round the worked values, about 0.422 and 9.87, which hold even if the
        // formulas above were mistyped.
        QVERIFY(mapped.damping > 0.41 && mapped.damping < 0.43);
        QVERIFY(mapped.spring > 9.5 && mapped.spring < 10.5);
    }

    void carSpringIsTheSameSpringByResponse()
    {
        // Stiffness 180 and damping 18 are a response of 2 pi / sqrt(180)
        // with a damping fraction of 18 / (2 sqrt(180)).
        const double w0 = std::sqrt(180.0);
        // The response comes to about 0.468 s and the fraction to about 0.67, so this spring still
        // overshoots.
        const auto byStiffness = SpringParameters::fromStiffness(180, 18);
        const auto byResponse = SpringParameters::fromResponse(2 * std::numbers::pi / w0, 18 / (2 * w0));
        QVERIFY(qAbs(byStiffness.spring - byResponse.spring) < 1e-9);
        QVERIFY(qAbs(byStiffness.damping - byResponse.damping) < 1e-12);
    }

    void stifferSpringsPullHarder()
    {
        // A shorter response means a stiffer spring.
        QVERIFY(SpringParameters::fromResponse(0.2, 0.6).spring > SpringParameters::fromResponse(0.4, 0.6).spring);
        QVERIFY(SpringParameters::fromResponse(0.2, 0.9).damping > SpringParameters::fromResponse(0.2, 0.3).damping);
        // Critically damped: no oscillation term left.
        const auto critical = SpringParameters::fromResponse(0.25, 1.0);
        // With a fraction of 1 the cosine is 1, so 1 + a * a - 2 * a shrinks to (1 - a) squared.
        // Here a is about 0.669 and the spring about 6.85.
        const double a = std::exp(-2 * std::numbers::pi / 0.25 * 0.016);
        QVERIFY(qAbs(critical.spring - (1 - a) * (1 - a) / 0.016) < 1e-9);
    }

    // A short screen takes the difference from the two arrows of a column.
    void arrowSize_data()
    {
        QTest::addColumn<qreal>("screenHeight");
        QTest::addColumn<qreal>("size");
        QTest::newRow("tall") << 1000.0 << 88.0;
        QTest::newRow("the laid-out height") << 640.0 << 88.0;
        // 640 - 568 = 72 is missing, 36 for each of the two arrows, and 88 - 36 = 52.
        QTest::newRow("a 600 px display under a panel") << 568.0 << 52.0;
        // 140 is missing, which would leave 88 - 70 = 18, so the lower limit of 48 applies.
        QTest::newRow("shorter still: a fingertip") << 500.0 << 48.0;
        // An infinite height must end at the upper limit and not turn into an infinite arrow.
        QTest::newRow("unbounded") << qInf() << 88.0;
    }
    void arrowSize()
    {
        QFETCH(qreal, screenHeight);
        QFETCH(qreal, size);
        QCOMPARE(StageGeometry::arrowSize(screenHeight), size);
    }
};

QTEST_GUILESS_MAIN(tst_StageGeometry)
#include "tst_StageGeometry.moc"
