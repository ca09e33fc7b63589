/*
 * Checks the AutoHoldText functions that turn live pressures, hold targets and a HoldState into
 * the status box's strings and tones. They are called directly with plain values, without a
 * section or view model, and each test runs once per row of the _data function that shares its
 * name. Text and tone are checked from the same row, so the two can't drift apart. Many rows are
 * edge cases: negative zero, nan, infinity, targets around the 64-bit limits and an index that
 * fits no preset.
 */
#include "StrictWarnings.h"
#include "ui/menu/autohold/AutoHoldText.h"
#include "ui/theme/AppTheme.h"

#include <QTest>

#include <limits>

namespace {
using Target = std::optional<float>;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The names all differ, so a status text shows which slot was looked up. With four entries, index
// 4 is the first one outside the list.
QList<PressurePreset> namedPresets()
{
    return {{0, QStringLiteral("Utazó"), 65, 52},
            {1, QStringLiteral("Parkoló"), 20, 15},
            {2, QStringLiteral("Sport"), 80, 70},
            {3, QStringLiteral("Mély"), 30, 25}};
}
} // namespace

// Lets the test tables keep the optional in a QVariant. The macro has to stand outside any
// namespace, hence its place below the anonymous one.
Q_DECLARE_METATYPE(Target)

// The status box's texts and colours.
class TestAutoHoldText : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void liveValue_data()
    {
        QTest::addColumn<float>("psi");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QString>("text");

        QTest::newRow("reading") << 45.26f << true << "45.3";
        QTest::newRow("whole reading") << 65.0f << true << "65.0";
        QTest::newRow("negative shows 0") << -3.2f << true << "0.0";
        // Negative zero equals zero, so a plain "less than 0" check lets it through and formatting
        // would then print "-0.0".
        QTest::newRow("negative zero") << -0.0f << true << "0.0";
        // nan is false in any ordering comparison, so clamping has to be written in a way that
        // catches it.
        QTest::newRow("nan shows 0") << kNaN << true << "0.0";
        QTest::newRow("not logged in") << 45.3f << false << "--.-";
    }

    void liveValue()
    {
        QFETCH(float, psi);
        QFETCH(bool, authenticated);
        QFETCH(QString, text);
        QCOMPARE(AutoHoldText::liveValueText(psi, authenticated), text);
        // The tone depends on the login alone; a negative or nan reading keeps the Info tone.
        QCOMPARE(AutoHoldText::liveValueTone(authenticated),
                 authenticated ? AppTheme::Tone::Info : AppTheme::Tone::Disabled);
    }

    void unit_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasTarget");

        QTest::newRow("no target") << Target() << "PSI" << false;
        QTest::newRow("whole target") << Target(65.0f) << "cél: 65" << true;
        // Targets are cut, not rounded as live values are: 65.8 gives 65.
        QTest::newRow("fraction dropped") << Target(65.8f) << "cél: 65" << true;
        QTest::newRow("zero") << Target(0.4f) << "cél: 0" << true;
        // Cutting goes towards zero, so -1.5 gives -1, where rounding down would give -2.
        QTest::newRow("negative cut towards zero") << Target(-1.5f) << "cél: -1" << true;
        // A target that doesn't fit a 64-bit integer is treated as no target, in text and tone
        // alike. Converting such a float to an integer is undefined in C++, so the check must come
        // before the cast.
        QTest::newRow("infinite") << Target(kInf) << "PSI" << false;
        QTest::newRow("nan") << Target(kNaN) << "PSI" << false;
        QTest::newRow("beyond 64 bits") << Target(1e30f) << "PSI" << false;
        // The largest float below 2^63. Floats of this size are 2^39 apart, which gives the
        // odd-looking digits; the next one up is 2^63 itself and no longer fits.
        QTest::newRow("largest 64-bit float") << Target(9.2233715e18f) << "cél: 9223371487098961920" << true;
        // Exactly -2^63, which does fit: the lower limit is inclusive while the upper one is not.
        QTest::newRow("most negative 64-bit") << Target(-9.2233720e18f) << "cél: -9223372036854775808" << true;
    }

    void unit()
    {
        QFETCH(Target, target);
        QFETCH(QString, text);
        QFETCH(bool, hasTarget);
        QCOMPARE(AutoHoldText::unitText(target), text);
        QCOMPARE(AutoHoldText::unitTone(target), hasTarget ? AppTheme::Tone::Good : AppTheme::Tone::Idle);
    }

    void status_data()
    {
        QTest::addColumn<HoldState>("hold");
        QTest::addColumn<int>("activeIndex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<AppTheme::Tone>("tone");

        const AppTheme::Tone green = AppTheme::Tone::Good;
        QTest::newRow("off") << HoldState{} << -1 << "Nyomástartás kikapcsolva" << AppTheme::Tone::Idle;
        QTest::newRow("holding a preset")
            << HoldState{true, 80, 70, false} << 2 << "Nyomástartás AKTÍV: Sport" << green;
        QTest::newRow("holding custom targets")
            << HoldState{true, 61, 49, false} << -1 << "Nyomástartás AKTÍV: egyedi érték" << green;
        // Falls back to the custom text instead of reading past the four names.
        QTest::newRow("index beyond the list")
            << HoldState{true, 61, 49, false} << 4 << "Nyomástartás AKTÍV: egyedi érték" << green;
        QTest::newRow("stopped by the controller")
            << HoldState{false, 65, 52, true} << -1
            << "⚠ A nyomástartást az eszköz leállította (időtúllépés, vagy túlzott nyomáseltérés)."
            << AppTheme::Tone::Error;
        // The last HoldState field marks a fault. It is looked at before the active flag and the
        // preset, so the valid index 0 has no effect here.
        QTest::newRow("error wins over active")
            << HoldState{true, 65, 52, true} << 0
            << "⚠ A nyomástartást az eszköz leállította (időtúllépés, vagy túlzott nyomáseltérés)."
            << AppTheme::Tone::Error;
    }

    void status()
    {
        QFETCH(HoldState, hold);
        QFETCH(int, activeIndex);
        QFETCH(QString, text);
        QFETCH(AppTheme::Tone, tone);
        // The table writes -1 for "no preset", while statusText() takes an empty optional.
        const std::optional<int> index = activeIndex >= 0 ? std::optional<int>(activeIndex) : std::nullopt;
        QCOMPARE(AutoHoldText::statusText(hold, index, namedPresets()), text);
        QCOMPARE(AutoHoldText::statusTone(hold), tone);
        // The outline follows the running hold alone, a fault or not.
        QCOMPARE(AutoHoldText::holdTone(hold.active), hold.active ? AppTheme::Tone::Good : AppTheme::Tone::Idle);
    }
};

// Runs without an application object, so the tested functions must not need one.
QTEST_APPLESS_MAIN(TestAutoHoldText)
#include "tst_AutoHoldText.moc"
