#include "StrictWarnings.h"
#include "ui/main/ArrowShape.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>

// The drive buttons' arrow: the screen's own artwork on the engine's
// trimmed decoration.
class tst_ArrowShape : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void arrowSitsInsetWithItsShadowAround_data()
    {
        QTest::addColumn<bool>("up");
        QTest::newRow("up") << true;
        QTest::newRow("down") << false;
    }
    void arrowSitsInsetWithItsShadowAround()
    {
        QFETCH(bool, up);
        ArrowShape arrow;
        arrow.setUp(up);
        arrow.setInset(8);
        arrow.setTopColor(QColor(0, 191, 255));
        arrow.setBottomColor(QColor(0, 191, 255));
        arrow.setStrokeColor(QColor(0, 191, 255));
        arrow.setShadowRadius(5);
        arrow.setShadowColor(QColor(0, 0, 0, 128));
        const QImage image = arrow.render(QSize(98, 98), 1.0);
        QCOMPARE(image.size(), QSize(98, 98));
        // The shaft's middle is the arrow's colour.
        QCOMPARE(image.pixel(49, 49), qRgb(0, 191, 255));
        // Just beside the shaft only the shadow shows: dark and half transparent at most.
        const QRgb beside = image.pixel(33, up ? 70 : 30);
        QVERIFY(qAlpha(beside) > 0 && qAlpha(beside) <= 128);
        QCOMPARE(qBlue(beside), 0);
        // The corners stay clear.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(97, 97)), 0);
        // The head is on the side it points to: wide there, only the shaft on the other side.
        const int headY = up ? 44 : 53;
        const int tailY = up ? 53 : 44;
        QCOMPARE(qAlpha(image.pixel(30, headY)), 255);
        QVERIFY(qAlpha(image.pixel(30, tailY)) <= 128);
    }

    // Drawn texel for pixel, the trimmed arrow is its picture exactly, the
    // clear corners it leaves out included.
    void arrowOnScreenIsItsPicture()
    {
        QQuickWindow window;
        window.resize(120, 120);
        window.setColor(Qt::black);
        ArrowShape arrow(window.contentItem());
        arrow.setSmooth(false);
        arrow.setPosition(QPointF(11, 7));
        arrow.setSize(QSizeF(98, 98));
        arrow.setInset(8);
        arrow.setTopColor(QColor(0, 191, 255));
        arrow.setBottomColor(QColor(0, 191, 255, 140));
        arrow.setStrokeColor(QColor(0, 191, 255, 217));
        arrow.setShadowRadius(5);
        arrow.setShadowColor(QColor(0, 0, 0, 128));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (window.effectiveDevicePixelRatio() != 1.0)
            QSKIP("compares device pixels at a ratio of 1");
        const QImage shown = window.grabWindow();
        QImage expected(120, 120, QImage::Format_RGB32);
        expected.fill(Qt::black);
        {
            QPainter painter(&expected);
            painter.drawImage(QPointF(11, 7), arrow.render(QSize(98, 98), 1.0));
        }
        int differing = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                // Blending rounds differently from QPainter by a step at most.
                if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1
                    || std::abs(qBlue(a) - qBlue(b)) > 1)
                    ++differing;
            }
        QCOMPARE(differing, 0);
        // The look changes: it is painted again.
        arrow.setTopColor(QColor(255, 0, 0));
        const QColor head = window.grabWindow().pixelColor(11 + 49, 7 + 30);
        QVERIFY2(head.red() > 100 && shown.pixelColor(11 + 49, 7 + 30).red() == 0, qPrintable(head.name()));
    }

    void withoutShadowOnlyTheArrow()
    {
        ArrowShape arrow;
        arrow.setInset(0);
        arrow.setTopColor(Qt::white);
        arrow.setBottomColor(Qt::white);
        arrow.setStrokeColor(Qt::white);
        const QImage image = arrow.render(QSize(50, 50), 1.0);
        QCOMPARE(qAlpha(image.pixel(2, 45)), 0);
        QCOMPARE(image.pixel(25, 30), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(tst_ArrowShape)
#include "tst_ArrowShape.moc"
