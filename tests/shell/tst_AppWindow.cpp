// End to end through the real window: the app assembled over the simulated
// controllers, memory stores and a virtual clock, driven by mouse and keys.

#include "AppRig.h"
#include "StrictWarnings.h"
#include "VisibleItem.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "model/DeviceStore.h"
#include "platform/InstanceGuard.h"
#include "platform/QuitSignals.h"
#include "shell/QmlPlugins.h"
#include "shell/ZarvekAirRideApp.h"
#include "ui/menu/MenuSection.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Qt Test uses one object of this class for all tests, so state has to be dropped between them:
// cleanup() destroys the app and the rig that launch() made. Each test calls launch() itself,
// because it picks the remembered PIN and the simulator flag. Two kinds of time are at work:
// advance() moves the rig's virtual clock for the radio and login, while the QTRY_ macros wait in
// real time for the window.
class tst_AppWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so the strictness
    // is in force before launch() builds the app.
    void init() { failOnAnyWarning(); }
    void cleanup();

    void launchShowsTheMainScreenAndRoutes();
    void savedControllerWithoutPinLogsInThroughThePinSheet();
    void holdingFrontUpForOneSecond();
    void quittingWhileHeldReleases();
    void quitRequestClosesTheWindowAndReleases();
    void pairingASecondControllerFromTheMenu();
    void everyMenuSectionOpensInTheWindow();
    void escapeLeavesTheMenu();
    void pressureCardOpensTheLog_data();
    void pressureCardOpensTheLog();
    void sheetInAWideWindowIsCentred();
    void simulatorMarkerFollowsTheRadio_data();
    void simulatorMarkerFollowsTheRadio();
    void footerShowsTheProjectVersion();
    void laterLaunchBringsTheWindowBack_data();
    void laterLaunchBringsTheWindowBack();

private:
    // An empty rememberedPin saves the controller without a PIN, so the app has to ask for one.
    // False means that the window was not shown or not exposed in time.
    bool launch(const std::optional<QString> &rememberedPin, bool simulated = false);
    // Null when no visible item has the name. Tests use this both ways: tap() fails on null, and
    // !item(...) checks that something is not shown.
    QQuickItem *item(const QString &name) const;
    QQuickItem *screen() const;
    QString screenName() const { return screen() ? screen()->objectName() : QString(); }
    // Gives -1 while no screen is loaded. A screen without the property yields 0, the same number
    // as the first menu section, so 0 says something only together with screenName().
    int screenSection() const { return screen() ? screen()->property("currentSection").toInt() : -1; }
    bool tap(QQuickItem *target);
    QPoint centreOf(QQuickItem *target) const;
    void advance(qint64 ms) { m_rig->advance(ms); }
    // Dereferences m_app, so it may be used only between launch() and m_app.reset(). After a
    // reset, tests read the rig instead.
    MainViewModel &viewModel() const { return *m_app->viewModel(); }
    int countWritten(const QString &command) const;

    // The order of these members matters: they are destroyed in reverse, so the app goes before
    // the rig, the quit signals and the instance guard it was given.
    std::unique_ptr<AppRig> m_rig;
    // This object and the guard below are owned by the test, which emits their signals itself to
    // play a termination signal or a later launch.
    QuitSignals m_quitSignals;
    InstanceGuard m_instanceGuard;
    std::unique_ptr<ZarvekAirRideApp> m_app;
};

namespace {

// Time for the controller to be found, connected and subscribed after start-up.
constexpr qint64 kConnectTime = 1500;

} // namespace

// Qt Test runs this after a failed test too. Resetting an empty pointer does nothing, so tests
// that already destroyed the app need no special case.
void tst_AppWindow::cleanup()
{
    // The app goes first, since it works on the clock, radio and stores that the rig lends it.
    m_app.reset();
    m_rig.reset();
}

// Call it once per test. A second call would replace the rig while the earlier app still uses it,
// because m_rig is assigned before m_app.
bool tst_AppWindow::launch(const std::optional<QString> &rememberedPin, bool simulated)
{
    m_rig = std::make_unique<AppRig>(false);
    // Seeded before the app is built, so the saved controller is already there when the app starts
    // up.
    m_rig->seedSavedDevice(0, rememberedPin);
    m_app = std::make_unique<ZarvekAirRideApp>(
        AppParts{m_rig->clock(), m_rig->central(), m_rig->keyValues(), m_rig->credentials(), m_rig->documents(),
                 m_rig->images(), m_rig->photoPicker(), &m_quitSignals, simulated, &m_instanceGuard});
    // Synthetic clicks need a window that is really on screen, so success also waits for the
    // exposure; if show() fails, that wait is skipped.
    return m_app->show() && QTest::qWaitForWindowExposed(m_app->window());
}

QQuickItem *tst_AppWindow::item(const QString &name) const
{
    // From the window's root, so popups in the overlay are found too.
    QQuickItem *root = m_app->window()->contentItem()->parentItem();
    // The content item may have no parent; the search then starts at the content item itself.
    return findVisible(root ? root : m_app->window()->contentItem(), name);
}

QQuickItem *tst_AppWindow::screen() const
{
    // The current screen is whatever the route loader holds at the moment. Look it up again after
    // each change of route, since the pointer belongs to the screen that was loaded then.
    QObject *loader = m_app->window()->findChild<QObject *>(QStringLiteral("routeLoader"));
    return loader ? qvariant_cast<QQuickItem *>(loader->property("item")) : nullptr;
}

QPoint tst_AppWindow::centreOf(QQuickItem *target) const
{
    // Scene coordinates are what QTest's mouse functions expect for a window. An item of 60 by 20
    // whose corner lies at (100, 40) in the scene gives (130, 50).
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
}

bool tst_AppWindow::tap(QQuickItem *target)
{
    // A missing item makes the surrounding QVERIFY fail at the calling line instead of crashing
    // here.
    if (!target)
        return false;
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, centreOf(target));
    return true;
}

// Counts whole commands sent to controller 0, the saved one. Trimming drops a line ending, and the
// comparison is exact, so "R1:ON" does not match a longer command that contains it.
int tst_AppWindow::countWritten(const QString &command) const
{
    int n = 0;
    for (const QString &written : m_rig->writtenCommands(0)) {
        if (written.trimmed() == command)
            ++n;
    }
    return n;
}

void tst_AppWindow::launchShowsTheMainScreenAndRoutes()
{
    QVERIFY(launch(QStringLiteral("4962")));
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));

    // Menu and "AUTO" work without a login.
    QVERIFY(tap(item(QStringLiteral("menuButton"))));
    QCOMPARE(screenName(), QStringLiteral("deviceMenu"));
    // The menu button opens section 0, while "AUTO" goes straight to section 4, which is
    // AutoHoldSectionView in the list of everyMenuSectionOpensInTheWindow().
    QCOMPARE(screenSection(), 0);

    QVERIFY(tap(item(QStringLiteral("menuBackButton"))));
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));

    QVERIFY(tap(item(QStringLiteral("autoButton"))));
    QCOMPARE(screenName(), QStringLiteral("deviceMenu"));
    QCOMPARE(screenSection(), 4);

    QVERIFY(tap(item(QStringLiteral("menuBackButton"))));
    QVERIFY(tap(item(QStringLiteral("menuButton"))));
    // Section 4 was open last, so 0 here shows that the menu button does not return to the section
    // used before.
    QCOMPARE(screenSection(), 0);
    QVERIFY(tap(item(QStringLiteral("menuBackButton"))));

    // Leaving the main screen drops its local state: an unfinished car-name
    // edit is closed when it is shown again.
    QVERIFY(tap(item(QStringLiteral("carNameButton"))));
    QVERIFY(item(QStringLiteral("carNameField")));
    QVERIFY(tap(item(QStringLiteral("menuButton"))));
    QVERIFY(tap(item(QStringLiteral("menuBackButton"))));
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));
    QVERIFY(!item(QStringLiteral("carNameField")));
    QVERIFY(item(QStringLiteral("carNameText")));

    // Routing leaves the view model alone: the login goes on meanwhile.
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(viewModel().link().authenticated());
}

void tst_AppWindow::savedControllerWithoutPinLogsInThroughThePinSheet()
{
    QVERIFY(launch(std::nullopt));
    // The name "value" is too general for a search of the whole window, so it is looked up inside
    // the front card. The inner check keeps findVisible() from being called with a null card.
    QQuickItem *value = item(QStringLiteral("frontCard")) ? findVisible(item(QStringLiteral("frontCard")), "value")
                                                          : nullptr;
    QVERIFY(value);
    // Before a controller is connected the card shows a placeholder, not a zero that could pass
    // for a reading.
    QCOMPARE(value->property("text").toString(), QStringLiteral("--.-"));

    // Only the connecting time passes here. With no PIN remembered, the login stops at this point
    // and waits for the dialog.
    advance(kConnectTime);
    QVERIFY(viewModel().loginFlow()->showPinDialog());
    // Found as a QObject because a Qt Quick popup is not an item itself; item() finds only what
    // lies inside it, such as the field.
    QObject *sheet = m_app->window()->findChild<QObject *>(QStringLiteral("pinSheet"));
    QVERIFY(sheet);
    // A popup's "opened" turns true only when its enter transition has ended, so this waits in
    // real time while the virtual clock stands still.
    QTRY_VERIFY(sheet->property("opened").toBool());

    QQuickItem *field = item(QStringLiteral("pinField"));
    QVERIFY(tap(field));
    // Key events go to the item with focus, so digits typed earlier could be lost.
    QTRY_VERIFY(field->hasActiveFocus());
    for (char digit : QByteArrayLiteral("4962"))
        QTest::keyClick(m_app->window(), digit);
    QCOMPARE(field->property("text").toString(), QStringLiteral("4962"));
    QVERIFY(tap(item(QStringLiteral("pinLoginButton"))));

    advance(AppRig::kLoginTime);
    QCOMPARE(countWritten(QStringLiteral("AUTH:4962")), 1);
    QVERIFY(viewModel().link().authenticated());
    // The view model's flag drops at once, but the sheet stays visible until its closing
    // transition ends. That is why the next check has to retry.
    QVERIFY(!viewModel().loginFlow()->showPinDialog());
    QTRY_VERIFY(!sheet->property("visible").toBool());

    // Live pressures reach the card, as the controller measures them.
    const float front = viewModel().link().pressures.value(0);
    // A missing pressure would read as 0 through value(0), so the lower bound shows that a real
    // measurement arrived. The card rounds to one decimal: 3.27 would show as "3.3".
    QVERIFY(front > 1.0f);
    QCOMPARE(value->property("text").toString(), QString::asprintf("%.1f", front));
}

void tst_AppWindow::holdingFrontUpForOneSecond()
{
    QVERIFY(launch(QStringLiteral("4962")));
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(viewModel().link().authenticated());
    QQuickItem *arrow = item(QStringLiteral("frontUpButton"));
    QVERIFY(arrow);
    // Drops what the connection and login wrote, so the counts below cover this press alone.
    m_rig->clearWrittenCommands(0);

    const float startFront = viewModel().carState().frontHeight;
    const float startRear = viewModel().carState().rearHeight;
    QTest::mousePress(m_app->window(), Qt::LeftButton, {}, centreOf(arrow));
    // Checked without moving the clock: the command must go out on the press itself, not after a
    // delay.
    QCOMPARE(countWritten(QStringLiteral("R1:ON")), 1);

    // While the controller reports R1 on, the front only rises.
    float lastFront = startFront;
    // Twenty steps of 50 ms make up the second. At least 15 of them, or 750 ms, must have R1
    // reported on, which leaves 250 ms for the command to reach the controller and the report to
    // come back.
    int stepsWithR1 = 0;
    for (int step = 0; step < 20; ++step) {
        advance(50);
        const float front = viewModel().carState().frontHeight;
        // Steps before the first report are not compared, but lastFront still follows them, so the
        // first comparison starts from the height just before it.
        if (viewModel().link().relayStates.value(0)) {
            ++stepsWithR1;
            QVERIFY2(front >= lastFront, qPrintable(QStringLiteral("%1 < %2").arg(front).arg(lastFront)));
        }
        lastFront = front;
    }
    QVERIFY(stepsWithR1 >= 15);
    QVERIFY(viewModel().carState().frontHeight > startFront);
    // R1 moves the front only, so the rear height must stay where it was.
    QCOMPARE(viewModel().carState().rearHeight, startRear);

    QTest::mouseRelease(m_app->window(), Qt::LeftButton, {}, centreOf(arrow));
    advance(500);
    // Still one: holding the button does not repeat the command. The 500 ms above also give the
    // controller time to report the relay off.
    QCOMPARE(countWritten(QStringLiteral("R1:ON")), 1);
    QCOMPARE(countWritten(QStringLiteral("R1:OFF")), 1);
    QVERIFY(!viewModel().link().relayStates.value(0));
}

// The window goes before the view model, so a control held at quit still
// reaches the link with its release.
void tst_AppWindow::quittingWhileHeldReleases()
{
    QVERIFY(launch(QStringLiteral("4962")));
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(viewModel().link().authenticated());
    QQuickItem *arrow = item(QStringLiteral("frontUpButton"));
    QVERIFY(arrow);
    m_rig->clearWrittenCommands(0);

    QTest::mousePress(m_app->window(), Qt::LeftButton, {}, centreOf(arrow));
    advance(200);
    QCOMPARE(countWritten(QStringLiteral("R1:ON")), 1);
    // The button is still pressed here, since no mouse release is sent. Destroying the app has to
    // send the release by itself.
    m_app.reset();
    // The rig outlives the app, so its clock can still carry the last command to the controller.
    advance(100);
    QCOMPARE(countWritten(QStringLiteral("R1:OFF")), 1);
}

// What a termination signal does (the bridge itself is tested with a child
// process): the window closes, and the held control's release goes out once.
void tst_AppWindow::quitRequestClosesTheWindowAndReleases()
{
    QVERIFY(launch(QStringLiteral("4962")));
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(viewModel().link().authenticated());
    QQuickItem *arrow = item(QStringLiteral("frontUpButton"));
    QVERIFY(arrow);
    m_rig->clearWrittenCommands(0);
    QTest::mousePress(m_app->window(), Qt::LeftButton, {}, centreOf(arrow));
    QCOMPARE(countWritten(QStringLiteral("R1:ON")), 1);

    // Emitted directly in place of a real signal. The window must be hidden by the time emit
    // returns, as nothing here waits for it.
    emit m_quitSignals.quitRequested();
    QVERIFY(!m_app->window()->isVisible());
    // Closing the window and destroying the app are both occasions to release the held control;
    // the count below allows one R1:OFF for the two together.
    m_app.reset();
    advance(100);
    QCOMPARE(countWritten(QStringLiteral("R1:OFF")), 1);
    // Reads the relay in the simulated controller itself, so the command was not just written but
    // carried out.
    QVERIFY(!m_rig->controller(0).relays()[0]);
}

void tst_AppWindow::pairingASecondControllerFromTheMenu()
{
    QVERIFY(launch(QStringLiteral("4962")));
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(viewModel().link().authenticated());

    QVERIFY(tap(item(QStringLiteral("menuButton"))));
    QVERIFY(tap(item(QStringLiteral("menuScanButton"))));
    QCOMPARE(screenSection(), 1);
    // Virtual time for the scan to find the second controller; its card is named after its id.
    advance(3000);
    const QString secondId = m_rig->controllerId(1);
    QQuickItem *card = item(QStringLiteral("scanResultCard_") + secondId);
    QVERIFY(card);
    // The clock moved past the scan: place the new cards before tapping one.
    card->parentItem()->ensurePolished();
    QVERIFY(tap(findVisible(card, QStringLiteral("scanPairButton"))));

    QObject *sheet = m_app->window()->findChild<QObject *>(QStringLiteral("connectScannedPinSheet"));
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QQuickItem *field = item(QStringLiteral("connectScannedPinField"));
    QVERIFY(tap(field));
    QTRY_VERIFY(field->hasActiveFocus());
    // The second controller has a PIN of its own, taken from the rig, so logging in with the first
    // one's PIN would not do.
    for (const QChar digit : m_rig->controllerPin(1))
        QTest::keyClick(m_app->window(), digit.toLatin1());
    QVERIFY(tap(item(QStringLiteral("connectScannedConnectButton"))));
    QTRY_VERIFY(!sheet->property("visible").toBool());

    // The new controller goes through the same connection and login as one found at start-up, so
    // the same time is allowed.
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(viewModel().link().authenticated());
    QCOMPARE(viewModel().activeDeviceId(), secondId);
    // Pairing makes the new controller active but keeps the first one saved.
    QCOMPARE(viewModel().deviceStore()->savedDevices().size(), 2);
}

void tst_AppWindow::everyMenuSectionOpensInTheWindow()
{
    QVERIFY(launch(QStringLiteral("4962")));
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(tap(item(QStringLiteral("autoButton"))));
    // The index in this list is the section number, so a new section has to be entered at its own
    // place.
    const QStringList views{"SavedDevicesSectionView", "ScanSectionView",
                            "AppearanceSectionView",   "PressureSensorSectionView",
                            "AutoHoldSectionView",     "LogSectionView",
                            "InfoSectionView"};
    for (int section = 0; section < views.size(); ++section) {
        // setProperty() returns false when the screen declares no such property, so a renamed one
        // fails here instead of leaving the old section open.
        QVERIFY(screen()->setProperty("currentSection", section));
        QObject *content = screen()->findChild<QObject *>(QStringLiteral("menuSection"));
        QVERIFY(content);
        QVERIFY(content->property("source").toString().endsWith(views[section] + ".qml"));
        // The source is set even when a section fails to load; only a non-null item shows that it
        // was created.
        QVERIFY(qvariant_cast<QObject *>(content->property("item")));
        // Gives the timers of each section time to run, so that a warning from them is caught as
        // well.
        advance(500);
    }
    QVERIFY(tap(item(QStringLiteral("menuBackButton"))));
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));
}

// Escape goes back to the main screen, also after a section was clicked into.
void tst_AppWindow::pressureCardOpensTheLog_data()
{
    QTest::addColumn<QString>("card");
    QTest::newRow("front") << QStringLiteral("frontCard");
    QTest::newRow("common") << QStringLiteral("commonCard");
    QTest::newRow("rear") << QStringLiteral("rearCard");
}

void tst_AppWindow::pressureCardOpensTheLog()
{
    QFETCH(QString, card);
    QVERIFY(launch(QStringLiteral("4962")));
    advance(kConnectTime + AppRig::kLoginTime);
    QVERIFY(tap(item(card)));
    QCOMPARE(screenName(), QStringLiteral("deviceMenu"));
    // All three cards lead to the same section; only the card that is tapped differs between the
    // rows.
    QCOMPARE(screenSection(), int(MenuSection::log));
    QVERIFY(item(QStringLiteral("logChart")));
    QVERIFY(tap(item(QStringLiteral("menuBackButton"))));
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));
    // No leak was found, so no warning line.
    QVERIFY(!item(QStringLiteral("leakWarningLine")));
}

void tst_AppWindow::escapeLeavesTheMenu()
{
    QVERIFY(launch(QStringLiteral("4962")));
    // Keys reach the active window only.
    m_app->window()->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
    QVERIFY(tap(item(QStringLiteral("autoButton"))));
    QCOMPARE(screenName(), QStringLiteral("deviceMenu"));
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));

    QVERIFY(tap(item(QStringLiteral("menuButton"))));
    // Clicking a tab puts the mouse and perhaps the focus inside the menu; Escape must work from
    // there too.
    QVERIFY(tap(item(QStringLiteral("menuTab2"))));
    QCOMPARE(screenSection(), 2);
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));
    // On the main screen Escape changes nothing.
    QTest::keyClick(m_app->window(), Qt::Key_Escape);
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));
}

// On a desktop-wide window the sheet keeps a phone sheet's proportions.
void tst_AppWindow::sheetInAWideWindowIsCentred()
{
    QVERIFY(launch(std::nullopt));
    // Resized before the controller asks for its PIN, so the sheet opens in the wide window.
    m_app->window()->resize(1280, 1000);
    advance(kConnectTime);
    QVERIFY(viewModel().loginFlow()->showPinDialog());
    QQuickItem *field = nullptr;
    // The field appears only once the sheet is up, so the lookup itself is retried. The extra
    // parentheses mark the assignment as intended.
    QTRY_VERIFY((field = item(QStringLiteral("pinField"))));
    QObject *sheet = m_app->window()->findChild<QObject *>(QStringLiteral("pinSheet"));
    QTRY_VERIFY(sheet->property("opened").toBool());
    QQuickItem *body = item(QStringLiteral("sheetBody"));
    QVERIFY(body);
    const qreal width = body->width();
    QVERIFY2(width <= 600, qPrintable(QString::number(width)));
    // Centred sideways and resting on the bottom edge. A body 600 wide and 400 high would have its
    // corner at (340, 600).
    QCOMPARE(body->mapToScene(QPointF()), QPointF((1280 - width) / 2, 1000 - body->height()));
    const qreal fieldX = field->mapToScene(QPointF()).x();
    // The field must lie strictly within the sheet: between 340 and 940 for a body 600 wide.
    QVERIFY(fieldX > (1280 - width) / 2);
    QVERIFY(fieldX + field->width() < (1280 + width) / 2);
}

void tst_AppWindow::simulatorMarkerFollowsTheRadio_data()
{
    QTest::addColumn<bool>("simulated");
    QTest::newRow("simulated controllers") << true;
    QTest::newRow("real radio") << false;
}

// The shell says which radio it assembled; the main screen shows it again
// after a visit to the menu.
void tst_AppWindow::simulatorMarkerFollowsTheRadio()
{
    // Only the flag handed to the app differs between the rows; the controllers behind it are the
    // rig's in both.
    QFETCH(bool, simulated);
    QVERIFY(launch(QStringLiteral("4962"), simulated));
    QCOMPARE(item(QStringLiteral("simulatorMarker")) != nullptr, simulated);
    QVERIFY(tap(item(QStringLiteral("menuButton"))));
    QVERIFY(tap(item(QStringLiteral("menuBackButton"))));
    QCOMPARE(screenName(), QStringLiteral("mainScreen"));
    // The main screen was loaded anew, so the marker must come from state that outlasts the
    // screen.
    QCOMPARE(item(QStringLiteral("simulatorMarker")) != nullptr, simulated);
}

void tst_AppWindow::footerShowsTheProjectVersion()
{
    QVERIFY(launch(QStringLiteral("4962")));
    QQuickItem *footer = item(QStringLiteral("infoBar"));
    QVERIFY(footer);
    // The version macro is a string literal that the compiler joins to the text, so the footer is
    // compared with the version this test was built with.
    QCOMPARE(footer->property("text").toString(),
             QStringLiteral("ZARVEK AIR RIDE • Design: Zarvek Studio • v" AIRRIDE_PROJECT_VERSION));
}

void tst_AppWindow::laterLaunchBringsTheWindowBack_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::newRow("hidden") << false;
    QTest::newRow("minimised") << true;
}

void tst_AppWindow::laterLaunchBringsTheWindowBack()
{
    QFETCH(bool, minimised);
    QVERIFY(launch(QStringLiteral("4962")));
    QQuickWindow *window = m_app->window();
    if (minimised)
        window->showMinimized();
    else
        window->hide();
    // The window system may take a moment to hide or minimise the window, so the starting state is
    // awaited before the activation.
    QTRY_VERIFY(minimised ? bool(window->windowStates() & Qt::WindowMinimized) : !window->isVisible());

    emit m_instanceGuard.activationRequested(QByteArray());
    QVERIFY(window->isVisible());
    // A minimised window still counts as visible in Qt, so the state has to be checked apart from
    // isVisible().
    QVERIFY(!(window->windowStates() & Qt::WindowMinimized));
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

QTEST_MAIN(tst_AppWindow)
#include "tst_AppWindow.moc"
