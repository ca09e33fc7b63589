/*
 * Checks how lines of numbers are read and how a pressure is written, with limits, odd spellings
 * and different locales. The float and pressure tables are built twice, once with an empty locale
 * name and once with a Hungarian one, and their tests apply the row's locale through a LocaleGuard
 * before calling the code. Integer rows and the special float values run without a locale change.
 */
#include "LocaleGuard.h"
#include "StrictWarnings.h"
#include "link/CommandFormat.h"
#include "link/LineParser.h"

#include <QTest>

#include <cmath>
#include <limits>

using FloatList = QList<float>;
using OptFloats = std::optional<QList<float>>;

class tst_LineParser : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void parseFloats_data();
    void parseFloats();
    void specialValues();
    void parseInteger_data();
    void parseInteger();
    void psiFormat_data();
    void psiFormat();
};

// Hungarian writes a decimal comma. Code that followed the locale would stumble over "12.5" or
// print "65,0" instead of "65.0".
static const QByteArray kHungarian = "hu_HU.UTF-8";

void tst_LineParser::parseFloats_data()
{
    LOCALE_COLUMN();
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptFloats>("expected");

    // An empty list and nullopt mean different things: text without any piece, such as ",,,",
    // gives an empty list, while one bad piece voids the whole line. A piece of spaces is bad, not
    // empty, so "1,  ,2" fails.
    const struct
    {
        const char *name;
        // A QString keeps its length, so the row with a NUL inside reaches the parser with all
        // three characters. That literal is split after "\0" because "\02" would be read as one
        // octal escape.
        QString text;
        OptFloats expected;
    } rows[] = {
        {"empty text", "", FloatList{}},
        {"commas only", ",,,", FloatList{}},
        {"one", "12.5", FloatList{12.5f}},
        {"many", "1,2,3,4,5,6,7", FloatList{1, 2, 3, 4, 5, 6, 7}},
        {"integers and fractions", "0,-3.25,+7,.5,5.", FloatList{0, -3.25f, 7, 0.5f, 5}},
        {"exponent", "1e3,2.5E-1", FloatList{1000, 0.25f}},
        {"hexadecimal", "0x10,0x1p-2", FloatList{16, 0.25f}},
        {"spaces and tabs trimmed", " \t1\t , 2 ", FloatList{1, 2}},
        {"em space trimmed", QStringLiteral("\u20031"), FloatList{1}},
        {"newline not trimmed", "1\n", std::nullopt},
        {"leading newline", "\n1", std::nullopt},
        {"space inside", "1 5", std::nullopt},
        {"decimal comma splits", "1,5", FloatList{1, 5}},
        {"letters", "abc", std::nullopt},
        {"sign only", "-", std::nullopt},
        {"piece of spaces", "1,  ,2", std::nullopt},
        {"trailing junk", "2.5V", std::nullopt},
        {"hex prefix alone", "0x", std::nullopt},
        {"fullwidth digit", QStringLiteral("\uFF11"), std::nullopt},
        {"NUL inside",
         QString::fromLatin1("1\0"
                             "2",
                             3),
         std::nullopt},
    };
    for (const QByteArray &locale : {QByteArray(), kHungarian}) {
        for (const auto &row : rows) {
            // The suffix keeps the names of the two passes apart in the test output.
            QTest::addRow("%s%s", row.name, locale.isEmpty() ? "" : " (hu_HU)") << locale << row.text << row.expected;
        }
    }
}

void tst_LineParser::parseFloats()
{
    // A local object, so its destructor runs at the end of each row, also when a failed check
    // returns early.
    LocaleGuard guard;
    APPLY_LOCALE_ROW(guard);
    QFETCH(QString, text);
    QFETCH(OptFloats, expected);
    QCOMPARE(LineParser::parseFloats(text), expected);
}

// Kept out of the table because NaN is unequal to itself, so comparing whole lists could not
// succeed.
void tst_LineParser::specialValues()
{
    const auto values = LineParser::parseFloats(u"inf,-INFINITY,nan,NaN(1),1e60,1e-60");
    QVERIFY(values);
    QCOMPARE(values->size(), 6);
    QVERIFY(std::isinf(values->at(0)) && values->at(0) > 0);
    QVERIFY(std::isinf(values->at(1)) && values->at(1) < 0);
    QVERIFY(std::isnan(values->at(2)));
    QVERIFY(std::isnan(values->at(3)));
    // 1e60 is beyond the largest float, about 3.4e38, and becomes infinity; 1e-60 is below the
    // smallest one, about 1.4e-45, and becomes zero. Neither makes the line unreadable.
    QVERIFY(std::isinf(values->at(4)));
    QCOMPARE(values->at(5), 0.0f);
}

void tst_LineParser::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("expected");

    using O = std::optional<qint64>;
    QTest::newRow("zero") << "0" << O(0);
    QTest::newRow("plus") << "+2" << O(2);
    QTest::newRow("minus zero") << "-0" << O(0);
    QTest::newRow("leading zeros") << "0002" << O(2);
    QTest::newRow("max") << "9223372036854775807" << O(std::numeric_limits<qint64>::max());
    QTest::newRow("min") << "-9223372036854775808" << O(std::numeric_limits<qint64>::min());
    // One past either end of the 64-bit range gives no value; it neither wraps round nor stops at
    // the limit.
    QTest::newRow("above max") << "9223372036854775808" << O();
    QTest::newRow("below min") << "-9223372036854775809" << O();
    QTest::newRow("empty") << "" << O();
    QTest::newRow("sign only") << "+" << O();
    QTest::newRow("two signs") << "+-1" << O();
    QTest::newRow("space") << " 1" << O();
    QTest::newRow("fraction") << "1.0" << O();
    // A digit by Unicode's rules, but only ASCII digits are accepted.
    QTest::newRow("arabic-indic") << QStringLiteral("\u0661") << O();
}

void tst_LineParser::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, expected);
    QCOMPARE(LineParser::parseInteger(text), expected);
}

void tst_LineParser::psiFormat_data()
{
    LOCALE_COLUMN();
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");

    // One decimal, rounded: 52.26 becomes 52.3. The value -3.25 is exact in binary and lies
    // halfway between two results; the even last digit wins, giving -3.2.
    const struct
    {
        const char *name;
        float value;
        const char *expected;
    } rows[] = {
        {"whole", 65, "65.0"},        {"one decimal", 37.5f, "37.5"},
        {"rounds", 52.26f, "52.3"},   {"no grouping", 12345.6f, "12345.6"},
        {"negative", -3.25f, "-3.2"}, {"zero", 0, "0.0"},
    };
    for (const QByteArray &locale : {QByteArray(), kHungarian}) {
        for (const auto &row : rows) {
            QTest::addRow("%s%s", row.name, locale.isEmpty() ? "" : " (hu_HU)")
                << locale << row.value << QString::fromLatin1(row.expected);
        }
    }
}

void tst_LineParser::psiFormat()
{
    LocaleGuard guard;
    APPLY_LOCALE_ROW(guard);
    QFETCH(float, value);
    QFETCH(QString, expected);
    QCOMPARE(CommandFormat::psi(value), expected);
}

QTEST_GUILESS_MAIN(tst_LineParser)
#include "tst_LineParser.moc"
