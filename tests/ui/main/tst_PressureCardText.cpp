/*
 * Checks the text, bar fraction and colour tone derived from a pressure reading, and the line of
 * text for a target value. The functions under test are called with plain values, so no window or
 * application state is involved apart from the default locale, which one test changes and
 * restores. Each data function feeds the test of the same name, and its column names and types
 * must match the QFETCH calls there.
 */
#include "StrictWarnings.h"
#include "ui/main/PressureCardText.h"
#include "ui/theme/AppTheme.h"

#include <QTest>

#include <cmath>
#include <limits>

class tst_PressureCardText : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // The rows describe psi / 150 limited to the range 0 to 1: 75 gives 0.5, while 180 keeps its
    // text but stops at 1. Negative and NaN readings become "0.0" with an empty bar.
    void reading_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("adsOk");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("fraction");
        QTest::addColumn<AppTheme::Tone>("tone");

        const AppTheme::Tone accent = AppTheme::Tone::Plain;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("one decimal") << 12.345f << true << true << "12.3" << 12.345f / 150 << accent;
        // The nearest float to 12.35 is slightly larger, about 12.3500004, so this is no tie and
        // rounds up.
        QTest::newRow("rounds up") << 12.35f << true << true << "12.4" << 12.35f / 150 << accent;
        // 12.25 is exact in binary: printf rounds the tie to even, as the other screens show it.
        QTest::newRow("exact tie") << 12.25f << true << true << "12.2" << 12.25f / 150 << accent;
        QTest::newRow("half") << 75.0f << true << true << "75.0" << 0.5f << accent;
        QTest::newRow("full scale") << 150.0f << true << true << "150.0" << 1.0f << accent;
        QTest::newRow("over full") << 180.0f << true << true << "180.0" << 1.0f << accent;
        QTest::newRow("zero") << 0.0f << true << true << "0.0" << 0.0f << accent;
        QTest::newRow("negative") << -4.0f << true << true << "0.0" << 0.0f << accent;
        // Plain formatting would keep the sign and show "-0.0".
        QTest::newRow("negative zero") << -0.0f << true << true << "0.0" << 0.0f << accent;
        QTest::newRow("nan") << nan << true << true << "0.0" << 0.0f << accent;
        QTest::newRow("disabled") << 50.0f << false << true << "--.-" << 0.0f << AppTheme::Tone::Disabled;
        // Being disabled wins over a failed converter: with both set, the result is the same as
        // for disabled alone.
        QTest::newRow("disabled, converter failed")
            << 50.0f << false << false << "--.-" << 0.0f << AppTheme::Tone::Disabled;
        QTest::newRow("converter failed") << 50.0f << true << false << "ERR" << 0.0f << AppTheme::Tone::Error;
    }
    void reading()
    {
        QFETCH(float, psi);
        QFETCH(bool, enabled);
        QFETCH(bool, adsOk);
        QFETCH(QString, text);
        QFETCH(float, fraction);
        QFETCH(AppTheme::Tone, tone);
        // The three functions get the same flags, so text, bar and tone must agree on which state
        // takes precedence.
        QCOMPARE(PressureCardText::valueText(psi, enabled, adsOk), text);
        QCOMPARE(PressureCardText::barFraction(psi, enabled, adsOk), fraction);
        QCOMPARE(PressureCardText::stateTone(enabled, adsOk), tone);
    }

    // Hungarian formatting uses a decimal comma, so a value formatted through the default locale
    // would differ from "1234.6".
    void valueIgnoresTheUserLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        const QString text = PressureCardText::valueText(1234.56f, true, true);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the Hungarian default to later tests.
        QLocale::setDefault(before);
        QCOMPARE(text, QStringLiteral("1234.6"));
    }

    // The target is cut toward zero, not rounded: 65.9 gives 65 and -3.7 gives -3. Without a
    // usable number the text is a single blank, not an empty string.
    void target_data()
    {
        QTest::addColumn<bool>("hasTarget");
        QTest::addColumn<float>("target");
        QTest::addColumn<QString>("text");
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("whole") << true << 52.0f << "CÉLpsi: 52";
        QTest::newRow("truncated") << true << 65.9f << "CÉLpsi: 65";
        QTest::newRow("zero") << true << 0.4f << "CÉLpsi: 0";
        QTest::newRow("negative toward zero") << true << -3.7f << "CÉLpsi: -3";
        QTest::newRow("no target") << false << 52.0f << " ";
        QTest::newRow("nan") << true << std::numeric_limits<float>::quiet_NaN() << " ";
        QTest::newRow("infinite") << true << inf << " ";
        // A signed 64-bit integer ends near 9.22e18, so 1e19 cannot be converted and counts as no
        // target.
        QTest::newRow("too large") << true << 1e19f << " ";
        // The digits differ from 9.2e18 because a float this large moves in steps of 2^39; the
        // expected text is the nearest float written out in full.
        QTest::newRow("largest that fits") << true << 9.2e18f << "CÉLpsi: 9200000267938955264";
    }
    void target()
    {
        QFETCH(bool, hasTarget);
        QFETCH(float, target);
        QFETCH(QString, text);
        QCOMPARE(PressureCardText::targetText(hasTarget, target), text);
    }
};

// No GUI application is created; these functions need only values and strings.
QTEST_GUILESS_MAIN(tst_PressureCardText)
#include "tst_PressureCardText.moc"
