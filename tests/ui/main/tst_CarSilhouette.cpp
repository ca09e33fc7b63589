#include "StrictWarnings.h"
#include "ui/main/CarSilhouette.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>

namespace {

constexpr QSize kStage(398, 95);

void dress(CarSilhouette &car)
{
    car.setTopColor(QColor(30, 40, 70));
    car.setBottomColor(QColor(10, 14, 24));
    car.setStrokeColor(QColor(0, 191, 255));
}

} // namespace

// The drawn car: drawn every frame while it moves, so only over what it covers.
class tst_CarSilhouette : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // The sky above the bonnet and the boot is left out of what is drawn.
    void coversLittleMoreThanTheCar()
    {
        CarSilhouette car;
        dress(car);
        const QImage image = car.render(kStage, 1.0);
        QCOMPARE(image.size(), kStage);
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
        QCOMPARE(qAlpha(image.pixel(kStage.width() - 3, 2)), 0);
        qint64 covered = 0;
        for (const QRect &run : TrimmedDecoration::coveredRuns(image, TrimmedDecoration::kCell))
            covered += qint64(run.width()) * run.height();
        const qint64 box = qint64(kStage.width()) * kStage.height();
        QVERIFY2(covered < box * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(covered).arg(box)));
    }

    // Drawn texel for pixel, the trimmed car is its picture exactly.
    void carOnScreenIsItsPicture()
    {
        QQuickWindow window;
        window.resize(420, 120);
        window.setColor(Qt::black);
        CarSilhouette car(window.contentItem());
        car.setSmooth(false);
        car.setPosition(QPointF(11, 7));
        car.setSize(QSizeF(kStage));
        dress(car);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (window.effectiveDevicePixelRatio() != 1.0)
            QSKIP("compares device pixels at a ratio of 1");
        const QImage shown = window.grabWindow();
        QImage expected(420, 120, QImage::Format_RGB32);
        expected.fill(Qt::black);
        {
            QPainter painter(&expected);
            painter.drawImage(QPointF(11, 7), car.render(kStage, 1.0));
        }
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                // Blending rounds differently from QPainter by a step at most.
                if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1
                    || std::abs(qBlue(a) - qBlue(b)) > 1)
                    ++differing;
            }
        QCOMPARE(differing, 0);
        // A new colour paints it again.
        car.setStrokeColor(QColor(255, 0, 0));
        car.setTopColor(QColor(255, 0, 0));
        const QColor body = window.grabWindow().pixelColor(11 + kStage.width() / 2, 7 + kStage.height() / 2);
        QVERIFY2(body.red() > 100, qPrintable(body.name()));
    }
};

QTEST_MAIN(tst_CarSilhouette)
#include "tst_CarSilhouette.moc"
