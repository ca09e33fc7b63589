/*
 * Checks CarMotion::step(), which moves a front and a rear height between 0 and 1 by one tick,
 * according to a list of relay states. The data rows spell the relays as a string of 0s and 1s,
 * which relays() turns into that list. One test repeats step() until the ends are reached, one
 * compares a single tick, and one passes lists that are too short.
 */
#include "app/CarMotion.h"

#include "StrictWarnings.h"

#include <QTest>

namespace {
// The position in the string is the relay's index. In the rows below, 0 is front up, 1 front down,
// 2 rear up and 3 rear down.
QList<bool> relays(const char *bits)
{
    QList<bool> list;
    for (const char *c = bits; *c; ++c)
        list.append(*c == '1');
    return list;
}
} // namespace

class tst_CarMotion : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void ticksToEnd_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        QTest::addColumn<QString>("relayBits");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<float>("endFront");
        QTest::addColumn<float>("endRear");

        // A tick moves a height by 0.018, so half the travel takes 0.5 / 0.018 = 27.8, rounded up
        // to 28 ticks, and the full travel 1 / 0.018 = 55.6, rounded up to 56.
        QTest::newRow("front up from middle") << 0.5f << 0.5f << "1000" << 28 << 1.0f << 0.5f;
        QTest::newRow("rear up from middle") << 0.5f << 0.5f << "0010" << 28 << 0.5f << 1.0f;
        QTest::newRow("both down from middle") << 0.5f << 0.5f << "0101" << 28 << 0.0f << 0.0f;
        QTest::newRow("both up, full travel") << 0.0f << 0.0f << "1010" << 56 << 1.0f << 1.0f;
        QTest::newRow("front down, full travel") << 1.0f << 0.3f << "0100" << 56 << 0.0f << 0.3f;
    }

    // The heights reach their end after exactly the given ticks and then stay.
    void ticksToEnd()
    {
        QFETCH(float, front);
        QFETCH(float, rear);
        QFETCH(QString, relayBits);
        QFETCH(int, ticks);
        QFETCH(float, endFront);
        QFETCH(float, endRear);

        const QList<bool> on = relays(relayBits.toLatin1().constData());
        CarState state{front, rear};
        // Runs one tick fewer than given, so that arriving early fails here. Heights are compared
        // as a pair, because an axle that stands still equals its end value from the start.
        for (int i = 1; i < ticks; ++i) {
            state = CarMotion::step(state, on);
            QVERIFY2(!(state.frontHeight == endFront && state.rearHeight == endRear),
                     qPrintable(QStringLiteral("at the end after %1 ticks").arg(i)));
        }
        state = CarMotion::step(state, on);
        QCOMPARE(state.frontHeight, endFront);
        QCOMPARE(state.rearHeight, endRear);
        QCOMPARE(CarMotion::step(state, on), state);
    }

    void singleTick_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        QTest::addColumn<QString>("relayBits");
        QTest::addColumn<float>("nextFront");
        QTest::addColumn<float>("nextRear");

        QTest::newRow("idle") << 0.5f << 0.25f << "0000" << 0.5f << 0.25f;
        // Up is capped at 1 before down applies: 1 drops once to 0.982.
        QTest::newRow("both relays at top") << 1.0f << 1.0f << "1111" << 1.0f - 0.018f << 1.0f - 0.018f;
        // Up takes 0.982 to 1 and down takes it back, so the height rests here while both relays
        // stay on.
        QTest::newRow("both relays after the drop") << 0.982f << 0.982f << "1111" << 0.982f << 0.982f;
        QTest::newRow("both relays at bottom") << 0.0f << 0.0f << "1111" << 0.0f << 0.0f;
        QTest::newRow("down below zero clamps") << 0.01f << 0.5f << "0100" << 0.0f << 0.5f;
        QTest::newRow("up above one clamps") << 0.99f << 0.5f << "1000" << 1.0f << 0.5f;
        QTest::newRow("float step") << 0.5f << 0.5f << "1001" << 0.5f + 0.018f << 0.5f - 0.018f;
    }

    void singleTick()
    {
        QFETCH(float, front);
        QFETCH(float, rear);
        QFETCH(QString, relayBits);
        QFETCH(float, nextFront);
        QFETCH(float, nextRear);

        const CarState next = CarMotion::step(CarState{front, rear}, relays(relayBits.toLatin1().constData()));
        QCOMPARE(next.frontHeight, nextFront);
        QCOMPARE(next.rearHeight, nextRear);
    }

    void shortRelayListMovesNothing()
    {
        const CarState start{0.5f, 0.5f};
        // Relays 0 and 2 are on and would raise both ends, but three entries are too few for any
        // movement.
        QCOMPARE(CarMotion::step(start, relays("101")), start);
        QCOMPARE(CarMotion::step(start, {}), start);
    }
};

QTEST_GUILESS_MAIN(tst_CarMotion)
#include "tst_CarMotion.moc"
