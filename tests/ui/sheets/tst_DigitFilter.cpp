/*
 * Checks the two static helpers that PIN fields rely on. One reduces typed or pasted text to at
 * most four numeric characters, the other tells whether a PIN has exactly four. Both count whole
 * Unicode characters rather than UTF-16 units, and numeric is wider than 0 to 9.
 */
#include "StrictWarnings.h"
#include "ui/sheets/DigitFilter.h"

#include <QTest>

class TestDigitFilter : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("four digits") << "4962"
                                     << "4962";
        QTest::newRow("letter between digits") << "49a6"
                                               << "496";
        QTest::newRow("only letters") << "abc"
                                      << "";
        QTest::newRow("fifth digit dropped") << "49627"
                                             << "4962";
        QTest::newRow("long paste keeps first four") << "123456789"
                                                     << "1234";
        // The limit applies to what is kept, not to what was typed: the dashes go first, leaving
        // 496277, and then the first four remain.
        QTest::newRow("pasted dashes") << "49-62-77"
                                       << "4962";
        QTest::newRow("pasted spaces and dots") << " 4 9.6,2 "
                                                << "4962";
        QTest::newRow("pasted with newline") << "12\n34\n"
                                             << "1234";
        QTest::newRow("accented letters vanish") << u"É1ő2"_qs << "12";
        QTest::newRow("arabic-indic digits are numeric")
            << u"\u0664\u0669x\u0666\u0662"_qs << u"\u0664\u0669\u0666\u0662"_qs;
        QTest::newRow("fullwidth digits are numeric") << u"\uFF11\uFF12"_qs << u"\uFF11\uFF12"_qs;
        // The one-half sign is no decimal digit but has a numeric value, so it stays; a test for
        // decimal digits would drop it.
        QTest::newRow("vulgar fraction is numeric") << u"1\u00BD"_qs << u"1\u00BD"_qs;
        QTest::newRow("roman numeral is numeric") << u"\u2163-"_qs << u"\u2163"_qs;
        // Five digits go in and the 5 is dropped. The result is four characters but six UTF-16
        // units, so cutting at size 4 would lose the 3 and the 4.
        QTest::newRow("digit outside the BMP counts once")
            << u"\U0001D7D9\U0001D7DA345"_qs << u"\U0001D7D9\U0001D7DA34"_qs;
        // The literal is split because a hex escape takes every hex digit that follows, so the 2
        // would otherwise become part of it.
        QTest::newRow("lone surrogate dropped") << u"1\xD800"
                                                   "2"_qs
                                                << "12";
        QTest::newRow("emoji and symbols vanish") << u"1\U0001F600#2*"_qs << "12";
    }

    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(DigitFilter::filter(typed), kept);
        // Filtering its own result changes nothing.
        QCOMPARE(DigitFilter::filter(kept), kept);
    }

    void isComplete_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("complete");

        QTest::newRow("empty") << "" << false;
        QTest::newRow("three") << "496" << false;
        QTest::newRow("four") << "4962" << true;
        QTest::newRow("five") << "49627" << false;
        // Size 8 in UTF-16 units, yet complete, since it is four characters.
        QTest::newRow("four outside the BMP") << u"\U0001D7D9\U0001D7DA\U0001D7DB\U0001D7DC"_qs << true;
    }

    void isComplete()
    {
        QFETCH(QString, pin);
        QFETCH(bool, complete);
        QCOMPARE(DigitFilter::isComplete(pin), complete);
    }
};

QTEST_GUILESS_MAIN(TestDigitFilter)
#include "tst_DigitFilter.moc"
