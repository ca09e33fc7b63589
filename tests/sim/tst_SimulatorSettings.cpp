/*
 * Checks how SimulatorSettings::parseLeakPsiPerHour() turns text into three rates, or into an
 * empty optional when the text is not acceptable. leakOption_data() supplies the rows, and Qt Test
 * runs leakOption() once for each.
 */
#include "sim/SimulatorSettings.h"

#include <QTest>

// The leak option the app and the peripheral read.
class tst_SimulatorSettings : public QObject
{
    Q_OBJECT

private slots:
    void leakOption_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("tank");
        QTest::addColumn<float>("rear");

        QTest::newRow("whole") << "6,0,0" << true << 6.0f << 0.0f << 0.0f;
        QTest::newRow("fractions and spaces") << " 1.5 , 0.25,2 " << true << 1.5f << 0.25f << 2.0f;
        QTest::newRow("two") << "6,0" << false << 0.0f << 0.0f << 0.0f;
        QTest::newRow("four") << "1,2,3,4" << false << 0.0f << 0.0f << 0.0f;
        QTest::newRow("negative") << "-1,0,0" << false << 0.0f << 0.0f << 0.0f;
        QTest::newRow("not a number") << "a,0,0" << false << 0.0f << 0.0f << 0.0f;
        // Qt's number conversion accepts "inf", so converting without an error is not enough for a
        // field to be valid.
        QTest::newRow("infinite") << "inf,0,0" << false << 0.0f << 0.0f << 0.0f;
        QTest::newRow("empty field") << "1,,0" << false << 0.0f << 0.0f << 0.0f;
        // The comma only separates fields: this reads as 1, 5, 0 and 0, four fields instead of
        // three.
        QTest::newRow("decimal comma") << "1,5,0,0" << false << 0.0f << 0.0f << 0.0f;
        QTest::newRow("empty") << "" << false << 0.0f << 0.0f << 0.0f;
    }

    void leakOption()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<std::array<float, 3>> rates = SimulatorSettings::parseLeakPsiPerHour(text);
        QCOMPARE(rates.has_value(), valid);
        // Invalid rows stop here, since an empty optional must not be dereferenced; their zero
        // rates are only fillers.
        if (!valid)
            return;
        QFETCH(float, front);
        QFETCH(float, tank);
        QFETCH(float, rear);
        QCOMPARE(*rates, (std::array<float, 3>{front, tank, rear}));
    }
};

QTEST_GUILESS_MAIN(tst_SimulatorSettings)
#include "tst_SimulatorSettings.moc"
