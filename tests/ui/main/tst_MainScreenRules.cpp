/*
 * Checks the main screen's static rules and its two backgrounds without opening a window: a test
 * passes literal inputs and compares the returned value, or reads single pixels of a rendered
 * image. A test with a matching _data function runs once per row, and QFETCH finds the columns by
 * name and type, so the two functions have to change together. The tests share no state and can
 * run in any order.
 */
#include "StrictWarnings.h"
#include "ui/theme/AppTheme.h"
#include "ui/main/CarbonFiberBackground.h"
#include "ui/main/MainScreenRules.h"
#include "ui/main/PhotoBackground.h"

#include <QTest>

class tst_MainScreenRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test and again before each data row, so the setup is
    // renewed for every row.
    void init() { failOnAnyWarning(); }

    void listElements_data()
    {
        QTest::addColumn<QList<float>>("pressures");
        QTest::addColumn<QList<bool>>("relays");
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("psi");
        QTest::addColumn<bool>("relay");
        QTest::newRow("first") << QList<float>{1, 2, 3} << QList<bool>{true, false, false, false} << 0 << 1.0f << true;
        QTest::newRow("last of three") << QList<float>{1, 2, 3} << QList<bool>{false, false, true, false} << 2 << 3.0f
                                       << true;
        // Index 2 is one past the end of both lists, so the fallbacks 0 and false are due. Both
        // relays are true, so a value taken from the list could not pass for the fallback.
        QTest::newRow("short lists") << QList<float>{1, 2} << QList<bool>{true, true} << 2 << 0.0f << false;
        QTest::newRow("empty") << QList<float>{} << QList<bool>{} << 0 << 0.0f << false;
        QTest::newRow("negative index") << QList<float>{1} << QList<bool>{true} << -1 << 0.0f << false;
    }
    void listElements()
    {
        QFETCH(QList<float>, pressures);
        QFETCH(QList<bool>, relays);
        QFETCH(int, index);
        QFETCH(float, psi);
        QFETCH(bool, relay);
        QCOMPARE(MainScreenRules::pressureAt(pressures, index), psi);
        // The typed list is wrapped as one QVariant here; the same values are tried again below in
        // script form, and both must give the same answer.
        QCOMPARE(MainScreenRules::relayAt(QVariant::fromValue(relays), index), relay);
        // A JS array reaches C++ as a list of variants.
        QVariantList fromScript;
        for (bool value : relays)
            fromScript.append(value);
        QCOMPARE(MainScreenRules::relayAt(fromScript, index), relay);
    }

    void texts()
    {
        QCOMPARE(MainScreenRules::holdLine(QStringLiteral("1. ÉRTÉK")),
                 QStringLiteral("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  1. ÉRTÉK"));
        QCOMPARE(MainScreenRules::holdLine(QStringLiteral("EGYEDI")),
                 QStringLiteral("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  EGYEDI"));
        QCOMPARE(MainScreenRules::displayCarName(QStringLiteral("Kombi")), QStringLiteral("KOMBI"));
        // The leading letter is outside ASCII, so upper-casing has to be Unicode-aware.
        QCOMPARE(MainScreenRules::displayCarName(QStringLiteral("ő kis autó")), QStringLiteral("Ő KIS AUTÓ"));
        QCOMPARE(MainScreenRules::displayCarName(QString()), QString());
    }

    void fitScale_data()
    {
        QTest::addColumn<qreal>("natural");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("pixelSize");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("fits") << 200.0 << 300.0 << 20.0 << 1.0;
        QTest::newRow("exactly") << 300.0 << 300.0 << 20.0 << 1.0;
        QTest::newRow("shrinks to fit") << 600.0 << 300.0 << 20.0 << 0.5;
        // The plain ratio 300 / 1000 = 0.3 would give 6 px text, so the floor 8 / 20 = 0.4 wins.
        QTest::newRow("not below 8 px") << 1000.0 << 300.0 << 20.0 << 0.4;
        QTest::newRow("small text stays") << 600.0 << 300.0 << 8.0 << 1.0;
        // A negative width gives a negative ratio, which the same floor lifts to 0.4.
        QTest::newRow("no room") << 600.0 << -10.0 << 20.0 << 0.4;
        // Zero natural width must not end in 0 / 0; the scale stays 1.
        QTest::newRow("empty text") << 0.0 << 0.0 << 20.0 << 1.0;
    }
    void fitScale()
    {
        QFETCH(qreal, natural);
        QFETCH(qreal, available);
        QFETCH(qreal, pixelSize);
        QFETCH(qreal, scale);
        QCOMPARE(MainScreenRules::fitScale(natural, available, pixelSize), scale);
    }

    void photoCover_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("target");
        QTest::addColumn<QRectF>("source");
        // The full height is kept and the width cut to the window's shape: 100 of 400, centred at
        // (400 - 100) / 2 = 150. The next row does the same vertically: 50 of 400, from 175.
        QTest::newRow("wide photo, tall window") << QSizeF(400, 200) << QSizeF(100, 200) << QRectF(150, 0, 100, 200);
        QTest::newRow("tall photo, wide window") << QSizeF(100, 400) << QSizeF(200, 100) << QRectF(0, 175, 100, 50);
        QTest::newRow("same shape") << QSizeF(200, 100) << QSizeF(400, 200) << QRectF(0, 0, 200, 100);
        QTest::newRow("empty window") << QSizeF(200, 100) << QSizeF(0, 0) << QRectF();
    }
    void photoCover()
    {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, target);
        QFETCH(QRectF, source);
        QCOMPARE(PhotoBackground::coverSource(image, target), source);
    }

    void carbonWeave()
    {
        // 390 by 844 points: 33 by 71 tiles, the last ones cut off.
        const QImage image = CarbonFiberBackground::render(QSize(390, 844));
        const QColor black(AppTheme::kDeepBlack);
        // A weave pixel is only slightly lighter than the base: red is 1 to 6 steps above it, and
        // green is above it too.
        auto isWeave = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > black.red() && c.red() - black.red() <= 6 && c.green() > black.green();
        };
        auto isBlack = [&](int x, int y) { return image.pixelColor(x, y).rgb() == black.rgb(); };
        QVERIFY(isWeave(0, 0));
        QVERIFY(isWeave(5, 5));
        // A tile is 12 points wide, with weave in its top left and bottom right 6 by 6 squares and
        // black in the other two. The point (12, 12) starts the next tile.
        QVERIFY(isBlack(6, 0));
        QVERIFY(isBlack(0, 6));
        QVERIFY(isWeave(6, 6));
        QVERIFY(isWeave(11, 11));
        QVERIFY(isWeave(12, 12));
        // The 33rd column starts at 384 and is cut at the edge; its
        // second square would start at 390, outside.
        QVERIFY(isWeave(389, 0));
        QVERIFY(isBlack(389, 6));
        // The 71st row starts at 840.
        QVERIFY(isWeave(0, 843));
        QVERIFY(isWeave(388, 842));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_MainScreenRules)
#include "tst_MainScreenRules.moc"
