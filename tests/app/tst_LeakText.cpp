/*
 * Checks the texts made from leak rates: one rate with its margin, the warning that names the
 * leaking axles, and the words for each verdict. The expected strings are the Hungarian wording
 * itself, so a change of wording has to be made here as well.
 */
#include "StrictWarnings.h"
#include "app/LeakText.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Rates = std::array<std::optional<LeakRate>, PressureSample::kSensorCount>;
// The macro needs the alias: it would take the comma inside std::array<...> for one between two
// arguments.
Q_DECLARE_METATYPE(Rates)

class tst_LeakText : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void rate_data()
    {
        QTest::addColumn<double>("loss");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("text");
        QTest::newRow("leak") << 6.04 << 0.26 << u"6.0 ± 0.3 psi/óra"_s;
        QTest::newRow("gain") << -1.5 << 0.2 << u"-1.5 ± 0.2 psi/óra"_s;
        // The minus sign has to go once -0.04 is rounded, so that the text is not "-0.0".
        QTest::newRow("rounds to zero") << -0.04 << 0.1 << u"0.0 ± 0.1 psi/óra"_s;
    }
    void rate()
    {
        QFETCH(double, loss);
        QFETCH(double, margin);
        QFETCH(QString, text);
        QCOMPARE(LeakText::rate(loss, margin), text);
    }

    void overnightWarning_data()
    {
        const LeakRate leak{3.25, 0.2, 20, LeakVerdict::leak};
        const LeakRate tight{0.1, 0.2, 20, LeakVerdict::noLeak};
        const LeakRate unsure{1.1, 0.5, 20, LeakVerdict::uncertain};
        QTest::addColumn<Rates>("rates");
        QTest::addColumn<QString>("text");
        QTest::newRow("none judged") << Rates{} << QString();
        QTest::newRow("all tight") << Rates{tight, tight, tight} << QString();
        QTest::newRow("uncertain is no warning") << Rates{unsure, tight, tight} << QString();
        // The front comes first and the rear last, and an entry without a rate is passed over.
        // 3.25 lies halfway between 3.2 and 3.3 and is expected as 3.2.
        QTest::newRow("front") << Rates{leak, tight, std::nullopt}
                               << u"Lehetséges szivárgás: ELSŐ TENGELY 3.2 psi/óra"_s;
        QTest::newRow("front and rear") << Rates{
            leak, tight, leak} << u"Lehetséges szivárgás: ELSŐ TENGELY 3.2 psi/óra, HÁTSÓ TENGELY 3.2 psi/óra"_s;
    }
    void overnightWarning()
    {
        QFETCH(Rates, rates);
        QFETCH(QString, text);
        QCOMPARE(LeakText::overnightWarning(rates), text);
    }

    void everyVerdictHasWords()
    {
        // The verdicts are listed by hand, so a new one is checked only once it is added here.
        for (LeakVerdict v : {LeakVerdict::noLeak, LeakVerdict::leak, LeakVerdict::uncertain, LeakVerdict::drifting,
                              LeakVerdict::tooFewSamples})
            QVERIFY(!LeakText::verdict(v).isEmpty());
        QCOMPARE(LeakText::verdict(LeakVerdict::leak), u"SZIVÁRGÁS"_s);
    }
};

QTEST_GUILESS_MAIN(tst_LeakText)
#include "tst_LeakText.moc"
