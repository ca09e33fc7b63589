/*
 * Checks the shadow, arrow and gradient painters by rendering into images and reading single
 * pixels, with no window involved. The shadow tests feed a white square from square() to
 * GaussianShadow::of() and follow the alpha across its rim. The arrow is read from
 * ArrowShape::render(), while GradientFill paints through a QPainter onto a clear image. The
 * sample points are worked out from the image sizes, so changing a size means moving the points
 * too.
 */
#include "StrictWarnings.h"
#include "ui/main/ArrowShape.h"
#include "ui/main/GaussianShadow.h"
#include "ui/main/GradientFill.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// A square of opaque white in the middle of a transparent image.
QImage square(int side, int border)
{
    // The border is added on both sides: square(40, 7) is 54 pixels wide, with white from 7 to 46.
    QImage image(side + 2 * border, side + 2 * border, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(border, border, side, side, Qt::white);
    return image;
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

class tst_PaintedDecorations : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void shadowFadesOutAcrossItsRadius_data()
    {
        QTest::addColumn<int>("radius");
        QTest::newRow("idle arrow") << 5;
        QTest::newRow("combo glow") << 12;
        QTest::newRow("pressed arrow") << 14;
    }
    void shadowFadesOutAcrossItsRadius()
    {
        QFETCH(int, radius);
        const int side = 40;
        // The border is two pixels wider than the radius, so the shadow can fade out completely
        // inside the image.
        const QImage source = square(side, radius + 2);
        const QImage shadow = GaussianShadow::of(source, radius, QColor(0, 0, 255));
        QCOMPARE(shadow.size(), source.size());
        const int centre = source.width() / 2;
        // The first white column. With radius 5 it is 7, and the centre is 27.
        const int edge = radius + 2;
        // Deep inside: the full colour; across the rim: partly clear; outside the kernel: nothing.
        QCOMPARE(shadow.pixel(centre, centre), qRgba(0, 0, 255, 255));
        // The half value of 128 has to fall between the last clear column and the first white one,
        // so the blur is centred on the rim and does not shift the shape.
        QVERIFY(alphaAt(shadow, edge, centre) > 128 && alphaAt(shadow, edge, centre) < 200);
        QVERIFY(alphaAt(shadow, edge - 1, centre) > 60 && alphaAt(shadow, edge - 1, centre) < 128);
        // One pixel beyond the radius: column 1 for a radius of 5.
        QCOMPARE(alphaAt(shadow, edge - radius - 1, centre), 0);
        QVERIFY(alphaAt(shadow, edge - radius / 2, centre) > 0);
        // Falls off monotonically and symmetrically.
        for (int x = edge - radius; x < edge + 2; ++x)
            QVERIFY(alphaAt(shadow, x, centre) <= alphaAt(shadow, x + 1, centre));
        // Compares two columns that each lie two pixels outside the square: 5 on the left and 54 -
        // 1 - 5 = 48 on the right when the radius is 5.
        QCOMPARE(alphaAt(shadow, edge - 2, centre), alphaAt(shadow, source.width() - 1 - (edge - 2), centre));
    }

    void shadowTakesTheColoursOpacity()
    {
        // The centre of this 32 pixel image is far enough from the rim to be fully covered, so its
        // alpha is that of the colour itself.
        const QImage shadow = GaussianShadow::of(square(20, 6), 5, QColor(0, 0, 0, 128));
        QCOMPARE(alphaAt(shadow, 16, 16), 128);
    }

    void radiusZeroKeepsTheShape()
    {
        const QImage source = square(10, 3);
        const QImage shadow = GaussianShadow::of(source, 0, Qt::red);
        QCOMPARE(shadow.pixel(8, 8), qRgba(255, 0, 0, 255));
        // Column 2 is the last one before the white begins at 3, where even the smallest blur
        // would show.
        QCOMPARE(alphaAt(shadow, 2, 8), 0);
    }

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
        // Fill and stroke share one colour, so a pixel inside the arrow has an exactly known value
        // wherever it lies.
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
        // The arrow's colour has full blue and the shadow none, so a blue of 0 shows that no part
        // of the arrow reaches this pixel.
        QCOMPARE(qBlue(beside), 0);
        // The corners stay clear.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(97, 97)), 0);
        // The head is on the side it points to: wide there, only the shaft on the other side.
        const int headY = up ? 44 : 53;
        // Rows 44 and 53 mirror each other in an image 98 high, as 97 - 44 = 53. The down arrow is
        // thus tested as the up arrow turned over.
        const int tailY = up ? 53 : 44;
        QCOMPARE(qAlpha(image.pixel(30, headY)), 255);
        QVERIFY(qAlpha(image.pixel(30, tailY)) <= 128);
    }

    void withoutShadowOnlyTheArrow()
    {
        ArrowShape arrow;
        arrow.setInset(0);
        arrow.setTopColor(Qt::white);
        arrow.setBottomColor(Qt::white);
        arrow.setStrokeColor(Qt::white);
        const QImage image = arrow.render(QSize(50, 50), 1.0);
        // Beside the shaft, where a shadow would have left some alpha.
        QCOMPARE(qAlpha(image.pixel(2, 45)), 0);
        QCOMPARE(image.pixel(25, 30), qRgb(255, 255, 255));
    }

    void gradientFillRunsThroughItsStops_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("top to bottom") << false;
        QTest::newRow("left to right") << true;
    }
    void gradientFillRunsThroughItsStops()
    {
        QFETCH(bool, horizontal);
        GradientFill fill;
        // With 101 pixels the middle of pixel 50 lies at 50.5 / 101 = 0.5, exactly on the second
        // stop. The middle of pixel 0 is already slightly past the first stop, so red comes out
        // near 252, which is why the limits are 245 and 10.
        fill.setSize(QSizeF(101, 101));
        fill.setHorizontal(horizontal);
        fill.setPositions({0.0, 0.5, 1.0});
        fill.setColors({QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)});
        QImage image(101, 101, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            fill.paint(&painter);
        }
        const auto at = [&](int along) { return horizontal ? image.pixel(along, 50) : image.pixel(50, along); };
        QVERIFY(qRed(at(0)) > 245 && qBlue(at(0)) < 10);
        QVERIFY(qGreen(at(50)) > 245 && qRed(at(50)) < 10 && qBlue(at(50)) < 10);
        QVERIFY(qBlue(at(100)) > 245 && qRed(at(100)) < 10);
        // Across the other direction nothing changes.
        const QRgb first = horizontal ? image.pixel(25, 0) : image.pixel(0, 25);
        const QRgb last = horizontal ? image.pixel(25, 100) : image.pixel(100, 25);
        QCOMPARE(first, last);
    }

    void gradientFillWithoutStopsPaintsNothing()
    {
        GradientFill fill;
        fill.setSize(QSizeF(10, 10));
        // One colour and no positions: the fill must leave the image clear and not paint it plain
        // red.
        fill.setColors({QColor(Qt::red)});
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            fill.paint(&painter);
        }
        QCOMPARE(qAlpha(image.pixel(5, 5)), 0);
    }
};

QTEST_MAIN(tst_PaintedDecorations)
#include "tst_PaintedDecorations.moc"
