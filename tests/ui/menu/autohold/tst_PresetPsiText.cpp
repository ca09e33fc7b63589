/*
 * Checks the conversion between pressure text and floats in both directions, and the range test
 * applied to a parsed value. Parsing and range checking are separate steps: "-1" parses to a
 * value, and only inRange() refuses it. The tests are mostly table-driven, with each _data
 * function filling rows that Qt Test feeds one at a time to the test of the same name. One further
 * test switches the process-wide default locale and puts it back.
 */
#include "StrictWarnings.h"
#include "ui/menu/autohold/PresetPsiText.h"

#include <QTest>

#include <cmath>
#include <limits>

// Typed and shown pressures of the preset cards.
class TestPresetPsiText : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("present");
        QTest::addColumn<float>("value");

        // A comma counts as the decimal separator just like a point, so "45,5" and "45.5" both
        // give 45.5.
        QTest::newRow("decimal comma") << "45,5" << true << 45.5f;
        QTest::newRow("point with spaces around") << "  45.5 " << true << 45.5f;
        QTest::newRow("tabs around") << "\t65\t" << true << 65.0f;
        QTest::newRow("no-break space around") << QStringLiteral("\u00a065\u00a0") << true << 65.0f;
        QTest::newRow("whole") << "200" << true << 200.0f;
        QTest::newRow("negative") << "-1" << true << -1.0f;
        QTest::newRow("plus sign") << "+7" << true << 7.0f;
        QTest::newRow("exponent") << "6.5e1" << true << 65.0f;
        QTest::newRow("comma and exponent") << "6,5E1" << true << 65.0f;
        QTest::newRow("leading separator") << ",5" << true << 0.5f;
        QTest::newRow("trailing separator") << "5." << true << 5.0f;
        // The 0 in rows that expect no value is only a filler; parse() skips the comparison for
        // them.
        QTest::newRow("two separators") << "45,5,0" << false << 0.0f;
        QTest::newRow("comma and point") << "1,2.5" << false << 0.0f;
        QTest::newRow("letters") << "abc" << false << 0.0f;
        QTest::newRow("unit after number") << "65psi" << false << 0.0f;
        QTest::newRow("empty") << "" << false << 0.0f;
        QTest::newRow("only spaces") << "   " << false << 0.0f;
        QTest::newRow("only separator") << "," << false << 0.0f;
        QTest::newRow("inner space") << "4 5" << false << 0.0f;
        // Outer spaces, tabs and no-break spaces are dropped but a line break is not, so a general
        // trim such as QString::trimmed() would break this row.
        QTest::newRow("line break kept") << "65\n" << false << 0.0f;
        // C-style number parsing accepts hexadecimal, "inf" and "nan", so these rows pin down that
        // such forms are refused as pressures.
        QTest::newRow("hexadecimal") << "0x41" << false << 0.0f;
        QTest::newRow("infinity") << "inf" << false << 0.0f;
        QTest::newRow("not a number") << "nan" << false << 0.0f;
        QTest::newRow("exponent without digits") << "5e" << false << 0.0f;
        QTest::newRow("arabic-indic digits") << QStringLiteral("\u0666\u0665") << false << 0.0f;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, present);
        QFETCH(float, value);
        const std::optional<float> parsed = PresetPsiText::parse(text);
        QCOMPARE(parsed.has_value(), present);
        // Reading an empty optional is undefined, so the value is compared only in rows that
        // expect one.
        if (present)
            QCOMPARE(*parsed, value);
    }

    void parse_overflowIsOutOfRange()
    {
        // 1e50 is beyond the largest float, about 3.4e38, yet it must parse, so that it is refused
        // as out of range and not as unreadable text.
        const std::optional<float> parsed = PresetPsiText::parse(u"1e50");
        QVERIFY(parsed);
        QVERIFY(!PresetPsiText::inRange(*parsed));
    }

    void format_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << 65.0f << "65";
        QTest::newRow("half") << 65.5f << "65.5";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("negative zero") << -0.0f << "0";
        // 65.25 is exact in binary, so this is a true tie: it goes to the even digit, 65.2, where
        // rounding half up would give 65.3.
        QTest::newRow("two decimals rounded to one") << 65.25f << "65.2";
        // Only whole values lose their decimal: 0.04 rounds to "0.0", while a real zero shows as
        // "0".
        QTest::newRow("small fraction") << 0.04f << "0.0";
        QTest::newRow("large whole") << 1e10f << "10000000000";
        QTest::newRow("negative fraction") << -2.5f << "-2.5";
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << "inf";
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << "nan";
    }

    void format()
    {
        QFETCH(float, psi);
        QFETCH(QString, text);
        QCOMPARE(PresetPsiText::format(psi), text);
    }

    void format_ignoresTheLocale()
    {
        // Holds the current default locale. It is restored before the comparisons, because a
        // failing QCOMPARE returns at once and would leave the Hungarian locale set for later
        // tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        const QString text = PresetPsiText::format(65.5f);
        const std::optional<float> parsed = PresetPsiText::parse(u"65.5");
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("65.5"));
        QCOMPARE(parsed, std::optional<float>(65.5f));
    }

    void inRange_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<bool>("inRange");

        QTest::newRow("zero") << 0.0f << true;
        QTest::newRow("top") << 200.0f << true;
        QTest::newRow("above top") << 200.1f << false;
        QTest::newRow("below zero") << -1.0f << false;
        // Ordered comparisons with NaN are false, so a check written as "below 0 or above 200"
        // would let it through.
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << false;
    }

    void inRange()
    {
        QFETCH(float, psi);
        QFETCH(bool, inRange);
        QCOMPARE(PresetPsiText::inRange(psi), inRange);
    }
};

QTEST_APPLESS_MAIN(TestPresetPsiText)
#include "tst_PresetPsiText.moc"
