/*
 * Checks the section's text and tone functions with plain values; no section, link or clock takes
 * part. Each slot ending in _data fills the table that the slot of the same name then runs row by
 * row. The Hungarian default locale set at the start holds for the whole run, so a number
 * formatted by the locale would get a decimal comma and fail its row.
 */
#include "StrictWarnings.h"
#include "ui/menu/pressuresensor/PressureSensorText.h"
#include "ui/theme/AppTheme.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// The test tables carry their values through Qt's meta types, which addColumn and QFETCH look up.
// The macro has to stand at global scope and before the first use.
Q_DECLARE_METATYPE(std::optional<float>)

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

// The calibration section's texts, the typed reference and the colours.
class TestPressureSensorText : public QObject
{
    Q_OBJECT

private slots:
    // A Hungarian user still sees (and sends) decimal points.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    void init() { failOnAnyWarning(); }

    // An empty optional means that the text is no number. Range plays no part here: 0 and -3 are
    // read like others, and refusing them is left to isSpanAllowed().
    void readReference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<float>>("expected");

        const std::optional<float> none;
        QTest::newRow("decimal comma") << "45,5" << std::optional(45.5f);
        QTest::newRow("decimal point") << "45.5" << std::optional(45.5f);
        QTest::newRow("spaces and tabs around") << " \t45,5 \t" << std::optional(45.5f);
        QTest::newRow("whole number") << "200" << std::optional(200.0f);
        QTest::newRow("plus sign") << "+12" << std::optional(12.0f);
        QTest::newRow("negative") << "-3" << std::optional(-3.0f);
        QTest::newRow("exponent") << "1e2" << std::optional(100.0f);
        // The comma works together with an exponent: 1.5 times 10 gives 15.
        QTest::newRow("signed exponent, comma") << "1,5E+1" << std::optional(15.0f);
        QTest::newRow("no integer part") << ",5" << std::optional(0.5f);
        QTest::newRow("no fraction digits") << "5." << std::optional(5.0f);
        QTest::newRow("zero") << "0" << std::optional(0.0f);
        QTest::newRow("empty") << "" << none;
        QTest::newRow("only spaces") << "  " << none;
        QTest::newRow("trailing letter") << "12a" << none;
        QTest::newRow("two separators") << "1,2,5" << none;
        QTest::newRow("space inside") << "4 5" << none;
        QTest::newRow("sign apart") << "- 3" << none;
        // Spaces and tabs around the number are dropped but a line break is not, so
        // QString::trimmed() would be too generous here, as it removes all three.
        QTest::newRow("line break at the end") << "45\n" << none;
        QTest::newRow("separator alone") << "," << none;
        QTest::newRow("exponent without digits") << "1e" << none;
        QTest::newRow("hexadecimal") << "0x10" << none;
        // Qt's own number parsing takes "inf" and "nan" as valid, so a successful conversion alone
        // is not enough for these two rows.
        QTest::newRow("infinity") << "inf" << none;
        QTest::newRow("not a number") << "nan" << none;
    }

    void readReference()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<float>, expected);
        // Optionals are compared with plain equality, without the tolerance QCOMPARE has for
        // floats. This works because the expected values, such as 45.5 and 0.5, are exact in
        // binary.
        QCOMPARE(PressureSensorText::readReference(text), expected);
    }

    // The limits apply to the value as it is sent, with one decimal: 0.05 goes out as 0.1 and is
    // allowed, while 0.04 would go out as 0.0 and is refused.
    void isSpanAllowed_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("45,5") << true << "45,5" << true;
        QTest::newRow("45.5") << true << "45.5" << true;
        QTest::newRow("200 is the top") << true << "200" << true;
        QTest::newRow("just above 0") << true << "0,1" << true;
        QTest::newRow("sent as 0.1") << true << "0.05" << true;
        QTest::newRow("sent as 0.0") << true << "0.04" << false;
        QTest::newRow("0") << true << "0" << false;
        QTest::newRow("-3") << true << "-3" << false;
        QTest::newRow("200.5") << true << "200.5" << false;
        QTest::newRow("empty") << true << "" << false;
        QTest::newRow("12a") << true << "12a" << false;
        // Too small for a float, so it can only end up as 0 or unreadable; 1e40 in the next row is
        // beyond the largest float, about 3.4e38. Neither may enable the button.
        QTest::newRow("underflows to 0") << true << "1e-50" << false;
        QTest::newRow("overflows") << true << "1e40" << false;
        // The text is a valid one, so the refusal can come only from the disabled card.
        QTest::newRow("card disabled") << false << "45.5" << false;
    }

    void isSpanAllowed()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, text);
        QFETCH(bool, allowed);
        QCOMPARE(PressureSensorText::isSpanAllowed(enabled, text), allowed);
    }

    void referencePsi()
    {
        QCOMPARE(PressureSensorText::referencePsi(QStringLiteral(" 45,5")), 45.5);
        // Unreadable text gives NaN, a value that the section's span() refuses. It is tested with
        // isnan because NaN is not equal even to itself.
        QVERIFY(std::isnan(PressureSensorText::referencePsi(QStringLiteral("12a"))));
    }

    void pressureText_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");

        QTest::newRow("one decimal") << 12.34f << true << "12.3";
        QTest::newRow("whole") << 65.0f << true << "65.0";
        QTest::newRow("rounds up") << 0.06f << true << "0.1";
        // A reading below zero is shown as 0.0 instead of with a minus sign.
        QTest::newRow("negative shows 0") << -3.2f << true << "0.0";
        // Negative zero equals 0, so a check for "less than zero" misses it, and formatting it
        // would give "-0.0".
        QTest::newRow("negative zero") << -0.0f << true << "0.0";
        QTest::newRow("not a number") << kNaN << true << "0.0";
        QTest::newRow("disabled") << 12.3f << false << "--.-";
    }

    void pressureText()
    {
        QFETCH(float, psi);
        QFETCH(bool, enabled);
        QFETCH(QString, text);
        QCOMPARE(PressureSensorText::pressureText(psi, enabled), text);
    }

    // The functions take different arguments, so their results are computed while the table is
    // filled and the test slot only compares texts. Voltages have three decimals and slopes two:
    // 2/3 becomes 0.667 and 37.5 becomes 37.50.
    void lineTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("voltage") << PressureSensorText::voltageText(1.234f, true) << "1.234 V";
        QTest::newRow("voltage rounded") << PressureSensorText::voltageText(2.0f / 3, true) << "0.667 V";
        QTest::newRow("voltage disabled") << PressureSensorText::voltageText(1.234f, false) << "-";
        QTest::newRow("default zero point") << PressureSensorText::zeroPointText(0.5f) << "0.500 V";
        QTest::newRow("zero point") << PressureSensorText::zeroPointText(0.48f) << "0.480 V";
        QTest::newRow("default slope") << PressureSensorText::slopeText(37.5f) << "37.50 psi/V";
        QTest::newRow("slope") << PressureSensorText::slopeText(36.9f) << "36.90 psi/V";
    }

    void lineTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void moduleStatus_data()
    {
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("adsOk");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<AppTheme::Tone>("tone");
        QTest::addColumn<bool>("advice");

        QTest::newRow("logged in, converter answers") << true << true << "Nyomásmérő modul: OK"
                                                      << "checkmark.circle.fill" << AppTheme::Tone::Good << false;
        QTest::newRow("logged in, no converter") << true << false << "Nyomásmérő modul: NEM TALÁLHATÓ"
                                                 << "exclamationmark.triangle.fill" << AppTheme::Tone::Error << true;
        QTest::newRow("not logged in") << false << true << "Nyomásmérő modul: csatlakozz az eszközhöz"
                                       << "checkmark.circle.fill" << AppTheme::Tone::Idle << false;
        // The login is looked at first: without it a converter fault left from before changes
        // neither text, icon nor tone, and gives no advice. The row therefore expects the same as
        // the one above it.
        QTest::newRow("not logged in, old converter fault")
            << false << false << "Nyomásmérő modul: csatlakozz az eszközhöz"
            << "checkmark.circle.fill" << AppTheme::Tone::Idle << false;
    }

    void moduleStatus()
    {
        QFETCH(bool, authenticated);
        QFETCH(bool, adsOk);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(AppTheme::Tone, tone);
        QFETCH(bool, advice);
        QCOMPARE(PressureSensorText::statusText(authenticated, adsOk), text);
        QCOMPARE(PressureSensorText::statusIcon(authenticated, adsOk), icon);
        QCOMPARE(PressureSensorText::moduleTone(authenticated, adsOk), tone);
        QCOMPARE(PressureSensorText::showsFaultAdvice(authenticated, adsOk), advice);
    }

    void saveStatus_data()
    {
        QTest::addColumn<bool>("savedMsg");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("text");
        QTest::addColumn<AppTheme::Tone>("tone");

        QTest::newRow("confirmed") << true << false << "✔ Kalibráció elmentve a vezérlő EEPROM-jába"
                                   << AppTheme::Tone::Good;
        // Such a pair arises when a line is changed while the message of the last save is still
        // showing.
        QTest::newRow("confirmation wins over a change")
            << true << true << "✔ Kalibráció elmentve a vezérlő EEPROM-jába" << AppTheme::Tone::Good;
        QTest::newRow("unsaved") << false << true << "Nem mentett kalibrációs változtatások!"
                                 << AppTheme::Tone::Pending;
        QTest::newRow("in sync") << false << false << "Minden rendben, a kalibráció megegyezik a vezérlőben tároltal."
                                 << AppTheme::Tone::Idle;
    }

    void saveStatus()
    {
        QFETCH(bool, savedMsg);
        QFETCH(bool, dirty);
        QFETCH(QString, text);
        QFETCH(AppTheme::Tone, tone);
        QCOMPARE(PressureSensorText::saveStatusText(savedMsg, dirty), text);
        QCOMPARE(PressureSensorText::saveTone(savedMsg, dirty), tone);
        // The box's outline follows the unsaved change alone, also under a confirmation.
        QCOMPARE(PressureSensorText::unsavedTone(dirty), dirty ? AppTheme::Tone::Pending : AppTheme::Tone::Idle);
    }
};

// Texts and tones are plain values, so no display is needed.
QTEST_GUILESS_MAIN(TestPressureSensorText)
#include "tst_PressureSensorText.moc"
