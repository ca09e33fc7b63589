/*
 * Drives the main screen in a window and checks both what it shows and what it sends to the
 * controller. Each test builds its own AppRig and a MainScreenView over it, then moves the rig's
 * time by hand with advance() or settle(), while QTRY_ checks wait in real time for animations.
 * Tests that need a login go through loginFirstController(), and those that compare relay commands
 * clear the written list first, so that relayCommands() holds just what the press caused. The car
 * name tests compare the edit field, the name on the screen and the device store, mostly typing
 * through editCarName().
 */
#include "AppRig.h"
#include "MainScreenView.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"
#include "platform/VirtualClock.h"
#include "shell/QmlPlugins.h"
#include "ui/main/PressHoldTracker.h"
#include "ui/scene/SteppedClock.h"
#include "ui/theme/AppTheme.h"

#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// The real main screen over the view model and the simulated controllers.
class tst_MainScreen : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() before each test function and again before each data row, so whatever
    // failOnAnyWarning() sets up is in place before a screen is built.
    void init() { failOnAnyWarning(); }

    // No device is seeded and no login is made, so the screen has no readings to show and has to
    // fall back to its placeholders and greyed controls.
    void notAuthenticated()
    {
        AppRig rig;
        MainScreenView view(rig);
        rig.advance(100);

        // childProperty() takes the outer item first and then the child's name, as the three cards
        // share the child name "value". A card without a reading must show dashes, not a number
        // such as 0.0 that could pass for a pressure.
        for (const char *card : {"frontCard", "commonCard", "rearCard"})
            QCOMPARE(view.childProperty(card, "value", "text").toString(), QStringLiteral("--.-"));
        for (const char *lamp : {"relay1", "relay2", "relay3", "relay4"})
            QCOMPARE(view.childProperty(lamp, "lamp", "color").value<QColor>(), QColor(AppTheme::kTextDisabled));
        // The dimmed counterpart of the 1.0 that holdingTheFrontUpArrow() expects once the link is
        // logged in.
        QCOMPARE(view.item("controlPanel")->opacity(), 0.42);
        for (const char *arrow : {"frontUpButton", "frontDownButton", "rearUpButton", "rearDownButton"})
            QCOMPARE(view.item(arrow)->property("color").value<QColor>(), QColor(AppTheme::kTextDisabled));
        QCOMPARE(view.childProperty("statusBadge", "badgeText", "text").toString(), QStringLiteral("OFFLINE"));
        QVERIFY(!view.item("holdLine")->isVisible());
        QCOMPARE(view.item("carNameText")->property("text").toString(), QStringLiteral("AIR RIDE"));
        QVERIFY(view.item("logoText")->isVisible());
        QVERIFY(view.item("fallbackCar")->isVisible());
        QVERIFY(!view.item("backdrop")->property("shown").toBool());
        view.saveScreenshot(QStringLiteral("main-disconnected.png"));

        // The drive controls cannot be pressed.
        view.press(QStringLiteral("frontUpButton"));
        // The press state is read from a separate item named after the button with "Touch" added.
        // Its staying false shows that the press was refused, not just drawn without effect.
        QVERIFY(!view.item(QStringLiteral("frontUpButtonTouch"))->property("isPressed").toBool());
        view.release(QStringLiteral("frontUpButton"));

        // The navigation buttons and the car name still work.
        QSignalSpy toAuto(view.screen(), SIGNAL(navigateToAuto()));
        // The spies look the signals up by name at run time, so renaming one in the screen fails
        // here and not when compiling.
        QSignalSpy toMenu(view.screen(), SIGNAL(navigateToMenu()));
        view.tap(QStringLiteral("autoButton"));
        QCOMPARE(toAuto.count(), 1);
        view.tap(QStringLiteral("menuButton"));
        QCOMPARE(toMenu.count(), 1);
        // Counted again after the menu tap: the menu button must not send the other signal as
        // well.
        QCOMPARE(toAuto.count(), 1);
        view.tap(QStringLiteral("carNameButton"));
        QVERIFY(view.isShown("carNameField"));
    }

    void flexibleSpacesShareTheLeftoverEqually()
    {
        AppRig rig;
        MainScreenView view(rig);
        rig.advance(100);

        const qreal above = view.item("stageSpacer")->height();
        const qreal middle = view.item("controlsSpacer")->height();
        const qreal below = view.item("carNameSpacer")->height();
        // The window is taller than the content, so there is something to share.
        QVERIFY(above > 8);
        // A difference of one pixel is allowed for rounding between neighbours. With 42 / 41 / 40
        // the test passes although the outer two differ by 2, as each is compared with the middle
        // one.
        QVERIFY2(qAbs(above - middle) <= 1 && qAbs(middle - below) <= 1,
                 qPrintable(QStringLiteral("%1 / %2 / %3").arg(above).arg(middle).arg(below)));
    }

    // Follows one press the whole way: button, command, relay state, lamp and height, and back to
    // the off command. The other axle must stay out of it.
    void holdingTheFrontUpArrow()
    {
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.advance(200);
        QCOMPARE(view.childProperty("statusBadge", "badgeText", "text").toString(), QStringLiteral("01"));
        QCOMPARE(view.item("controlPanel")->opacity(), 1.0);
        QVERIFY(view.childProperty("frontCard", "value", "text").toString() != QStringLiteral("--.-"));
        // The login has written commands of its own. Without clearing them the exact list
        // comparisons below could meet entries the press did not cause.
        rig.clearWrittenCommands(0);

        const float startFront = rig.viewModel().carState().frontHeight;
        view.press(QStringLiteral("frontUpButton"));
        rig.advance(1000);
        // One entry after a full second of holding: the command is sent at the press and not
        // repeated while the button is down.
        QCOMPARE(relayCommands(rig), QStringList{QStringLiteral("R1:ON")});
        QVERIFY(rig.viewModel().link().relayStates.value(0));
        // The lamp changes at the animations' next tick.
        QTRY_COMPARE(view.childProperty("relay1", "lamp", "color").value<QColor>(), QColor(AppTheme::kNeonGreen));
        QVERIFY(rig.viewModel().carState().frontHeight > startFront);
        // The rear axle still has to be at its starting height, which shows that R1 moves the
        // front alone.
        QCOMPARE(rig.viewModel().carState().rearHeight, 0.5f);
        view.release(QStringLiteral("frontUpButton"));
        rig.advance(300);
        // The list was not cleared in between, so it holds the whole sequence. Comparing all of it
        // also catches a stray or doubled command.
        QCOMPARE(relayCommands(rig), (QStringList{QStringLiteral("R1:ON"), QStringLiteral("R1:OFF")}));
    }

    // A relay lamp springs on the pulses' steps, not at the display's rate,
    // and only the lamp is drawn live meanwhile, not the strip around it.
    void relayLampSpringsOnThePulsesSteps()
    {
        // Three times run side by side here: this clock steps the lamp's spring, the rig's time
        // moves the controller, and real time passes in qWait(). Moving them separately is what
        // tells which one the lamp follows.
        VirtualClock steps;
        SteppedClock clock(steps);
        SteppedClock::setShared(&clock);
        // Locals go in reverse order, so the view and the rig are destroyed first, then this guard
        // clears the shared pointer, and the clock itself goes last. Declaring the guard before
        // the clock would leave the pointer set to a dead object.
        const auto restore = qScopeGuard([] { SteppedClock::setShared(nullptr); });
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.advance(200);
        // Lets any spring started while the screen was built come to rest, so that litAmount
        // starts from exactly 0.
        steps.advance(2000);
        QQuickItem *relay = view.item("relay1");
        auto *lamp = relay->findChild<QQuickItem *>(QStringLiteral("lamp"));
        QVERIFY(lamp);
        // Walks from the item itself up through its parent items and is true when one of them is
        // named "liveLayer". That is how the test tells the lamp from the relay strip around it.
        const auto live = [](QQuickItem *item) {
            for (QQuickItem *at = item; at; at = at->parentItem()) {
                if (at->objectName() == QLatin1String("liveLayer"))
                    return true;
            }
            return false;
        };
        QCOMPARE(relay->property("litAmount").toReal(), 0.0);

        view.press(QStringLiteral("frontUpButton"));
        rig.advance(1000);
        QVERIFY(rig.viewModel().link().relayStates.value(0));
        // The switch lands at the next step, the spring moves from the one after.
        steps.advance(2 * SteppedClock::kStepMs);
        const qreal lit = relay->property("litAmount").toReal();
        // Strictly between the ends: the spring has begun to move but has not arrived. A value of
        // 0 would mean it never started, 1 that it jumped.
        QVERIFY2(lit > 0 && lit < 1, qPrintable(QString::number(lit)));
        QVERIFY(live(lamp));
        QVERIFY(!live(relay));
        // The animation clock runs on real time: only a real wait can show
        // that it no longer moves the lamp.
        QTest::qWait(200);
        QCOMPARE(relay->property("litAmount").toReal(), lit);
        // Now the spring's own clock moves, and the lamp reaches its end value without any further
        // real wait.
        steps.advance(2000);
        QCOMPARE(relay->property("litAmount").toReal(), 1.0);
        view.release(QStringLiteral("frontUpButton"));
        rig.advance(300);
    }

    // While the readings change the values are drawn live, above the still
    // image; once they rest they go back into it.
    void readingsDrawnLiveWhileTheyChange()
    {
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.advance(200);
        QList<QQuickItem *> readings;
        // The reading is found by the card's name with "Reading" added, such as
        // "frontCardReading". The pointers are taken once, before any of the items is moved to
        // another parent.
        for (const char *card : {"frontCard", "commonCard", "rearCard"})
            readings << view.item(card)->findChild<QQuickItem *>(QLatin1String(card) + QStringLiteral("Reading"));
        // lifted() dereferences every entry, so a name that was not found has to stop the test
        // here.
        QVERIFY(!readings.contains(nullptr));
        // Counts the readings whose parent item carries their own name with "Live" added:
        // "frontCardReading" counts while it sits in "frontCardReadingLive". Moving into and out
        // of the still image thus shows as a change of parent.
        const auto lifted = [&] {
            return std::count_if(readings.cbegin(), readings.cend(), [](QQuickItem *r) {
                return r->parentItem()->objectName() == r->objectName() + QStringLiteral("Live");
            });
        };
        QTRY_COMPARE(lifted(), 0);

        view.press(QStringLiteral("frontUpButton"));
        rig.advance(1000);
        // Though just the front axle is driven, the expected count is 3: the common and rear
        // readings are lifted with it.
        QTRY_COMPARE(lifted(), 3);
        view.release(QStringLiteral("frontUpButton"));
        rig.advance(300);
        QTRY_COMPARE(lifted(), 0);
        // After going back into the still image the card must still show a number, not the
        // placeholder.
        QVERIFY(view.childProperty("frontCard", "value", "text").toString() != QStringLiteral("--.-"));
    }

    // Each control on the screen is wired to its own relays.
    void eachControlSwitchesItsRelays_data()
    {
        // The rows are streamed as plain literals. QTest turns a const char * into a QString,
        // which is the type the columns have to declare for QFETCH to accept them.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("relay");
        QTest::newRow("front up") << "frontUpButton"
                                  << "R1";
        QTest::newRow("front down") << "frontDownButton"
                                    << "R2";
        QTest::newRow("rear up") << "rearUpButton"
                                 << "R3";
        QTest::newRow("rear down") << "rearDownButton"
                                   << "R4";
        // The combined buttons have relay names of their own: R13 joins the digits of the two up
        // rows, R1 and R3, and R24 those of the two down rows, R2 and R4.
        QTest::newRow("both up") << "allUpButton"
                                 << "R13";
        QTest::newRow("both down") << "allDownButton"
                                   << "R24";
    }
    void eachControlSwitchesItsRelays()
    {
        QFETCH(QString, control);
        QFETCH(QString, relay);
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.clearWrittenCommands(0);
        view.press(control);
        rig.advance(200);
        view.release(control);
        rig.advance(200);
        // The row "front up" has to give exactly R1:ON and R1:OFF. A control wired to a wrong or a
        // second relay changes the list.
        QCOMPARE(relayCommands(rig), (QStringList{relay + QStringLiteral(":ON"), relay + QStringLiteral(":OFF")}));
    }

    // The command is written before the button hears of the press (or the
    // release), so no binding or animation of the pressed look delays it.
    void commandIsWrittenBeforeThePressedLook_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("relay");
        QTest::newRow("arrow") << "frontUpButton"
                               << "R1";
        QTest::newRow("both axles") << "allDownButton"
                                    << "R24";
    }
    void commandIsWrittenBeforeThePressedLook()
    {
        QFETCH(QString, control);
        QFETCH(QString, relay);
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.clearWrittenCommands(0);
        // The tracker itself is needed here, not the drawn button, because its isPressedChanged is
        // the first the button hears of a press. The typed findChild() gives null if the item has
        // another class.
        auto *touch = view.screen()->findChild<PressHoldTracker *>(control + QStringLiteral("Touch"));
        QVERIFY(touch);
        QList<QStringList> writtenWhenTold;
        // Each time the state changes, the commands written up to that moment are copied. The
        // order of command and signal can be read off these copies later.
        QObject::connect(touch, &PressHoldTracker::isPressedChanged, touch,
                         [&] { writtenWhenTold.append(relayCommands(rig)); });

        // No time is advanced between press and release, so a command that was queued for later
        // would be missing from the copies.
        view.press(control);
        view.release(control);
        const QStringList on{relay + QStringLiteral(":ON")};
        // For the arrow the first copy is R1:ON and the second R1:ON, R1:OFF. If the signal came
        // first, the copies would lag behind by one command.
        QCOMPARE(writtenWhenTold, (QList<QStringList>{on, on + QStringList{relay + QStringLiteral(":OFF")}}));
    }

    // Both axles are switched by one combined command, not by R1 and R3 one after the other. The
    // down button is pressed straight after the up button is let go, with no time between, and
    // R13:OFF must still come before R24:ON.
    void bothAxleButtonsSendOneCommand()
    {
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.clearWrittenCommands(0);
        view.press(QStringLiteral("allUpButton"));
        rig.advance(200);
        view.release(QStringLiteral("allUpButton"));
        view.press(QStringLiteral("allDownButton"));
        rig.advance(200);
        view.release(QStringLiteral("allDownButton"));
        rig.advance(200);
        QCOMPARE(relayCommands(rig), (QStringList{QStringLiteral("R13:ON"), QStringLiteral("R13:OFF"),
                                                  QStringLiteral("R24:ON"), QStringLiteral("R24:OFF")}));
    }

    void linkDropsWhileHeld()
    {
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.clearWrittenCommands(0);
        view.press(QStringLiteral("rearDownButton"));
        rig.advance(100);
        // Makes sure that the hold had really begun; otherwise the check after the disconnect
        // would pass without proving anything.
        QVERIFY(view.item(QStringLiteral("rearDownButtonTouch"))->property("isPressed").toBool());
        // The finger stays down while the link goes. The press has to end by itself, and the later
        // lift must not bring a second end.
        rig.viewModel().bleManager()->disconnect();
        rig.advance(100);
        QVERIFY(!view.item(QStringLiteral("rearDownButtonTouch"))->property("isPressed").toBool());
        view.release(QStringLiteral("rearDownButton"));
        rig.advance(100);
        // The release came while the link was no longer logged in: dropped.
        QCOMPARE(relayCommands(rig), QStringList{QStringLiteral("R4:ON")});
    }

    void leavingTheScreenWhileHeld_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("relay");
        QTest::newRow("arrow") << "frontUpButton"
                               << "R1";
        QTest::newRow("both axles") << "allDownButton"
                                    << "R24";
    }
    void leavingTheScreenWhileHeld()
    {
        // A second finger on the menu button while an axle is driven.
        QFETCH(QString, control);
        QFETCH(QString, relay);
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        rig.clearWrittenCommands(0);
        view.press(control);
        rig.advance(100);
        // The screen goes while the button is still down, so no release event has reached the
        // control. The off command must come from the screen's leaving alone, or the relay would
        // stay on.
        view.leaveScreen();
        rig.advance(200);
        QCOMPARE(relayCommands(rig), (QStringList{relay + QStringLiteral(":ON"), relay + QStringLiteral(":OFF")}));
        // The finger lifts after the screen is gone. The count has to stay at 2, one on and one
        // off.
        QTest::mouseRelease(&view.window(), Qt::LeftButton, {}, QPoint(100, 100));
        rig.advance(200);
        QCOMPARE(relayCommands(rig).size(), 2);
    }

    void holdLine_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("frontTarget");
        QTest::addColumn<QString>("rearTarget");
        QTest::newRow("first preset") << 65.0f << 52.0f << "AUTOMATA NYOMÁSTARTÁS AKTÍV  •  1. ÉRTÉK"
                                      << "CÉLpsi: 65"
                                      << "CÉLpsi: 52";
        // The half shows how a target is written: 61.5 gives "61", so the fraction is cut off and
        // not rounded up to 62. The pair matches no preset, which the line shows with another
        // ending.
        QTest::newRow("no preset") << 61.5f << 40.0f << "AUTOMATA NYOMÁSTARTÁS AKTÍV  •  EGYEDI"
                                   << "CÉLpsi: 61"
                                   << "CÉLpsi: 40";
    }
    void holdLine()
    {
        QFETCH(float, front);
        QFETCH(float, rear);
        QFETCH(QString, line);
        QFETCH(QString, frontTarget);
        QFETCH(QString, rearTarget);
        AppRig rig(false);
        loginFirstController(rig);
        MainScreenView view(rig);
        // The hold is started on the link and not through a button. The time that follows lets the
        // controller's answer come back, and holdState is checked before the screen so that a
        // failure further down points to the screen.
        rig.viewModel().bleManager()->holdOn(front, rear);
        rig.advance(1500);
        QVERIFY(rig.viewModel().link().holdState.active);
        QVERIFY(view.item("holdLine")->isVisible());
        QCOMPARE(view.item("holdLine")->property("text").toString(), line);
        QCOMPARE(view.childProperty("frontCard", "target", "text").toString(), frontTarget);
        QCOMPARE(view.childProperty("rearCard", "target", "text").toString(), rearTarget);
        // The common card has no target of its own. Its text is a single blank and not an empty
        // string.
        QCOMPARE(view.childProperty("commonCard", "target", "text").toString(), QStringLiteral(" "));
        QColor green(AppTheme::kNeonGreen);
        green.setAlphaF(0.6f);
        // The border is a grouped property: it is read as an object first and its colour is then
        // taken from that object.
        QCOMPARE(view.item("frontCard")->property("border").value<QObject *>()->property("color").value<QColor>(),
                 green);
        // Pictures are taken for one row only. Comparing with a QByteArray compares the text of
        // the tag, where two char pointers would compare addresses.
        if (QTest::currentDataTag() == QByteArray("first preset")) {
            view.saveScreenshot(QStringLiteral("main-logged-in-hold.png"));
            // And the front axle driven up by hand.
            view.press(QStringLiteral("frontUpButton"));
            rig.advance(600);
            // The press look springs in on real time.
            QTRY_COMPARE(view.item("frontUpButton")->property("pressAmount").toReal(), 1.0);
            view.saveScreenshot(QStringLiteral("main-logged-in-front-up.png"));
            view.release(QStringLiteral("frontUpButton"));
            rig.advance(100);
        }
    }

    void carNameIsStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The trailing blank must survive in the store, and the capitals belong to the display
        // only: "Kombi " is stored and "KOMBI " is shown.
        QTest::newRow("mixed case with a blank") << "Kombi "
                                                 << "KOMBI ";
        // An empty name is a valid name: it is stored and shown as empty, with no default put in
        // its place.
        QTest::newRow("empty") << ""
                               << "";
    }
    void carNameIsStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        AppRig rig(false);
        // The device is seeded before start(), and the rest of the test depends on its being the
        // active one, since that is where the name is stored.
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        MainScreenView view(rig);
        QVERIFY(rig.viewModel().hasActiveDevice());

        editCarName(view, typed);
        view.tap(QStringLiteral("carNameSaveButton"));
        rig.settle();
        QVERIFY(!view.isShown("carNameField"));
        QCOMPARE(rig.viewModel().deviceStore()->savedDevices().value(0).carName, typed);
        QCOMPARE(view.item("carNameText")->property("text").toString(), shown);
    }

    // The field takes no more than the longest car name the screen is laid out for.
    void carNameFieldStopsAtTheLimit()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        MainScreenView view(rig);
        // 36 characters. The text has to be longer than kMaxCarNameLength, otherwise left() below
        // returns all of it and the limit is not tested.
        const QString typed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        // The steps of editCarName() are repeated here because that helper ends by checking that
        // the field holds the full text, which must not be so in this test.
        view.tap(QStringLiteral("carNameButton"));
        view.tap(QStringLiteral("carNameField"));
        QTRY_VERIFY(view.item("carNameField")->hasActiveFocus());
        QTest::keySequence(&view.window(), QKeySequence::SelectAll);
        QTest::keyClick(&view.window(), Qt::Key_Backspace);
        for (const QChar c : typed)
            QTest::keyClick(&view.window(), c.toLatin1());
        const QString kept = typed.left(SavedDevice::kMaxCarNameLength);
        QCOMPARE(view.item("carNameField")->property("text").toString(), kept);
        view.tap(QStringLiteral("carNameSaveButton"));
        rig.settle();
        QCOMPARE(rig.viewModel().deviceStore()->savedDevices().value(0).carName, kept);
    }

    // With no device to attach it to, the name lives on the screen only: it is shown in capitals
    // after saving while the store stays empty.
    void carNameWithoutControllerIsNotStored()
    {
        AppRig rig;
        MainScreenView view(rig);
        rig.settle();
        editCarName(view, QStringLiteral("Kombi"));
        view.tap(QStringLiteral("carNameSaveButton"));
        rig.settle();
        QVERIFY(!view.isShown("carNameField"));
        QVERIFY(rig.viewModel().deviceStore()->savedDevices().isEmpty());
        QCOMPARE(view.item("carNameText")->property("text").toString(), QStringLiteral("KOMBI"));
    }

    void carNameEscapeCancelsTheEdit_data()
    {
        QTest::addColumn<bool>("returnFirst");
        QTest::addColumn<bool>("withController");
        QTest::newRow("while typing") << false << true;
        QTest::newRow("after return ended the typing") << true << true;
        // Without a record there is nothing to read the old name back from, yet it has to return
        // as well.
        QTest::newRow("without a controller") << false << false;
    }

    // Escape drops the edit: the field closes, the name shown before comes
    // back and nothing is stored.
    void carNameEscapeCancelsTheEdit()
    {
        QFETCH(bool, returnFirst);
        QFETCH(bool, withController);
        AppRig rig(false);
        if (withController)
            rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        MainScreenView view(rig);
        // Taken as a copy before the edit, so the comparison at the end covers whole records and
        // not just the name.
        const QList<SavedDevice> before = rig.viewModel().deviceStore()->savedDevices();

        editCarName(view, QStringLiteral("Typed"));
        if (returnFirst) {
            // Return ends the typing but neither saves nor closes the field. Escape still has to
            // cancel from this state.
            QTest::keyClick(&view.window(), Qt::Key_Return);
            QVERIFY(view.isShown("carNameField"));
        }
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        rig.settle();
        QVERIFY(!view.isShown("carNameField"));
        QCOMPARE(view.item("carNameText")->property("text").toString(), QStringLiteral("AIR RIDE"));
        QCOMPARE(rig.viewModel().deviceStore()->savedDevices(), before);

        // The next edit starts from the name shown.
        view.tap(QStringLiteral("carNameButton"));
        QTRY_VERIFY(view.isShown("carNameField"));
        // The dropped text must not wait in the field for the next edit.
        QCOMPARE(view.item("carNameField")->property("text").toString(), QStringLiteral("AIR RIDE"));
    }

    // Tapping the name opens the field ready for typing.
    void carNameEditStartsWithTheFieldFocused()
    {
        AppRig rig;
        rig.settle();
        MainScreenView view(rig);
        view.tap(QStringLiteral("carNameButton"));
        QTRY_VERIFY(view.isShown("carNameField"));
        QTRY_VERIFY(view.item("carNameField")->hasActiveFocus());
        // End puts the cursor behind the last letter and drops a selection, so the typed letter is
        // added whatever the state the field opened in. The lower case x shows that the field does
        // not turn the text into capitals.
        QTest::keyClick(&view.window(), Qt::Key_End);
        QTest::keyClick(&view.window(), 'x');
        QCOMPARE(view.item("carNameField")->property("text").toString(), QStringLiteral("AIR RIDEx"));
    }

    void simulatorMarker_data()
    {
        QTest::addColumn<bool>("simulated");
        QTest::newRow("simulated controllers") << true;
        QTest::newRow("real radio") << false;
    }

    // Only on the simulated controllers does the screen say so.
    void simulatorMarker()
    {
        QFETCH(bool, simulated);
        AppRig rig;
        rig.settle();
        MainScreenView view(rig);
        // The flag is set on the screen directly, so both rows can use the same rig. setProperty()
        // returns false when the screen declares no such property, which catches a rename.
        QVERIFY(view.screen()->setProperty("simulated", simulated));
        QCOMPARE(view.isShown("simulatorMarker"), simulated);
        if (simulated) {
            QCOMPARE(view.childProperty("simulatorMarker", "simulatorMarkerText", "text").toString(),
                     QStringLiteral("SZIMULÁTOR"));
            view.saveScreenshot(QStringLiteral("main-simulator-marker.png"));
        }
    }

    void recordChangeWhileEditingReplacesTheText()
    {
        AppRig rig(false);
        const SavedDevice device = rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        MainScreenView view(rig);
        editCarName(view, QStringLiteral("Typed"));
        // The record changes underneath an open edit. The field stays open but gives up "Typed"
        // for the stored name, so the newer record wins over unsaved typing.
        rig.viewModel().deviceStore()->updateCarInfo(device.id, QStringLiteral("Kombi"), std::nullopt);
        rig.settle();
        QVERIFY(view.isShown("carNameField"));
        QCOMPARE(view.item("carNameField")->property("text").toString(), QStringLiteral("Kombi"));
    }

    void photoBackground()
    {
        AppRig rig(false);
        const SavedDevice device = rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        MainScreenView view(rig);
        QImage photo(64, 32, QImage::Format_RGB32);
        photo.fill(QColor(200, 40, 40));
        rig.viewModel().setCustomBackgroundImage(photo);
        rig.settle();
        const QString filename = rig.viewModel().activeDevice()->backgroundFilenameText();
        QVERIFY(!filename.isEmpty());
        QVERIFY(view.item("backdrop")->property("shown").toBool());

        // The file is gone: carbon again.
        QVERIFY(QFile::remove(rig.documents().path() + QLatin1Char('/') + filename));
        // The same file name is stored once more after the file was removed. The backdrop has to
        // notice that the file is missing and not keep the picture it showed before.
        rig.viewModel().deviceStore()->updateCarInfo(device.id, device.carName, filename);
        rig.settle();
        QVERIFY(!view.item("backdrop")->property("shown").toBool());

        // A name with a directory part is never read.
        QVERIFY(photo.save(rig.documents().path() + QStringLiteral("/../outside.jpg")));
        // The file was really written at that place, so a missing file cannot be the reason for
        // the hidden backdrop: the name itself has to be refused.
        rig.viewModel().deviceStore()->updateCarInfo(device.id, device.carName, QStringLiteral("../outside.jpg"));
        rig.settle();
        QVERIFY(!view.item("backdrop")->property("shown").toBool());
        QFile::remove(rig.documents().path() + QStringLiteral("/../outside.jpg"));
    }

    void pinSheetOpensWithoutRememberedPin()
    {
        AppRig rig(false);
        // Seeded with no PIN, unlike the other tests, so the login cannot finish by itself and has
        // to ask.
        const SavedDevice device = rig.seedSavedDevice(0, std::nullopt);
        rig.start();
        rig.settle();
        MainScreenView view(rig);
        rig.viewModel().loginFlow()->connectToDevice(device);
        // Waits at most 50 steps of 100 ms, 5 seconds of the rig's time, and stops as soon as the
        // PIN is asked for. The check after the loop tells the two endings apart.
        for (int i = 0; i < 50 && !rig.viewModel().loginFlow()->showPinDialog(); ++i)
            rig.advance(100);
        QVERIFY(rig.viewModel().loginFlow()->showPinDialog());
        QObject *sheet = view.screen()->findChild<QObject *>(QStringLiteral("pinSheet"));
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        view.saveScreenshot(QStringLiteral("main-pin-sheet.png"));
    }

private:
    // Seeds the first controller with its PIN, starts the app and steps the time until the link is
    // authenticated, for at most 100 steps of 100 ms. Call it on a rig that has not been started,
    // and before building the view. QVERIFY returns without a value, so helpers that use it must
    // return void.
    static void loginFirstController(AppRig &rig)
    {
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        for (int i = 0; i < 100 && !rig.viewModel().link().authenticated(); ++i)
            rig.advance(100);
        QVERIFY(rig.viewModel().link().authenticated());
        // Let the login's own commands go out first.
        rig.advance(1000);
    }

    // Picks the relay commands out of everything written to the first controller since the last
    // clearWrittenCommands(0), in the order written. A command counts when it starts with R and
    // holds a colon, as R13:ON does; trimmed() takes off any line end.
    static QStringList relayCommands(AppRig &rig)
    {
        QStringList relays;
        for (const QString &command : rig.writtenCommands(0)) {
            if (command.startsWith(QLatin1Char('R')) && command.contains(QLatin1Char(':')))
                relays.append(command.trimmed());
        }
        return relays;
    }

    // Opens the field if it is closed, clears it and types the text key by key. It leaves the edit
    // open, so the caller decides between saving and cancelling. toLatin1() gives 0 for characters
    // outside Latin-1, so the text has to stay within that set.
    static void editCarName(MainScreenView &view, const QString &text)
    {
        if (!view.isShown("carNameField"))
            view.tap(QStringLiteral("carNameButton"));
        QVERIFY(view.isShown("carNameField"));
        view.tap(QStringLiteral("carNameField"));
        QTRY_VERIFY(view.item("carNameField")->hasActiveFocus());
        // The field opens with the present name in it; without selecting and deleting it the typed
        // text would be added to the old name.
        QTest::keySequence(&view.window(), QKeySequence::SelectAll);
        QTest::keyClick(&view.window(), Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(&view.window(), c.toLatin1());
        QCOMPARE(view.item("carNameField")->property("text").toString(), text);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be known.
QTEST_MAIN(tst_MainScreen)
#include "tst_MainScreen.moc"
