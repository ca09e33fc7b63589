/*
 * Checks the painted looks of the scene in two ways: as plain images compared pixel by pixel, and
 * as items in a real window that is grabbed and sampled. The shadow is held to a slow reference
 * blur written here, the soft disc to a formula for its alpha, and the trimming to rectangles
 * worked out by hand. The two counting classes record how often they are painted, which one shared
 * template uses to check that hidden items are painted late and only once. Grabbing a window
 * renders a frame, so every count or pixel read after a grab reflects the state set just before
 * it.
 */
#include "StrictWarnings.h"
#include "ui/scene/GaussianShadow.h"
#include "ui/scene/GradientFill.h"
#include "ui/scene/PaintedDecoration.h"
#include "ui/scene/SoftDisc.h"
#include "ui/scene/TrimmedDecoration.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A square of opaque white in the middle of a transparent image.
QImage square(int side, int border)
{
    // square(40, 7) gives an image 54 pixels wide with white in columns 7 to 46, both ends
    // included.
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

// The blur written the direct way, one output pixel at a time, to hold the
// fast one to the same bits.
QImage directShadow(const QImage &source, int radius, const QColor &color)
{
    // Blurs the alpha only; the source's colours play no part. It runs across and then down with
    // one set of weights, and multiplies the colour in at the end.
    const int width = source.width();
    const int height = source.height();
    // The lower limit keeps the deviation above zero, since the weights divide by its square.
    const double deviation = std::max(0.00001, (radius + 1.0) / GaussianShadow::kDeviationDivisor);
    // One weight for each offset from -radius to radius: radius 5 gives 11, radius 0 a single one.
    std::vector<float> w(size_t(2 * radius + 1));
    double total = 0;
    // The total is summed in double before the weights are rounded to float. Summing the rounded
    // weights could change the last bits of the result.
    for (int i = -radius; i <= radius; ++i) {
        w[size_t(i + radius)] = float(std::exp(-double(i * i) / (2 * deviation * deviation)));
        total += std::exp(-double(i * i) / (2 * deviation * deviation));
    }
    for (float &value : w)
        value = float(value / total);
    std::vector<float> alpha(size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alpha[size_t(y * width + x)] = float(qAlpha(source.pixel(x, y))) / 255.0f;
    // The range of k is cut at the image's borders and the weights are not rescaled, so what lies
    // outside counts as clear. At position 0 with radius 5, k runs from 0 to 5; at position 4 of 9
    // with radius 14, from -4 to 4.
    const auto pass = [&](const std::vector<float> &in, bool across) {
        std::vector<float> out(in.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int at = across ? x : y;
                const int length = across ? width : height;
                float sum = 0;
                for (int k = std::max(-radius, -at); k <= std::min(radius, length - 1 - at); ++k)
                    sum += w[size_t(k + radius)] * in[size_t(across ? y * width + x + k : (y + k) * width + x)];
                // The division and the clamp belong to each pass, so the second pass starts from
                // values already limited to 1. Clamping only once at the end could give other
                // results.
                out[size_t(y * width + x)] = std::clamp(sum / GaussianShadow::kThickness, 0.0f, 1.0f);
            }
        }
        return out;
    };
    alpha = pass(pass(alpha, true), false);
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // This image format holds colours already multiplied by alpha, and setPixel stores
            // them as given, so the multiplication is done here. A green of 200 at alpha 0.5 is
            // stored as 100.
            const float a = alpha[size_t(y * width + x)] * float(color.alphaF());
            shadow.setPixel(x, y,
                            qRgba(qRound(float(color.red()) * a), qRound(float(color.green()) * a),
                                  qRound(float(color.blue()) * a), qRound(255.0f * a)));
        }
    }
    return shadow;
}

// A red square that counts how often it is painted.
class CountingDecoration : public PaintedDecoration
{
public:
    explicit CountingDecoration(QQuickItem *parent) : PaintedDecoration(parent) { setSize(QSizeF(40, 40)); }
    int paints = 0;
    void paint(QPainter *painter) override
    {
        ++paints;
        painter->fillRect(QRectF(0, 0, width(), height()), Qt::red);
    }
};

// The same red square drawn over only what it covers.
class CountingTrimmedDecoration : public TrimmedDecoration
{
public:
    explicit CountingTrimmedDecoration(QQuickItem *parent) : TrimmedDecoration(parent) { setSize(QSizeF(40, 40)); }
    // Mutable because render() is const and still has to count its calls.
    mutable int paints = 0;
    QImage render(const QSize &size, qreal devicePixelRatio) const override
    {
        ++paints;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        // Every pixel is opaque, so the trimming finds no clear part to leave out.
        image.fill(Qt::red);
        return image;
    }
};

// A look of kind \a Decoration that starts hidden is painted when it first
// shows, whether it or (\a hideParent) a parent hides it; hiding it again
// keeps what was painted.
template<class Decoration>
void checkPaintedWhenFirstShown(bool hideParent)
{
    // Decoration has to offer a paints counter and isPaintPending(). A failed check returns from
    // this helper only, which is enough while callers do nothing after it.
    QQuickWindow window;
    window.resize(120, 120);
    QQuickItem group(window.contentItem());
    Decoration disc(&group);
    window.setColor(Qt::black);
    (hideParent ? static_cast<QQuickItem &>(group) : disc).setVisible(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This renders a frame with the item hidden, giving it the chance to be painted too early.
    window.grabWindow();
    QCOMPARE(disc.paints, 0);
    QVERIFY(disc.isPaintPending());

    (hideParent ? static_cast<QQuickItem &>(group) : disc).setVisible(true);
    const QImage shown = window.grabWindow();
    QCOMPARE(disc.paints, 1);
    QVERIFY(!disc.isPaintPending());
    // The square starts at the window's corner and is 40 wide, so (20, 20) lies well inside it.
    // The limits leave room for small colour differences.
    const QColor centre = shown.pixelColor(int(disc.width() / 2), int(disc.height() / 2));
    QVERIFY2(centre.red() > 200 && centre.green() < 50, qPrintable(centre.name()));

    // The second round hides the item itself in both variants, even where the parent hid it at
    // first.
    disc.setVisible(false);
    window.grabWindow();
    disc.setVisible(true);
    window.grabWindow();
    QCOMPARE(disc.paints, 1);
}

// The soft disc's alpha at \a distance from its centre, as its rule says.
double discAlpha(double distance, double diameter, double blur)
{
    // The fade is 2 * blur wide and centred on the nominal rim. Diameter 88 with blur 4 is solid
    // up to 40, clear from 48 and half clear at 44; diameter 8 with blur 4 fades from the very
    // centre.
    const double inner = diameter / 2 - blur;
    const double outer = diameter / 2 + blur;
    if (distance <= inner)
        return 1;
    // With no blur the inner and outer radius are equal, and one of the two early returns always
    // applies, so the division below never gets a zero divisor.
    if (distance >= outer)
        return 0;
    return (outer - distance) / (outer - inner);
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
        // The border is two pixels wider than the radius, which leaves columns the kernel cannot
        // reach. For radius 5 the white starts at column 7.
        const QImage source = square(side, radius + 2);
        const QImage shadow = GaussianShadow::of(source, radius, QColor(0, 0, 255));
        QCOMPARE(shadow.size(), source.size());
        const int centre = source.width() / 2;
        const int edge = radius + 2;
        // Deep inside: the full colour; across the rim: partly clear; outside the kernel: nothing.
        QCOMPARE(shadow.pixel(centre, centre), qRgba(0, 0, 255, 255));
        // On the first white column the kernel has its centre weight and one whole side over
        // white, so a little more than half. One column further out the centre weight is lost and
        // the result drops below half.
        QVERIFY(alphaAt(shadow, edge, centre) > 128 && alphaAt(shadow, edge, centre) < 200);
        QVERIFY(alphaAt(shadow, edge - 1, centre) > 60 && alphaAt(shadow, edge - 1, centre) < 128);
        // One pixel beyond the reach: with radius 5 this is column 1, whose kernel ends at column
        // 6, just short of the white.
        QCOMPARE(alphaAt(shadow, edge - radius - 1, centre), 0);
        QVERIFY(alphaAt(shadow, edge - radius / 2, centre) > 0);
        // Falls off monotonically and symmetrically.
        for (int x = edge - radius; x < edge + 2; ++x)
            QVERIFY(alphaAt(shadow, x, centre) <= alphaAt(shadow, x + 1, centre));
        // Compares mirrored columns: with radius 5 the image is 54 wide, and column 5 pairs with
        // column 48.
        QCOMPARE(alphaAt(shadow, edge - 2, centre), alphaAt(shadow, source.width() - 1 - (edge - 2), centre));
    }

    void shadowTakesTheColoursOpacity()
    {
        // The white covers 6 to 25 and the kernel at 16 spans 11 to 21, so the blur takes nothing
        // away there and only the colour's own alpha of 128 is left.
        const QImage shadow = GaussianShadow::of(square(20, 6), 5, QColor(0, 0, 0, 128));
        QCOMPARE(alphaAt(shadow, 16, 16), 128);
    }

    void shadowMatchesTheDirectBlur_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QColor>("color");
        QTest::newRow("idle arrow") << QSize(98, 98) << 5 << QColor(0, 0, 0, 128);
        QTest::newRow("combo glow, wide") << QSize(213, 66) << 12 << QColor(0, 200, 255);
        QTest::newRow("pressed arrow") << QSize(116, 116) << 14 << QColor(255, 40, 90, 200);
        // At 9 columns wide and radius 14, the kernel sticks out on both sides at every column, so
        // both cuts of its range apply at once.
        QTest::newRow("narrower than the kernel") << QSize(9, 40) << 14 << QColor(Qt::white);
        // A single weight divided by itself is 1, so neither pass spreads anything.
        QTest::newRow("no radius") << QSize(30, 20) << 0 << QColor(Qt::red);
    }
    void shadowMatchesTheDirectBlur()
    {
        QFETCH(QSize, size);
        QFETCH(int, radius);
        QFETCH(QColor, color);
        // A shape with soft and hard edges and uneven alpha, not symmetric.
        QImage source(size, QImage::Format_ARGB32_Premultiplied);
        source.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&source);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(255, 255, 255, 170));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(
                QRectF(size.width() * 0.2, size.height() * 0.1, size.width() * 0.5, size.height() * 0.6));
            painter.fillRect(QRectF(0, size.height() * 0.7, size.width() * 0.3, size.height() * 0.3), Qt::white);
        }
        const QImage fast = GaussianShadow::of(source, radius, color);
        const QImage direct = directShadow(source, radius, color);
        QCOMPARE(fast.size(), direct.size());
        // Pixels must be equal, with no tolerance, so even a different rounding in one of the two
        // blurs shows up here.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(fast.pixel(x, y), direct.pixel(x, y));
    }

    // A look that starts hidden is painted when it first shows, painted
    // item or trimmed, whether it or a parent hides it.
    void hiddenLooksArePaintedWhenFirstShown_data()
    {
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<bool>("hideParent");
        QTest::newRow("painted, item hidden") << false << false;
        QTest::newRow("painted, parent hidden") << false << true;
        QTest::newRow("trimmed, item hidden") << true << false;
        QTest::newRow("trimmed, parent hidden") << true << true;
    }
    void hiddenLooksArePaintedWhenFirstShown()
    {
        QFETCH(bool, trimmed);
        QFETCH(bool, hideParent);
        // The kind is a template argument and has to be fixed at compile time, so the row's flag
        // picks between two instances.
        if (trimmed)
            checkPaintedWhenFirstShown<CountingTrimmedDecoration>(hideParent);
        else
            checkPaintedWhenFirstShown<CountingDecoration>(hideParent);
    }

    // Solid inside, a linear fade across the rim, nothing outside; its
    // opacity and scale change it without rebuilding it.
    void softDiscFadesAcrossItsRim_data()
    {
        QTest::addColumn<qreal>("diameter");
        QTest::addColumn<qreal>("blur");
        QTest::newRow("arrow glow") << qreal(88) << qreal(4);
        QTest::newRow("pressed glow") << qreal(88) << qreal(10);
        QTest::newRow("status lamp") << qreal(8) << qreal(4);
    }
    void softDiscFadesAcrossItsRim()
    {
        QFETCH(qreal, diameter);
        QFETCH(qreal, blur);
        QQuickWindow window;
        window.resize(160, 160);
        window.setColor(Qt::black);
        SoftDisc disc(window.contentItem());
        disc.setDiameter(diameter);
        disc.setBlur(blur);
        disc.setColor(QColor(0, 200, 255));
        // No layout sizes the item here, so it takes its implicit size by hand and is then centred
        // on (80, 80), the point the samples are measured from.
        disc.setSize(QSizeF(disc.implicitWidth(), disc.implicitHeight()));
        disc.setPosition(QPointF(80 - disc.width() / 2, 80 - disc.height() / 2));
        QCOMPARE(disc.width(), 2 * disc.outerRadius());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The software renderer draws the disc painted and filtered.
        const int tolerance = window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? 12 : 6;
        // Samples outwards in half-pixel steps to two pixels beyond the scaled rim, so the clear
        // part outside is covered too. A failed check leaves only this lambda, so the first bad
        // sample ends that one run.
        const auto check = [&](const QImage &shown, double scale, double opacity) {
            for (double distance = 0; distance <= disc.outerRadius() * scale + 2; distance += 0.5) {
                // Along a slanted ray, to cross the polygon's sides too.
                const double angle = 0.3;
                const QPointF at(80 + distance * std::cos(angle), 80 + distance * std::sin(angle));
                const QColor pixel = shown.pixelColor(at.toPoint());
                // The distance is taken from the centre of the pixel actually read, not from the
                // unrounded point on the ray, and divided by the scale to get back to the disc's
                // own units.
                const double d = std::hypot(at.toPoint().x() + 0.5 - 80, at.toPoint().y() + 0.5 - 80) / scale;
                // Over black, the green seen is the colour's 200 times opacity and alpha. For
                // diameter 88 and blur 4, 44 from the centre gives 100; at scale 1.5 and opacity
                // 0.5 the same spot lies 66 pixels out and gives 50.
                const double expected = 200 * opacity * discAlpha(d, diameter, blur);
                QVERIFY2(std::abs(pixel.green() - expected) <= tolerance && pixel.red() == 0,
                         qPrintable(
                             QStringLiteral("at %1: %2, expected %3").arg(distance).arg(pixel.green()).arg(expected)));
            }
        };
        check(window.grabWindow(), 1, 1);
        // Items scale about their centre by default, so the disc stays on (80, 80) and the same
        // samples apply.
        disc.setScale(1.5);
        disc.setOpacity(0.5);
        check(window.grabWindow(), 1.5, 0.5);
    }

    void softDiscWithoutColourDrawsNothing()
    {
        QQuickWindow window;
        window.resize(40, 40);
        window.setColor(Qt::black);
        SoftDisc disc(window.contentItem());
        disc.setSize(QSizeF(40, 40));
        disc.setDiameter(30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Three states are tried in turn: no colour set, red with zero alpha, then opaque red. The
        // last one shows that the disc was in place and able to draw, so the black before it was
        // not down to a wrong size or position.
        QCOMPARE(window.grabWindow().pixelColor(20, 20), QColor(Qt::black));
        disc.setColor(QColor(255, 0, 0, 0));
        QCOMPARE(window.grabWindow().pixelColor(20, 20), QColor(Qt::black));
        disc.setColor(Qt::red);
        QCOMPARE(window.grabWindow().pixelColor(20, 20), QColor(Qt::red));
    }

    void radiusZeroKeepsTheShape()
    {
        // The white covers 3 to 12 of 16 pixels. Column 2 touches it and must stay fully clear.
        const QImage source = square(10, 3);
        const QImage shadow = GaussianShadow::of(source, 0, Qt::red);
        QCOMPARE(shadow.pixel(8, 8), qRgba(255, 0, 0, 255));
        QCOMPARE(alphaAt(shadow, 2, 8), 0);
    }

    void coveredRunsKeepWhatShows_data()
    {
        QTest::addColumn<QList<QPoint>>("shown");
        QTest::addColumn<QList<QRect>>("runs");
        QTest::newRow("all clear") << QList<QPoint>{} << QList<QRect>{};
        // The pixel and its neighbours span 11 to 13, all within the square from 8 to 15.
        QTest::newRow("inside one square") << QList<QPoint>{{12, 12}} << QList<QRect>{{8, 8, 8, 8}};
        // A sample one pixel away reaches it: the squares it borders count.
        QTest::newRow("on a square's edge") << QList<QPoint>{{15, 12}} << QList<QRect>{{8, 8, 14, 8}};
        // The neighbours of (8, 8) span 7 to 9 and so touch four squares. Squares side by side are
        // joined into one run, but the two rows stay separate rectangles.
        QTest::newRow("on a corner") << QList<QPoint>{{8, 8}} << QList<QRect>{{0, 0, 16, 8}, {0, 8, 16, 8}};
        // The three pixels fall into neighbouring squares starting at 0, 8 and 16. The joined run
        // would be 24 wide and is cut to the image's 22.
        QTest::newRow("a row joined, the box's ragged edge cut")
            << QList<QPoint>{{2, 20}, {10, 20}, {18, 20}} << QList<QRect>{{0, 16, 22, 8}};
    }
    void coveredRunsKeepWhatShows()
    {
        QFETCH(QList<QPoint>, shown);
        QFETCH(QList<QRect>, runs);
        // Neither side is a multiple of 8: the last column of squares is 6 wide and the last row 6
        // high.
        QImage image(22, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // An alpha of only 10 still has to count as showing.
        for (const QPoint &p : shown)
            image.setPixel(p, qRgba(0, 0, 10, 10));
        QCOMPARE(TrimmedDecoration::coveredRuns(image, 8), runs);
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
        // With 101 pixels, the indices 0, 50 and 100 are the first, the middle and the last,
        // matching the three stops.
        fill.setSize(QSizeF(101, 101));
        fill.setHorizontal(horizontal);
        fill.setPositions({0.0, 0.5, 1.0});
        fill.setColors({QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)});
        QImage image(101, 101, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            fill.paint(&painter);
        }
        // Reads along the gradient's direction, halfway across the other one, so one set of checks
        // serves both rows.
        const auto at = [&](int along) { return horizontal ? image.pixel(along, 50) : image.pixel(50, along); };
        QVERIFY(qRed(at(0)) > 245 && qBlue(at(0)) < 10);
        QVERIFY(qGreen(at(50)) > 245 && qRed(at(50)) < 10 && qBlue(at(50)) < 10);
        QVERIFY(qBlue(at(100)) > 245 && qRed(at(100)) < 10);
        // Across the other direction nothing changes.
        const QRgb first = horizontal ? image.pixel(25, 0) : image.pixel(0, 25);
        // Position 25 lies midway between red and green, where a slanted gradient would differ
        // between the two sides.
        const QRgb last = horizontal ? image.pixel(25, 100) : image.pixel(100, 25);
        QCOMPARE(first, last);
    }

    void gradientFillWithoutStopsPaintsNothing()
    {
        GradientFill fill;
        fill.setSize(QSizeF(10, 10));
        // One colour is given but no positions, and the image has to stay clear.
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

// The tests open windows, so this needs the main function that creates a GUI application.
QTEST_MAIN(tst_PaintedDecorations)
#include "tst_PaintedDecorations.moc"
