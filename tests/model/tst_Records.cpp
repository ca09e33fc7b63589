/*
 * Checks the plain value types of the model: what counts as equal, what a newly paired device
 * starts with, the default calibration and states, and how a text is cut to a length. The equality
 * tests copy a record, change one field of the copy and expect the two to differ, so a field left
 * out of a comparison shows up.
 */
#include "model/Records.h"

#include "StrictWarnings.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_Records : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void scannedDevicesDifferingInRssiDiffer()
    {
        const ScannedDevice a{u"ID"_s, u"Zarvek Air Ride"_s, -60};
        ScannedDevice b = a;
        QCOMPARE(a, b);
        b.rssi = -61;
        QVERIFY(a != b);
    }

    void newlyPairedRecord()
    {
        const SavedDevice d = SavedDevice::newlyPaired(u"ID"_s, u"Zarvek Air Ride 2"_s, u"4962"_s);
        QCOMPARE(d.id, u"ID"_s);
        QCOMPARE(d.name, u"Zarvek Air Ride 2"_s);
        QCOMPARE(d.savedPin, std::optional(u"4962"_s));
        QCOMPARE(d.carName, u"AIR RIDE"_s);
        QCOMPARE(d.backgroundFilename, std::optional<QString>());
        const QList<PressurePreset> presets{{0, u"1. ÉRTÉK"_s, 65, 52},
                                            {1, u"2. ÉRTÉK"_s, 80, 70},
                                            {2, u"3. ÉRTÉK"_s, 45, 40},
                                            {3, u"4. ÉRTÉK"_s, 30, 25}};
        QCOMPARE(d.presets, presets);
        // A device paired without a PIN has no saved PIN, rather than one that is empty.
        QVERIFY(!SavedDevice::newlyPaired(u"ID"_s, {}, {}).savedPin);
    }

    void savedDeviceEqualityComparesEveryField()
    {
        const SavedDevice a = SavedDevice::newlyPaired(u"ID"_s, u"n"_s, u"1"_s);
        SavedDevice b = a;
        QCOMPARE(a, b);
        b.savedPin.reset();
        QVERIFY(a != b);
        b = a;
        // A change deep in the list of presets must count too.
        b.presets[3].rearPsi = 25.5f;
        QVERIFY(a != b);
        b = a;
        b.backgroundFilename = u""_s;
        QVERIFY(a != b);
    }

    void cutToLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("cut");
        QTest::newRow("shorter") << u"AIR"_s << 4 << u"AIR"_s;
        QTest::newRow("exact") << u"AIRR"_s << 4 << u"AIRR"_s;
        QTest::newRow("longer") << u"AIR RIDE"_s << 4 << u"AIR "_s;
        // The length is counted in UTF-16 units, of which this character takes two. Cutting "ab"
        // and the pair at 3 would split it, so the whole character goes and two units are left; in
        // the next row the pair ends exactly at 3 and stays.
        QTest::newRow("pair at the end") << u"ab\U0001F697"_s << 3 << u"ab"_s;
        QTest::newRow("pair before the end") << u"a\U0001F697b"_s << 3 << u"a\U0001F697"_s;
        QTest::newRow("nothing kept") << u"ab"_s << 0 << QString();
    }
    void cutToLength()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, cut);
        // The leading colons reach the free function, which this test slot of the same name hides.
        QCOMPARE(::cutToLength(text, max), cut);
    }

    void defaultCalibration()
    {
        const QList<SensorCal> cals = defaultCalibrations();
        QCOMPARE(cals.size(), 3);
        for (const SensorCal &cal : cals)
            QCOMPARE(cal, (SensorCal{0.5f, 37.5f}));
        QCOMPARE(CarState(), (CarState{0.5f, 0.5f}));
        QCOMPARE(HoldState(), (HoldState{false, 0, 0, false}));
    }
};

QTEST_GUILESS_MAIN(tst_Records)
#include "tst_Records.moc"
