/*
 * Checks how a hold's target pressures are matched to a preset and how the match is named.
 * indexFor() yields the index of a preset whose front and rear both lie within a tolerance of the
 * hold's, or nothing, and nameFor() turns that optional index into a text. The expected values
 * rely on PressurePreset::defaults(), so changing the defaults means changing rows here.
 */
#include "app/PresetMatch.h"

#include "StrictWarnings.h"

#include <QTest>

#include <optional>

using PresetList = QList<PressurePreset>;
// Needed for an optional index as a column of test data, where an empty optional stands for no
// match.
Q_DECLARE_METATYPE(std::optional<int>)

class tst_PresetMatch : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void indexFor_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        QTest::addColumn<PresetList>("presets");
        QTest::addColumn<std::optional<int>>("expected");

        const PresetList defaults = PressurePreset::defaults();
        const PresetList zeros{{0, QStringLiteral("A"), 0.0f, 0.0f}, {1, QStringLiteral("B"), 10.0f, 10.0f}};
        // B and C have the same pressures, so that a hold at 40 and 30 fits two presets and the
        // order of the search shows.
        const PresetList twins{{0, QStringLiteral("A"), 20.0f, 20.0f},
                               {1, QStringLiteral("B"), 40.0f, 30.0f},
                               {2, QStringLiteral("C"), 40.0f, 30.0f}};

        // The first default is 65 and 52, so the hold is off by 0.03 in front and 0.04 at the
        // rear.
        QTest::newRow("first default within tolerance")
            << true << 65.03f << 51.96f << defaults << std::optional<int>(0);
        QTest::newRow("first default off by 0.1") << true << 65.1f << 52.0f << defaults << std::optional<int>();
        // The pressures fit the first default exactly; it is the inactive hold alone that prevents
        // a match.
        QTest::newRow("hold off") << false << 65.0f << 52.0f << defaults << std::optional<int>();
        QTest::newRow("fourth default") << true << 30.0f << 25.0f << defaults << std::optional<int>(3);
        QTest::newRow("0.059 above") << true << 0.059f << 0.0f << zeros << std::optional<int>(0);
        // The limit itself is outside: a difference has to be less than 0.06, so 0.059 matches and
        // 0.06 does not.
        QTest::newRow("0.06 above is outside") << true << 0.06f << 0.0f << zeros << std::optional<int>();
        QTest::newRow("0.06 below is outside") << true << 10.0f << 9.94f << zeros << std::optional<int>();
        QTest::newRow("0.059 below") << true << 9.941f << 10.0f << zeros << std::optional<int>(1);
        // In 32-bit float 65.06 lies just below 65.06, so it is within 0.06 of 65
        // (in double arithmetic it would not be).
        QTest::newRow("float arithmetic") << true << 65.06f << 52.0f << defaults << std::optional<int>(0);
        // Both values must fit the same preset: 52 is the rear of the first default, but 80 is not
        // its front.
        QTest::newRow("only front matches") << true << 80.0f << 52.0f << defaults << std::optional<int>();
        QTest::newRow("equal presets give the lower slot") << true << 40.0f << 30.0f << twins << std::optional<int>(1);
        QTest::newRow("empty list") << true << 65.0f << 52.0f << PresetList{} << std::optional<int>();
    }

    void indexFor()
    {
        QFETCH(bool, active);
        QFETCH(float, front);
        QFETCH(float, rear);
        QFETCH(PresetList, presets);
        QFETCH(std::optional<int>, expected);

        HoldState hold;
        hold.active = active;
        hold.frontPsi = front;
        hold.rearPsi = rear;
        QCOMPARE(PresetMatch::indexFor(hold, presets), expected);
    }

    void nameFor_data()
    {
        QTest::addColumn<std::optional<int>>("index");
        QTest::addColumn<QString>("expected");

        QTest::newRow("slot 1") << std::optional<int>(1) << QStringLiteral("2. ÉRTÉK");
        QTest::newRow("none") << std::optional<int>() << QStringLiteral("EGYEDI");
        // The defaults have four entries, 0 to 3, so 4 is the first index past the end. An index
        // out of range gets the same text as no match.
        QTest::newRow("past the end") << std::optional<int>(4) << QStringLiteral("EGYEDI");
        QTest::newRow("negative") << std::optional<int>(-1) << QStringLiteral("EGYEDI");
    }

    void nameFor()
    {
        QFETCH(std::optional<int>, index);
        QFETCH(QString, expected);
        QCOMPARE(PresetMatch::nameFor(index, PressurePreset::defaults()), expected);
    }
};

QTEST_GUILESS_MAIN(tst_PresetMatch)
#include "tst_PresetMatch.moc"
