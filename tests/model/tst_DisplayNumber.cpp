/*
 * Turns floats into text through DisplayNumber and compares the result character by character. Qt
 * Test fills each table from a slot ending in _data, then runs the slot of the same name once per
 * row. The fixed() rows pin down rounding, signs, padding and special values; the later tables
 * show where readings, unit texts and editable values depart from that. The tests are independent
 * of each other except for the process locale, which one of them changes and has to put back.
 */
#include "StrictWarnings.h"
#include "model/DisplayNumber.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <limits>
#include <optional>

// Lets the optional be a column type in wholePsi_data() and be taken out again by QFETCH.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
} // namespace

// Numbers as the screens and the console show them.
class TestDisplayNumber : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again for each data row, so this applies
    // to every row separately.
    void init() { failOnAnyWarning(); }

    void fixed_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");

        QTest::newRow("one decimal") << 12.34f << 1 << "12.3";
        QTest::newRow("whole gets its decimal") << 65.0f << 1 << "65.0";
        QTest::newRow("none") << 65.4f << 0 << "65";
        QTest::newRow("padded") << 0.5f << 4 << "0.5000";
        // Exact binary ties go to the even digit, as printf does.
        QTest::newRow("tie down to even") << 0.25f << 1 << "0.2";
        // 0.25, 0.75, 2.5 and 0.0625 are exact in binary, so they are true halves. 0.75 lies
        // midway between 0.7 and 0.8 and goes to the even 8, while 0.25 goes down to 0.2. Rounding
        // halves up would give 0.3, 3 and 0.063 in the other rows.
        QTest::newRow("tie up to even") << 0.75f << 1 << "0.8";
        QTest::newRow("whole tie") << 2.5f << 0 << "2";
        QTest::newRow("three-decimal tie") << 0.0625f << 3 << "0.062";
        // Not ties: the float lies just above or below the written .x5.
        QTest::newRow("float above .35") << 12.35f << 1 << "12.4";
        // 0.45f is stored as about 0.44999999, so it rounds down to 0.4; 12.35f is stored as about
        // 12.3500004 and rounds up. Rounding must work on the stored value, not on the shortest
        // decimal that names it.
        QTest::newRow("float below .45") << 0.45f << 1 << "0.4";
        QTest::newRow("negative") << -3.5f << 1 << "-3.5";
        QTest::newRow("negative zero keeps its sign") << -0.0f << 1 << "-0.0";
        // The digits round to zero but the sign stays, which is the case that reading() has to
        // treat differently.
        QTest::newRow("small negative") << -0.04f << 1 << "-0.0";
        QTest::newRow("not a number") << kNaN << 1 << "nan";
        // Negating a NaN changes only its sign bit, and that bit decides between "nan" and "-nan".
        QTest::newRow("negative not a number") << -kNaN << 1 << "-nan";
        QTest::newRow("infinity") << kInf << 1 << "inf";
        QTest::newRow("minus infinity") << -kInf << 3 << "-inf";
        QTest::newRow("no grouping") << 1e10f << 1 << "10000000000.0";
        // The largest float has 39 digits before the point, and all of them are expected exactly,
        // with no exponent and no zeros filled in after the significant digits. Any fixed buffer
        // must hold these plus sign, point and decimals.
        QTest::newRow("largest float") << kMax << 1 << "340282346638528859811704183484516925440.0";
        QTest::newRow("lowest float") << -kMax << 4 << "-340282346638528859811704183484516925440.0000";
        QTest::newRow("smallest float") << std::numeric_limits<float>::denorm_min() << 3 << "0.000";
        QTest::newRow("negative decimals as none") << 7.6f << -2 << "8";
        // Asking for five decimals too many must give exactly kMaxDecimals of them: the 5 and then
        // kMaxDecimals - 1 zeros.
        QTest::newRow("decimals capped") << 0.5f << DisplayNumber::kMaxDecimals + 5
                                         << QStringLiteral("0.5") + QString(DisplayNumber::kMaxDecimals - 1, u'0');
    }

    void fixed()
    {
        QFETCH(float, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(DisplayNumber::fixed(value, decimals), text);
    }

    void fixed_ignoresTheLocale()
    {
        // setlocale() returns a pointer to storage that a later call may overwrite, so the name is
        // copied into a QByteArray before the locale is changed.
        const QByteArray saved = std::setlocale(LC_ALL, nullptr);
        const QLocale savedQt;
        QVERIFY2(std::setlocale(LC_ALL, "hu_HU.UTF-8"), "hu_HU.UTF-8 is not installed (scripts/test.sh generates it)");
        // Qt keeps its default locale apart from the C one, so both are set. Hungarian writes a
        // decimal comma, and code that followed either locale would give "12345,5".
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // The texts are collected first and compared only after both locales are restored. A
        // failing QCOMPARE returns from the function at once and would leave Hungarian set for the
        // tests that follow.
        const QStringList texts{DisplayNumber::fixed(12345.5f, 1), DisplayNumber::volts(1.234f),
                                DisplayNumber::psiPerVolt(37.5f), DisplayNumber::editablePsi(65.5f)};
        std::setlocale(LC_ALL, saved.constData());
        QLocale::setDefault(savedQt);
        QCOMPARE(texts, QStringList({"12345.5", "1.234 V", "37.50 psi/V", "65.5"}));
    }

    // A live reading never shows a sign or "nan": below zero it is 0.0.
    void reading_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");

        QTest::newRow("one decimal") << 45.26f << true << "45.3";
        QTest::newRow("tie to even") << 12.25f << true << "12.2";
        QTest::newRow("just above zero") << 0.04f << true << "0.0";
        QTest::newRow("negative") << -3.2f << true << "0.0";
        QTest::newRow("small negative") << -0.04f << true << "0.0";
        QTest::newRow("negative zero") << -0.0f << true << "0.0";
        QTest::newRow("not a number") << kNaN << true << "0.0";
        QTest::newRow("negative not a number") << -kNaN << true << "0.0";
        QTest::newRow("minus infinity") << -kInf << true << "0.0";
        // Only NaN and values below zero are replaced; positive infinity passes through.
        QTest::newRow("infinity") << kInf << true << "inf";
        QTest::newRow("large") << 1e10f << true << "10000000000.0";
        // With shown false the value plays no part, so 45.3 and NaN give the same dashes.
        QTest::newRow("not shown") << 45.3f << false << "--.-";
        QTest::newRow("not shown, not a number") << kNaN << false << "--.-";
    }

    void reading()
    {
        QFETCH(float, psi);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QCOMPARE(DisplayNumber::reading(psi, shown), text);
        // Leaving out the second argument must mean the same as passing true.
        if (shown)
            QCOMPARE(DisplayNumber::reading(psi), text);
    }

    // Targets and calibration values are shown with their sign.
    void unitTexts_data()
    {
        // Each row calls its function while the table is built, so one comparing slot can serve
        // functions with different parameters.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("psi") << DisplayNumber::psi(65.0f) << "65.0";
        QTest::newRow("psi negative") << DisplayNumber::psi(-2.5f) << "-2.5";
        QTest::newRow("psi negative zero") << DisplayNumber::psi(-0.0f) << "-0.0";
        QTest::newRow("volts") << DisplayNumber::volts(1.234f) << "1.234 V";
        QTest::newRow("volts rounded") << DisplayNumber::volts(2.0f / 3) << "0.667 V";
        QTest::newRow("volts negative") << DisplayNumber::volts(-0.1f) << "-0.100 V";
        QTest::newRow("volts not a number") << DisplayNumber::volts(kNaN) << "nan V";
        QTest::newRow("volts shown") << DisplayNumber::volts(0.5f, true) << "0.500 V";
        // A value that is not shown loses its unit too: the text is a bare dash.
        QTest::newRow("volts not shown") << DisplayNumber::volts(0.5f, false) << "-";
        QTest::newRow("slope") << DisplayNumber::psiPerVolt(37.5f) << "37.50 psi/V";
        QTest::newRow("slope tie") << DisplayNumber::psiPerVolt(0.125f) << "0.12 psi/V";
        QTest::newRow("slope negative") << DisplayNumber::psiPerVolt(-12.0f) << "-12.00 psi/V";
        QTest::newRow("slope infinite") << DisplayNumber::psiPerVolt(kInf) << "inf psi/V";
    }

    void unitTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void editablePsi_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << 65.0f << "65";
        QTest::newRow("fraction") << 65.5f << "65.5";
        QTest::newRow("fraction tie") << 2.25f << "2.2";
        // Negative zero counts as whole and loses its sign, but -0.04 is not whole, so it takes
        // the one-decimal form and comes out as "-0.0".
        QTest::newRow("negative zero") << -0.0f << "0";
        QTest::newRow("negative whole") << -3.0f << "-3";
        QTest::newRow("small negative") << -0.04f << "-0.0";
        // Floats this large have no fraction bits left, so the value is whole and gets no ".0".
        QTest::newRow("largest float is whole") << kMax << "340282346638528859811704183484516925440";
        QTest::newRow("infinity") << kInf << "inf";
        QTest::newRow("not a number") << kNaN << "nan";
    }

    void editablePsi()
    {
        QFETCH(float, psi);
        QFETCH(QString, text);
        QCOMPARE(DisplayNumber::editablePsi(psi), text);
    }

    void wholePsi_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<std::optional<qint64>>("whole");

        QTest::newRow("whole") << 52.0f << std::optional<qint64>(52);
        QTest::newRow("fraction dropped") << 65.9f << std::optional<qint64>(65);
        // The fraction is cut off, not rounded down: -3.7 gives -3, where a floor would give -4.
        QTest::newRow("negative toward zero") << -3.7f << std::optional<qint64>(-3);
        QTest::newRow("negative fraction to zero") << -0.5f << std::optional<qint64>(0);
        // Floats of this size are 2^39 apart, so the expected integer is the float nearest to
        // 9.2e18, not 9.2e18 itself.
        QTest::newRow("largest below 2^63") << 9.2e18f << std::optional<qint64>(9200000267938955264);
        QTest::newRow("-2^63 fits") << -9.223372036854775808e18f
                                    << std::optional<qint64>(std::numeric_limits<qint64>::min());
        // The range of qint64 is lopsided: -2^63 fits, but the maximum is 2^63 - 1. Converting a
        // float outside the range is undefined in C++, so such values must give an empty optional
        // before any cast.
        QTest::newRow("2^63 does not") << 9.223372036854775808e18f << std::optional<qint64>();
        QTest::newRow("beyond 64 bits") << -1e19f << std::optional<qint64>();
        QTest::newRow("infinity") << kInf << std::optional<qint64>();
        QTest::newRow("not a number") << kNaN << std::optional<qint64>();
    }

    void wholePsi()
    {
        QFETCH(float, psi);
        QFETCH(std::optional<qint64>, whole);
        QCOMPARE(DisplayNumber::wholePsi(psi), whole);
    }
};

QTEST_APPLESS_MAIN(TestDisplayNumber)
#include "tst_DisplayNumber.moc"
