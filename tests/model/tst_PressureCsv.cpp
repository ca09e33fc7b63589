/*
 * Compares the CSV text made from samples with exact bytes, first for single lines and then for a
 * whole file with its header.
 */
#include "model/PressureCsv.h"

#include "StrictWarnings.h"

#include <QTest>

class tst_PressureCsv : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void lines_data()
    {
        QTest::addColumn<PressureSample>("sample");
        QTest::addColumn<QByteArray>("line");
        PressureSample quiet;
        quiet.unixSeconds = 1'700'000'000;
        quiet.mean = {60.25f, 130.5f, 49.875f};
        QTest::newRow("quiet") << quiet << QByteArray("2023-11-14T22:13:20Z,60.25,130.50,49.88,0000,0\n");
        PressureSample busy = quiet;
        busy.relayMask = 0b0101;
        busy.holdActive = true;
        // The relay column starts with the lowest bit, so the mask 0b0101 reads 1010, the reverse
        // of the binary literal.
        QTest::newRow("R1 and R3, hold") << busy << QByteArray("2023-11-14T22:13:20Z,60.25,130.50,49.88,1010,1\n");
        PressureSample low = quiet;
        low.mean = {-0.5f, 0, 0};
        // The export keeps the minus sign, unlike a live reading on the screen.
        QTest::newRow("below zero as measured") << low << QByteArray("2023-11-14T22:13:20Z,-0.50,0.00,0.00,0000,0\n");
    }
    void lines()
    {
        QFETCH(PressureSample, sample);
        QFETCH(QByteArray, line);
        QCOMPARE(PressureCsv::line(sample), line);
    }

    void fileStartsWithItsHeader()
    {
        PressureSample s;
        s.unixSeconds = 0;
        const QByteArray csv = PressureCsv::format({s, s});
        QVERIFY(csv.startsWith("time,front_psi,tank_psi,rear_psi,relays,hold\n"));
        // One header line and two records, each ended by a newline. An empty list still gives the
        // header.
        QCOMPARE(csv.count('\n'), 3);
        QCOMPARE(PressureCsv::format({}), PressureCsv::header());
    }
};

QTEST_GUILESS_MAIN(tst_PressureCsv)
#include "tst_PressureCsv.moc"
