// Where the window opens: fitted to the first screen's free area in the main
// screen's proportions, or where the user left it while that still fits.

#include "shell/WindowPlacement.h"

#include <QTest>

#include <optional>

using Rect = std::optional<QRect>;
// The macro has to stand in the global namespace. An empty Rect means no saved geometry in the
// placement rows and rejected text in the parsing rows.
Q_DECLARE_METATYPE(Rect)

namespace {

constexpr QSize kMinimum{360, 640};
// Margins run left, top, right, bottom, so this frame takes 32 pixels above the window and nothing
// elsewhere.
constexpr QMargins kTitleBar{0, 32, 0, 0};

} // namespace

// Checks window placement and the text form of a saved geometry as pure calculations on
// rectangles, with no real window or screen. Qt Test runs each _data slot first, then calls the
// slot of the same name once per row, where QFETCH reads the columns by name.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void opensInsideTheScreen_data();
    void opensInsideTheScreen();
    void savedGeometryText_data();
    void savedGeometryText();
};

void tst_WindowPlacement::opensInsideTheScreen_data()
{
    // Order matters: without a usable saved geometry the first screen is the one fitted to, while
    // a saved one may lie on a later screen.
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<Rect>("saved");
    QTest::addColumn<QMargins>("frame");
    // The geometry leaves out the frame, so a fitted window under a 32 pixel title bar starts at
    // least 32 below the screen's top.
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QSize>("minimum");

    const QRect fullHd(0, 0, 1920, 1080);
    // A laptop: as tall as the screen allows under the title bar; the
    // proportions would be narrower than the smallest width, which wins.
    QTest::newRow("1366x768") << QList<QRect>{{0, 0, 1366, 768}} << Rect{} << kTitleBar << QRect(503, 32, 360, 736)
                              << kMinimum;
    // 741 * 430 / 900 gives about 354, which the minimum raises to 360. Then x is (1366 - 360) / 2
    // = 503, and y is the panel's 27.
    QTest::newRow("1366x768 with a panel, no frame")
        << QList<QRect>{{0, 27, 1366, 741}} << Rect{} << QMargins{} << QRect(503, 27, 360, 741) << kMinimum;
    // Room for the whole designed size: 430x900, centred.
    QTest::newRow("1920x1080") << QList<QRect>{fullHd} << Rect{} << kTitleBar << QRect(745, 106, 430, 900) << kMinimum;
    // With no frame, y is (1200 - 900) / 2 = 150. The row above centres in the 1048 pixels under
    // the title bar: 32 + 74 = 106.
    QTest::newRow("1920x1200") << QList<QRect>{{0, 0, 1920, 1200}} << Rect{} << QMargins{} << QRect(745, 150, 430, 900)
                               << kMinimum;
    // 1920x1200 at scale 2 is 960x600 logical pixels: smaller than the
    // smallest window, which gives way so the drive buttons stay on screen.
    QTest::newRow("1920x1200 at scale 2")
        << QList<QRect>{{0, 0, 960, 600}} << Rect{} << kTitleBar << QRect(300, 32, 360, 568) << QSize(360, 568);
    // A phone: the whole screen.
    QTest::newRow("360x640") << QList<QRect>{{0, 0, 360, 640}} << Rect{} << QMargins{} << QRect(0, 0, 360, 640)
                             << kMinimum;
    // Both sides are below kMinimum, so the minimum shrinks to the screen in both directions.
    QTest::newRow("320x480") << QList<QRect>{{0, 0, 320, 480}} << Rect{} << QMargins{} << QRect(0, 0, 320, 480)
                             << QSize(320, 480);
    // A wide but low screen keeps the height and the proportions.
    QTest::newRow("2560x720 second screen right of the first")
        << QList<QRect>{{1920, 0, 2560, 720}, fullHd} << Rect{} << QMargins{} << QRect(3020, 0, 360, 720) << kMinimum;

    // Where the user left it, when it still fits a screen.
    QTest::newRow("saved on screen") << QList<QRect>{fullHd} << Rect(QRect(100, 80, 500, 800)) << kTitleBar
                                     << QRect(100, 80, 500, 800) << kMinimum;
    QTest::newRow("saved on the second screen")
        << QList<QRect>{fullHd, {1920, 0, 1366, 768}} << Rect(QRect(2000, 40, 400, 700)) << kTitleBar
        << QRect(2000, 40, 400, 700) << kMinimum;
    // The same saved rectangle as in the row above, now on no screen, so the first screen's fit
    // replaces it.
    QTest::newRow("saved where a screen was unplugged") << QList<QRect>{fullHd} << Rect(QRect(2000, 40, 400, 700))
                                                        << kTitleBar << QRect(745, 106, 430, 900) << kMinimum;
    QTest::newRow("saved taller than the laptop's screen")
        << QList<QRect>{{0, 0, 1366, 768}} << Rect(QRect(100, 40, 430, 900)) << kTitleBar << QRect(503, 32, 360, 736)
        << kMinimum;
    // The title bar would reach y = -22, yet the position is kept: a saved geometry is judged
    // without its frame.
    QTest::newRow("saved just under the screen's top, its frame as it was")
        << QList<QRect>{fullHd} << Rect(QRect(100, 10, 430, 900)) << kTitleBar << QRect(100, 10, 430, 900) << kMinimum;
    QTest::newRow("saved partly above the screen") << QList<QRect>{fullHd} << Rect(QRect(100, -10, 430, 900))
                                                   << kTitleBar << QRect(745, 106, 430, 900) << kMinimum;
    QTest::newRow("saved smaller than the smallest window")
        << QList<QRect>{fullHd} << Rect(QRect(100, 80, 300, 500)) << kTitleBar << QRect(745, 106, 430, 900) << kMinimum;
    // 568 is under kMinimum's 640 but equals the minimum reduced for this screen (600 - 32), and
    // that is what the saved size is held to.
    QTest::newRow("saved on a screen lower than the smallest window")
        << QList<QRect>{{0, 0, 960, 600}} << Rect(QRect(20, 10, 400, 568)) << kTitleBar << QRect(20, 10, 400, 568)
        << QSize(360, 568);
    // With nothing to fit to, the designed size is placed at the origin and the minimum stays
    // unreduced.
    QTest::newRow("no screen") << QList<QRect>{} << Rect{} << QMargins{} << QRect(0, 0, 430, 900) << kMinimum;
}

void tst_WindowPlacement::opensInsideTheScreen()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(Rect, saved);
    QFETCH(QMargins, frame);
    QFETCH(QRect, expected);
    QFETCH(QSize, minimum);

    const WindowPlacement::Placement placement = WindowPlacement::place(screens, saved, kMinimum, frame);
    QCOMPARE(placement.geometry, expected);
    QCOMPARE(placement.minimumSize, minimum);
    if (!screens.isEmpty()) {
        // Saved geometry is checked bare, to match the rule above. An empty saved never equals a
        // rectangle, so fitted windows are checked with their frame.
        const QMargins around = placement.geometry == saved ? QMargins() : frame;
        bool onAScreen = false;
        for (const QRect &screen : screens)
            onAScreen = onAScreen || screen.contains(placement.geometry.marginsAdded(around));
        // One screen must hold the whole rectangle; straddling two fails. As the geometry already
        // equals the expected one, this also catches a row whose expected value is off screen.
        QVERIFY2(onAScreen, "the window with its frame is not inside any screen's free area");
    }
}

void tst_WindowPlacement::savedGeometryText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Rect>("geometry");

    // A round trip through toText, with a negative x as on a screen left of the main one.
    QTest::newRow("written") << WindowPlacement::toText(QRect(-20, 35, 400, 700)) << Rect(QRect(-20, 35, 400, 700));
    // Pins the field order as x, y, width, height, and allows blanks around each number.
    QTest::newRow("spaces") << QByteArray(" 1, 2 ,3,4 ") << Rect(QRect(1, 2, 3, 4));
    QTest::newRow("three numbers") << QByteArray("1,2,3") << Rect{};
    QTest::newRow("five numbers") << QByteArray("1,2,3,4,5") << Rect{};
    // One bad field rejects the whole text; no partial rectangle comes back.
    QTest::newRow("not a number") << QByteArray("1,2,x,4") << Rect{};
    QTest::newRow("no width") << QByteArray("1,2,0,4") << Rect{};
    QTest::newRow("empty") << QByteArray() << Rect{};
}

void tst_WindowPlacement::savedGeometryText()
{
    QFETCH(QByteArray, text);
    QFETCH(Rect, geometry);
    // Comparing the optionals checks both whether the text was accepted and which rectangle it
    // gave.
    QCOMPARE(WindowPlacement::fromText(text), geometry);
}

// No application object is created, which suffices because the screens are passed in as plain
// rectangles.
QTEST_APPLESS_MAIN(tst_WindowPlacement)
#include "tst_WindowPlacement.moc"
