#include "StrictWarnings.h"
#include "ui/main/CarbonFiberBackground.h"
#include "ui/main/PhotoBackground.h"
#include "ui/theme/AppTheme.h"

#include <QTest>

// The main screen's two backgrounds: the photo, cropped to cover, and the
// carbon weave.
class tst_Backgrounds : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void photoCover_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("target");
        QTest::addColumn<QRectF>("source");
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
        auto isWeave = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > black.red() && c.red() - black.red() <= 6 && c.green() > black.green();
        };
        auto isBlack = [&](int x, int y) { return image.pixelColor(x, y).rgb() == black.rgb(); };
        QVERIFY(isWeave(0, 0));
        QVERIFY(isWeave(5, 5));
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

QTEST_MAIN(tst_Backgrounds)
#include "tst_Backgrounds.moc"
