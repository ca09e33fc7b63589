/*
 * Checks how the leak threshold is stepped, read from storage and written back. The static step
 * functions are tested on bare numbers, then the object is run against an in-memory store and a
 * real settings file. Its grid has tenths from 0.2 to 2.0 and halves from 2.0 to 10.0. Reading
 * keeps an off-grid value, and only stepping moves it onto the grid.
 */
#include "StrictWarnings.h"
#include "app/LeakThreshold.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QSettingsKeyValueStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The leak threshold as a setting: its steps, its limits and the settings
// file it lives in.
class tst_LeakThreshold : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void steps_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("above");
        QTest::addColumn<double>("below");
        QTest::newRow("default") << 1.0 << 1.1 << 0.9;
        QTest::newRow("lowest") << 0.2 << 0.3 << 0.2;
        // 2.0 belongs to both parts of the grid: a half step above it, a tenth below.
        QTest::newRow("tenths end") << 2.0 << 2.5 << 1.9;
        QTest::newRow("halves begin") << 2.5 << 3.0 << 2.0;
        QTest::newRow("highest") << 10.0 << 10.0 << 9.5;
        // A value typed into the file steps onto the grid.
        QTest::newRow("between tenths") << 1.25 << 1.3 << 1.2;
        // Goes to the neighbouring grid values, not half a unit either way, which would give 4.7
        // and 3.7.
        QTest::newRow("between halves") << 4.2 << 4.5 << 4.0;
        QTest::newRow("just under two") << 1.95 << 2.0 << 1.9;
    }
    void steps()
    {
        QFETCH(double, from);
        QFETCH(double, above);
        QFETCH(double, below);
        // QCOMPARE compares doubles with a relative tolerance, so rounding in the tenths does not
        // matter.
        QCOMPARE(LeakThreshold::stepAbove(from), above);
        QCOMPARE(LeakThreshold::stepBelow(from), below);
    }

    void readsTheStoredValue_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<double>("value");
        QTest::newRow("none") << QByteArray() << 1.0;
        QTest::newRow("a value") << "2.5"_ba << 2.5;
        QTest::newRow("off the grid") << "1.25"_ba << 1.25;
        // Unusable text, a negative number and infinity fall back to the default of 1.0, although
        // "inf" can be parsed as a number. A usable value outside the limits is moved to the
        // nearer limit instead.
        QTest::newRow("not a number") << "viel"_ba << 1.0;
        QTest::newRow("negative") << "-3"_ba << 1.0;
        QTest::newRow("not finite") << "inf"_ba << 1.0;
        QTest::newRow("under the limit") << "0.05"_ba << 0.2;
        QTest::newRow("over the limit") << "50"_ba << 10.0;
    }
    void readsTheStoredValue()
    {
        QFETCH(QByteArray, stored);
        QFETCH(double, value);
        MemoryKeyValueStore keyValues;
        // A null array stands for a key that was never written.
        if (!stored.isNull())
            keyValues.setValue(LeakThreshold::kKey, stored);
        const LeakThreshold threshold(keyValues);
        QCOMPARE(threshold.psiPerHour(), value);
    }

    // Stepped to the limits in both directions and kept in the real
    // settings file for the next start.
    void steppedAndKept()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(u"settings.ini"_s);
        {
            QSettingsKeyValueStore settings(file);
            LeakThreshold threshold(settings);
            QCOMPARE(threshold.text(), u"1.0 psi/óra"_s);
            QVERIFY(threshold.canLower());
            QSignalSpy changed(&threshold, &LeakThreshold::changed);
            // From 1.0 down to 0.2 is eight tenths.
            for (int i = 0; i < 8; ++i)
                threshold.lower();
            QCOMPARE(threshold.psiPerHour(), 0.2);
            QVERIFY(!threshold.canLower());
            // A ninth step at the limit changes nothing and must not signal, so the count stays at
            // 8.
            threshold.lower();
            QCOMPARE(changed.count(), 8);
            // 18 tenths from 0.2 to 2.0 and 16 halves from there to 10.0 make 34 steps.
            for (int i = 0; i < 34; ++i)
                threshold.raise();
            QCOMPARE(threshold.psiPerHour(), 10.0);
            QVERIFY(!threshold.canRaise());
            QCOMPARE(threshold.text(), u"10.0 psi/óra"_s);
            for (int i = 0; i < 3; ++i)
                threshold.lower();
            QCOMPARE(threshold.text(), u"8.5 psi/óra"_s);
            QVERIFY(threshold.notice().isEmpty());
        }
        // The first store and threshold are destroyed by now, so the value can only come from the
        // file.
        QSettingsKeyValueStore reopened(file);
        QCOMPARE(LeakThreshold(reopened).psiPerHour(), 8.5);
    }

    void aFailedWriteIsSaid()
    {
        MemoryKeyValueStore keyValues;
        LeakThreshold threshold(keyValues);
        // Set after construction, so it is the write made by raise() that fails.
        keyValues.setFailWrites(true);
        threshold.raise();
        // The checks follow it for now, and the user is told it is not kept.
        QCOMPARE(threshold.psiPerHour(), 1.1);
        QVERIFY(!threshold.notice().isEmpty());
        keyValues.setFailWrites(false);
        threshold.raise();
        QVERIFY(threshold.notice().isEmpty());
        // The step to 1.1 was never stored, but the next one goes on from it, and its successful
        // write both clears the notice and stores 1.2.
        QCOMPARE(keyValues.value(LeakThreshold::kKey), std::optional<QByteArray>("1.2"));
    }
};

QTEST_GUILESS_MAIN(tst_LeakThreshold)
#include "tst_LeakThreshold.moc"
