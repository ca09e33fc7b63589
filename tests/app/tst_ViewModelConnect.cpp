/*
 * Takes a MainViewModel through start-up, pairing and PIN entry against two simulated controllers.
 * LoginFlow starts an attempt, BleManager carries it over the simulated radio, and the view model
 * mirrors the link's state one turn later. Tests therefore read bleManager() for immediate
 * effects, and link() after settle() or advance(). A PIN comes from the saved record, the pairing
 * or the PIN sheet, and is followed into the record and the credentials until it is refused,
 * replaced or deleted with its controller. Rigs built with false are seeded before start(),
 * because start-up chooses the controller from what is stored.
 */
#include "AppRig.h"
#include "LinkPartSpy.h"
#include "LinkProbe.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <QSignalSpy>
#include <QTest>

// The connect and PIN flows of the view model against simulated controllers.
class tst_ViewModelConnect : public QObject
{
    Q_OBJECT

private:
    // Past the start-up reconnection, so it cannot overtake a test's own connection.
    static constexpr qint64 kStartup = MainViewModel::kStartupReconnectDelay.count() + 100;

    // Looks the controller up in the store of the current view model, so it still works after a
    // restart and shows a change without waiting for the mirror. A controller that was never saved
    // or has been deleted gives nullopt; the tests dereference the result only where a record must
    // exist.
    static std::optional<SavedDevice> stored(AppRig &rig, int index)
    {
        for (const SavedDevice &d : rig.viewModel().deviceStore()->savedDevices()) {
            if (d.id == rig.controllerId(index))
                return d;
        }
        return std::nullopt;
    }

private slots:
    void init() { failOnAnyWarning(); }

    // The link's own state changes inside the call, while the view model's copy follows in the
    // next turn. Code that reads link() right after starting something still sees the state from
    // before.
    void mirrorsTheLinkOneTurnLater()
    {
        AppRig rig;
        rig.settle();
        MainViewModel &vm = rig.viewModel();
        // Counts the change signals of this one part of the link state, so changes to other parts
        // do not disturb the count.
        LinkPartSpy spy(vm, LinkState::Part::connectionState);
        vm.bleManager()->startScan();
        QCOMPARE(vm.bleManager()->connectionState(), BleConnectionState::scanning);
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);
        QCOMPARE(spy.count(), 0);
        rig.settle();
        QCOMPARE(vm.link().connectionState, BleConnectionState::scanning);
        QCOMPARE(spy.count(), 1);
    }

    // A pairing shows each step the radio takes its time over: the screens see
    // "connecting" and "authenticating" in turns of their own, in order.
    void pairingShowsEachStepOfTheLink()
    {
        AppRig rig;
        // Lets the start-up reconnection go by first, so that the states recorded below belong to
        // the pairing alone.
        rig.passStartup();
        MainViewModel &vm = rig.viewModel();
        QList<BleConnectionState> seen;
        // The state is read from the mirror while the signal is delivered, so the list holds what
        // a screen bound to linkChanged sees, not what BleManager passes through within a turn.
        connect(&vm, &MainViewModel::linkChanged, this, [&](LinkState::Parts parts) {
            if (parts & LinkState::Part::connectionState)
                seen.append(vm.link().connectionState);
        });
        rig.scanForControllers();
        // Removes the states the scan produced. The end of the scan can still follow, which is why
        // the comparison starts at the first connecting entry.
        seen.clear();
        vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
        rig.advance(AppRig::kLoginTime);
        // From the connect on (the scan's own end may show first).
        QCOMPARE(seen.mid(seen.indexOf(BleConnectionState::connecting)),
                 (QList<BleConnectionState>{BleConnectionState::connecting, BleConnectionState::connected,
                                            BleConnectionState::authenticating, BleConnectionState::authenticated}));
    }

    // Readings that change several times in one turn arrive once, with the
    // latest values; every status line still arrives, in order.
    void readingsOfOneTurnArriveOnce()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        // Moves in steps of 100 and stops at the login, after at most 100 steps or 10000 in total.
        // The check after the loop turns a login that never came into a failure.
        for (int i = 0; i < 100 && !rig.viewModel().link().authenticated(); ++i)
            rig.advance(100);
        QVERIFY(rig.viewModel().link().authenticated());
        MainViewModel &vm = rig.viewModel();
        // The counter is compared with its value from before, since the login may already have
        // left it at something other than zero.
        const int savedBefore = vm.link().calSavedCounter;
        LinkPartSpy pressures(vm, LinkState::Part::pressures);
        QStringList statusLines;
        connect(&vm, &MainViewModel::linkChanged, this, [&](LinkState::Parts parts) {
            if (parts & LinkState::Part::statusMessage)
                statusLines.append(vm.link().statusMessage);
        });

        // The four notifications are queued without moving the clock, so they are handled
        // together. The first pressures are overtaken by the second within the turn and are never
        // shown. The CAL_SAVED and H:0 lines become two status messages, since an overwritten one
        // would be lost to its listeners.
        rig.peripheral(0).notify("P:10.0,20.0,30.0");
        rig.peripheral(0).notify("CAL_SAVED");
        rig.peripheral(0).notify("P:11.0,21.0,31.0");
        rig.peripheral(0).notify("H:0");
        rig.advance(AppRig::kNotifyTime);
        QCOMPARE(pressures.count(), 1);
        QCOMPARE(vm.link().pressures, (QList<float>{11, 21, 31}));
        QCOMPARE(statusLines, (QStringList{QStringLiteral("CAL_SAVED"), QStringLiteral("H:0")}));
        QCOMPARE(vm.link().calSavedCounter, savedBefore + 1);
    }

    void startupWithTwoSavedControllers_data()
    {
        QTest::addColumn<bool>("firstKnown");
        QTest::addColumn<bool>("secondKnown");
        QTest::addColumn<bool>("firstInRange");
        QTest::addColumn<int>("expected");
        // A controller known to the system can be connected without scanning; with neither known,
        // the link has to scan. The first row finds controller 0, the second finds controller 1
        // because the other is out of range.
        QTest::newRow("found by scan") << false << false << true << 0;
        QTest::newRow("found by scan, only the second in range") << false << false << false << 1;
        // Controller 0 is in range but not known to the system, so the known controller 1 is
        // reached first although it is second in the list.
        QTest::newRow("only the second known to the system") << false << true << true << 1;
    }

    // Both identifiers with their PINs reach the link: it logs in to whichever
    // controller it finds, with that controller's PIN.
    void startupWithTwoSavedControllers()
    {
        QFETCH(bool, firstKnown);
        QFETCH(bool, secondKnown);
        QFETCH(bool, firstInRange);
        QFETCH(int, expected);
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.peripheral(0).setKnownToSystem(firstKnown);
        rig.peripheral(1).setKnownToSystem(secondKnown);
        rig.peripheral(0).setInRange(firstInRange);
        rig.start();
        MainViewModel &vm = rig.viewModel();

        // The first saved controller becomes active as soon as start-up has settled, before any
        // connection exists. It is a selection for the screens and may still change with the
        // login.
        rig.settle();
        QVERIFY(vm.hasActiveDevice());
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        QCOMPARE(vm.deviceStore()->savedDevices().size(), 2);

        // Stops one step before the delay ends, to show that neither a scan nor a connection
        // starts early.
        rig.advance(MainViewModel::kStartupReconnectDelay.count() - 1);
        QVERIFY(!rig.central().isScanning());
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);

        // The one step completes the delay; the rest is time for the login. The active controller
        // must then be the one that answered, even where that differs from the one selected at
        // first.
        rig.advance(1 + AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(expected));
        QVERIFY(rig.controller(expected).isLoggedIn());
        QVERIFY(!vm.loginFlow()->showPinDialog());
    }

    void connectToSavedNotSeenYet_data()
    {
        QTest::addColumn<bool>("inRange");
        QTest::newRow("in range: found, then switched to") << true;
        QTest::newRow("out of range: said so, the session stays") << false;
    }

    // After a restart the system knows only the controller used before; the
    // other one saved is looked for, and the session in use stays until it
    // answers. One not found is said so, and another press looks again.
    void connectToSavedNotSeenYet()
    {
        QFETCH(bool, inRange);
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        // Not known to the system means controller 1 cannot be connected directly and has to be
        // searched for, which is the case under test. Controller 0 stays known, so start-up logs
        // in to it.
        rig.peripheral(1).setKnownToSystem(false);
        rig.peripheral(1).setInRange(inRange);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + AppRig::kLoginTime);
        QVERIFY(vm.link().authenticated());
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));

        // Recording starts only after the first login, so each entry is a connection state shown
        // during the search or the switch.
        QList<BleConnectionState> seen;
        connect(&vm, &MainViewModel::linkChanged, &vm, [&](LinkState::Parts parts) {
            if (parts & LinkState::Part::connectionState)
                seen.append(vm.link().connectionState);
        });
        vm.loginFlow()->connectToDeviceId(rig.controllerId(1));
        // These checks run before time moves: the search is under way at once, and the session
        // with controller 0 is still complete. Dropping it before controller 1 is found would
        // leave the user without any link.
        QCOMPARE(vm.bleManager()->soughtDeviceId(), rig.controllerId(1));
        QCOMPARE(vm.bleManager()->connectionState(), BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        QVERIFY(rig.peripheral(0).isConnected());

        // In range, the switch ends with controller 0 disconnected and no error shown on the way,
        // although its session was ended.
        if (inRange) {
            rig.advance(AppRig::kLoginTime);
            QVERIFY(vm.link().authenticated());
            QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
            QVERIFY(rig.controller(1).isLoggedIn());
            QVERIFY(!rig.peripheral(0).isConnected());
            QVERIFY(!seen.contains(BleConnectionState::error));
            QVERIFY(vm.link().soughtDeviceId.isEmpty());
            QVERIFY(vm.loginFlow()->notFoundDeviceId().isEmpty());
            return;
        }
        // One step is enough for the mirror to show which controller is being sought; the link
        // itself already knew.
        rig.advance(1);
        QCOMPARE(vm.link().soughtDeviceId, rig.controllerId(1));
        rig.advance(BleManager::kConnectSearchDuration.count());
        // An empty list means the screens never saw the session change during the whole search.
        // Its failure is reported through notFoundDeviceId() alone, and the scan has ended.
        QVERIFY(seen.isEmpty());
        QVERIFY(vm.link().authenticated());
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        QVERIFY(vm.link().soughtDeviceId.isEmpty());
        QCOMPARE(vm.loginFlow()->notFoundDeviceId(), rig.controllerId(1));
        QVERIFY(!rig.central().isScanning());

        // Switched on now: a second press finds it.
        rig.peripheral(1).setInRange(true);
        // Pressing again clears the earlier report before the outcome is known, so the screen does
        // not say "not found" while a new search is running.
        vm.loginFlow()->connectToDeviceId(rig.controllerId(1));
        rig.advance(1);
        QVERIFY(vm.loginFlow()->notFoundDeviceId().isEmpty());
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.link().authenticated());
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
        QVERIFY(rig.controller(1).isLoggedIn());
    }

    // Without a session the search shows as scanning; not found, the
    // automatic reconnection goes on looking for every saved controller.
    void connectToSavedNotSeenYetWithoutSession()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        // Neither controller can be connected directly or found, so the start-up reconnection ends
        // up scanning and stays there.
        for (int i = 0; i < AppRig::kControllerCount; ++i) {
            rig.peripheral(i).setKnownToSystem(false);
            rig.peripheral(i).setInRange(false);
        }
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        QCOMPARE(vm.link().connectionState, BleConnectionState::scanning);

        // The state is scanning before and during this search, so soughtDeviceId is what tells a
        // search for one controller from the general one.
        vm.loginFlow()->connectToDeviceId(rig.controllerId(1));
        rig.advance(1);
        QCOMPARE(vm.link().connectionState, BleConnectionState::scanning);
        QCOMPARE(vm.link().soughtDeviceId, rig.controllerId(1));
        // When the search for controller 1 runs out, its failure is reported while the link keeps
        // scanning. The probe shows that this is the automatic scan again, not the ended search
        // carrying on.
        rig.advance(BleManager::kConnectSearchDuration.count());
        QCOMPARE(vm.loginFlow()->notFoundDeviceId(), rig.controllerId(1));
        QCOMPARE(vm.link().connectionState, BleConnectionState::scanning);
        QVERIFY(LinkProbe::isAutoScanning(*vm.bleManager()));

        // Controller 0 appears, not the one asked for last. It is logged in to, which shows that
        // the scan is no longer limited to controller 1.
        rig.peripheral(0).setInRange(true);
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.link().authenticated());
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
    }

    void startupTakesTheOneUsedLast_data()
    {
        QTest::addColumn<int>("usedLast");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("expected");
        QTest::newRow("the second used last") << 1 << false << 1;
        QTest::newRow("the first used last") << 0 << false << 0;
        // Deleting a controller also forgets that it was used last. Stored again under the same id
        // it has no priority, so start-up goes back to controller 0.
        QTest::newRow("the one used last deleted, then stored again") << 1 << true << 0;
    }

    // Both known to the system and in range: a restart logs in to the one
    // used last, whatever the list's order.
    void startupTakesTheOneUsedLast()
    {
        QFETCH(int, usedLast);
        QFETCH(bool, deleted);
        QFETCH(int, expected);
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.start();
        rig.advance(kStartup + AppRig::kLoginTime);
        QCOMPARE(rig.viewModel().activeDeviceId(), rig.controllerId(0));
        // Start-up has already logged in to controller 0, since no controller was used before and
        // it is first in the list. Another connection is needed only when the row wants the other
        // one.
        if (usedLast != 0) {
            rig.viewModel().loginFlow()->connectToDeviceId(rig.controllerId(usedLast));
            rig.advance(AppRig::kLoginTime);
            QVERIFY(rig.viewModel().link().authenticated());
            QCOMPARE(rig.viewModel().activeDeviceId(), rig.controllerId(usedLast));
        }
        if (deleted) {
            // storedDevice() supplies the record to delete, and the seeding afterwards writes the
            // same controller back with its PIN. What remains different is the memory of its last
            // use.
            rig.viewModel().deleteDevice(rig.viewModel().storedDevice(rig.controllerId(usedLast)).value());
            rig.seedSavedDevice(usedLast, rig.controllerPin(usedLast));
        }

        rig.restart();
        MainViewModel &vm = rig.viewModel();
        rig.settle();
        // The choice already shows before the connection: after a restart the active controller is
        // the one used last, or the first one when that was deleted.
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(deleted ? 0 : usedLast));
        rig.advance(kStartup + AppRig::kLoginTime);
        QVERIFY(vm.link().authenticated());
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(expected));
        QVERIFY(rig.controller(expected).isLoggedIn());
    }

    // With nothing saved there is nobody to look for, so no scan starts and no controller is
    // contacted, however long the app runs. The car name falls back to AIR RIDE.
    void startupWithoutSavedControllers()
    {
        AppRig rig;
        rig.advance(3000);
        MainViewModel &vm = rig.viewModel();
        QVERIFY(!rig.central().isScanning());
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);
        QVERIFY(!vm.hasActiveDevice());
        QCOMPARE(vm.activeCarName(), QStringLiteral("AIR RIDE"));
        QVERIFY(!rig.peripheral(0).isConnected());
        QVERIFY(!rig.peripheral(1).isConnected());
    }

    void pinSheetOnlyWithoutKnownPin_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::newRow("no remembered PIN") << false;
        QTest::newRow("remembered PIN") << true;
    }

    void pinSheetOnlyWithoutKnownPin()
    {
        QFETCH(bool, remembered);
        AppRig rig(false);
        // Seeds the same controller with its PIN or without one; the returned record is later
        // passed to connectToDevice() to connect by hand.
        const SavedDevice device = rig.seedSavedDevice(0, remembered ? std::optional<QString>(rig.controllerPin(0))
                                                                     : std::nullopt);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        // The start-up reconnection goes the same way; end it to connect by hand.
        rig.advance(kStartup + AppRig::kLoginTime);
        // The sheet opens exactly when no PIN is remembered. Disconnecting must close it again,
        // because there is no longer a controller waiting for the PIN.
        QCOMPARE(vm.loginFlow()->showPinDialog(), !remembered);
        vm.bleManager()->disconnect();
        rig.advance(1000);
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);
        QVERIFY(!vm.loginFlow()->showPinDialog());

        // Collects each change of the sheet instead of reading it once at the end, so a sheet that
        // opened for a moment and closed again is noticed.
        QList<bool> sheetValues;
        connect(vm.loginFlow(), &LoginFlow::showPinDialogChanged, &vm,
                [&] { sheetValues.append(vm.loginFlow()->showPinDialog()); });
        vm.loginFlow()->connectToDevice(device);
        QCOMPARE(vm.activeDeviceId(), device.id);
        // A remembered PIN is taken from the record when the connection starts and is held ready
        // until the controller asks for it.
        QCOMPARE(vm.loginFlow()->hasPendingPinValue(), remembered);
        rig.advance(AppRig::kLoginTime);

        if (remembered) {
            QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
            QVERIFY(!sheetValues.contains(true));
        } else {
            // Without a PIN the login cannot go on by itself: the link stays at authenticating and
            // the sheet waits for an entry.
            QCOMPARE(vm.link().connectionState, BleConnectionState::authenticating);
            QVERIFY(vm.loginFlow()->showPinDialog());
            // The sheet's submit logs in and closes the sheet.
            vm.loginFlow()->submitPin(rig.controllerPin(0), true);
            rig.advance(AppRig::kLoginTime);
            QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
            QVERIFY(!vm.loginFlow()->showPinDialog());
            // submitPin() was called with true, so the entered PIN is now part of the record and
            // the next connection needs no sheet.
            QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(rig.controllerPin(0)));
        }
    }

    void refusedRememberedPinIsForgotten()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, QStringLiteral("0000"));
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + AppRig::kLoginTime);

        QCOMPARE(vm.link().statusMessage, QStringLiteral("AUTH_FAIL"));
        // A refusal ends the login but not the connection, so the next PIN can be tried without
        // connecting again.
        QCOMPARE(vm.link().connectionState, BleConnectionState::connected);
        QVERIFY(vm.loginFlow()->showPinDialog());
        // The refused PIN has to go from four places: the pending value, the stored record, the
        // active controller's copy and the credentials. Left in any of the stored ones, it could
        // be offered again at the next connection.
        QVERIFY(!vm.loginFlow()->hasPendingPinValue());
        QVERIFY(!stored(rig, 0)->savedPin.has_value());
        QVERIFY(!vm.activeDevice()->savedPin.has_value());
        QCOMPARE(rig.credentials().size(), 0);
    }

    void pairScanned_data()
    {
        QTest::addColumn<bool>("savePin");
        QTest::newRow("PIN saved") << true;
        QTest::newRow("PIN not saved") << false;
    }

    void pairScanned()
    {
        QFETCH(bool, savePin);
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        vm.bleManager()->startScan();
        rig.advance(500);
        QCOMPARE(vm.link().scannedDevices.size(), 2);

        QList<bool> sheetValues;
        connect(vm.loginFlow(), &LoginFlow::showPinDialogChanged, &vm,
                [&] { sheetValues.append(vm.loginFlow()->showPinDialog()); });
        // The record is written at the start of the attempt and not at the login. That is why the
        // checks that follow run without moving the clock.
        vm.loginFlow()->connectToScanned(vm.scannedDevice(rig.controllerId(1)).value(), rig.controllerPin(1), savePin);
        // The record exists from the attempt on.
        QVERIFY(stored(rig, 1));
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
        QVERIFY(vm.loginFlow()->hasPendingConnectScanned());
        // Taken before the login and compared after it: a successful login by itself must leave
        // the record unchanged. The pending flag, by contrast, ends with the login.
        const SavedDevice before = *stored(rig, 1);
        QCOMPARE(before.hasSavedPin(), savePin);

        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QVERIFY(!vm.loginFlow()->hasPendingConnectScanned());
        // The entered PIN is known: no PIN sheet, also when it is not remembered.
        QVERIFY(!sheetValues.contains(true));
        QCOMPARE(*stored(rig, 1), before);
        QCOMPARE(vm.activeDevice(), std::optional<SavedDevice>(before));
        QCOMPARE(before.name, QStringLiteral("Zarvek Air Ride 02"));
        QCOMPARE(before.carName, QStringLiteral("AIR RIDE"));
        // The PIN is kept in the credentials only when asked for. Without saving, the login still
        // worked, because the attempt itself carried the PIN.
        QCOMPARE(rig.credentials().size(), savePin ? 1 : 0);
    }

    // Pairing a remembered controller again is about its name and PIN: its
    // car name, presets and photo stay, also when the PIN is refused, and the
    // next launch shows them.
    void pairingAgainKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("savePin");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("right PIN, saved") << SimulatorSettings{}.factoryPin << true << true;
        // The first pairing saved the PIN, so this row also shows that pairing again without
        // saving removes a PIN remembered earlier.
        QTest::newRow("right PIN, not saved") << SimulatorSettings{}.factoryPin << false << true;
        QTest::newRow("wrong PIN") << QStringLiteral("1111") << true << false;
    }
    void pairingAgainKeepsTheRecord()
    {
        QFETCH(QString, pin);
        QFETCH(bool, savePin);
        QFETCH(bool, loggedIn);
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
        rig.advance(AppRig::kLoginTime);
        vm.setCarName(QStringLiteral("Kis Fekete"));
        vm.savePreset(2, PressurePreset{2, QStringLiteral("HÉTVÉGE"), 50, 45});
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        vm.setCustomBackgroundImage(image);
        rig.settle();
        // Snapshot with car name, preset and photo all set; it is the base for the record expected
        // after the second pairing.
        const SavedDevice customised = *stored(rig, 0);
        QVERIFY(customised.backgroundFilename);
        vm.bleManager()->disconnect();
        rig.advance(1000);

        ScannedDevice renamed = rig.scanned(0);
        renamed.name = QStringLiteral("Zarvek Air Ride 01 B");
        vm.loginFlow()->connectToScanned(renamed, pin, savePin);
        // Built from the snapshot with nothing but the name and the PIN replaced. Comparing whole
        // records then reveals the loss of any other field.
        SavedDevice expected = customised;
        expected.name = renamed.name;
        expected.savedPin = savePin ? std::optional<QString>(pin) : std::nullopt;
        // Checked before the clock moves: name and PIN are already stored, even a wrong PIN, since
        // the controller has not answered yet.
        QCOMPARE(*stored(rig, 0), expected);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState == BleConnectionState::authenticated, loggedIn);
        if (!loggedIn)
            expected.savedPin.reset(); // a refused PIN is forgotten, nothing else
        QCOMPARE(*stored(rig, 0), expected);

        rig.restart();
        rig.settle();
        // The list must hold this one record, so pairing the same controller again has updated its
        // entry and not added a second one.
        QCOMPARE(rig.viewModel().deviceStore()->savedDevices(), QList<SavedDevice>{expected});
        QCOMPARE(rig.viewModel().activeCarName(), QStringLiteral("Kis Fekete"));
        QCOMPARE(rig.viewModel().presets().at(2), (PressurePreset{2, QStringLiteral("HÉTVÉGE"), 50, 45}));
        QVERIFY(rig.viewModel().deviceStore()->loadBackgroundImage(*expected.backgroundFilename));
    }

    void pairWithWrongPinThenRightOne()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), QStringLiteral("1111"), true);
        // The entered PIN is stored on trust while the controller has yet to answer. The refusal
        // takes it out again and opens the sheet, and the right PIN then takes its place.
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(QStringLiteral("1111")));
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.loginFlow()->showPinDialog());
        QVERIFY(!stored(rig, 0)->savedPin.has_value());

        vm.loginFlow()->submitPin(rig.controllerPin(0), true);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(rig.controllerPin(0)));
        // The PIN entered in the sheet completes the same pairing, so nothing of the scanned
        // attempt is left pending after the login.
        QVERIFY(!vm.loginFlow()->hasPendingConnectScanned());
    }

    void loginRefusal_data()
    {
        QTest::addColumn<QString>("attempt");
        QTest::addColumn<bool>("pinRefused");
        QTest::addColumn<bool>("masterRefused");
        // An attempt is written as a kind, a space and a value. The value "right" stands for the
        // simulator's real PIN or master password, which the test body fills in.
        QTest::newRow("wrong PIN when pairing") << "pair 1111" << true << false;
        QTest::newRow("wrong PIN in the sheet") << "pin 1111" << true << false;
        QTest::newRow("wrong master password") << "master nope" << false << true;
        QTest::newRow("right PIN in the sheet") << "pin right" << false << false;
        QTest::newRow("right master password") << "master right" << false << false;
    }

    // The refusal of the attempt in progress, for the sheet to show.
    void loginRefusal()
    {
        QFETCH(QString, attempt);
        QFETCH(bool, pinRefused);
        QFETCH(bool, masterRefused);
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        QSignalSpy changed(vm.loginFlow(), &LoginFlow::loginRefusalChanged);
        // Splits at the first space: "master nope" gives the kind "master" and the value "nope".
        const QString kind = attempt.section(u' ', 0, 0);
        const QString value = attempt.section(u' ', 1);
        // The PIN sheet and the master password are used after a failed pairing, so those rows
        // start with one. They therefore begin with pinRefused() set, and the new attempt has to
        // clear it.
        if (kind != u"pair") {
            // First a refused pairing, which opens the PIN sheet.
            vm.loginFlow()->connectToScanned(rig.scanned(0), QStringLiteral("1111"), false);
            rig.advance(AppRig::kLoginTime);
            QVERIFY(vm.loginFlow()->showPinDialog());
            QVERIFY(vm.loginFlow()->pinRefused());
        }
        if (kind == u"pair") {
            vm.loginFlow()->connectToScanned(rig.scanned(0), value, false);
        } else if (kind == u"pin") {
            vm.loginFlow()->submitPin(value == u"right" ? rig.controllerPin(0) : value, false);
            // A new attempt is not refused yet.
            QVERIFY(!vm.loginFlow()->pinRefused());
        } else {
            vm.loginFlow()->submitMasterPassword(value == u"right" ? SimulatorSettings{}.masterPassword : value);
            QVERIFY(!vm.loginFlow()->pinRefused());
            QVERIFY(!vm.loginFlow()->masterPasswordRefused());
        }
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.loginFlow()->pinRefused(), pinRefused);
        QCOMPARE(vm.loginFlow()->masterPasswordRefused(), masterRefused);
        // The refusal changes in the successful rows too: it is set by the first pairing and
        // cleared by the next attempt.
        QVERIFY(changed.count() >= 1);
        // The sheet stays open exactly while something was refused. Any successful login closes
        // it, also one with the master password.
        QCOMPARE(vm.loginFlow()->showPinDialog(), pinRefused || masterRefused);
    }

    void loginRefusalEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cleared by an edit") << "clear";
        QTest::newRow("sheet closed") << "close";
        QTest::newRow("link dropped") << "drop";
        QTest::newRow("another controller chosen") << "connect";
    }

    void loginRefusalEnds()
    {
        QFETCH(QString, how);
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), QStringLiteral("1111"), false);
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.loginFlow()->pinRefused());
        // Each branch ends the refusal in its own way. The first two act on the login flow
        // directly, the third goes through the link, and the last begins an attempt with another
        // controller, to which the old refusal does not apply.
        if (how == u"clear")
            vm.loginFlow()->clearLoginRefusal();
        else if (how == u"close")
            vm.loginFlow()->setShowPinDialog(false);
        else if (how == u"drop")
            vm.bleManager()->disconnect();
        else
            vm.loginFlow()->connectToScanned(rig.scanned(1), rig.controllerPin(1), false);
        // Short, but enough for a dropped link to reach the login flow through the mirror.
        rig.advance(10);
        QVERIFY(!vm.loginFlow()->pinRefused());
        QVERIFY(!vm.loginFlow()->masterPasswordRefused());
    }

    // A master password login means that the PIN is not known, so the PIN sheet gives way to one
    // for setting a new PIN. That sheet closes as soon as the PIN is submitted, before the
    // controller has taken it over.
    void masterLoginOpensNewPinSheet()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), QStringLiteral("1111"), false);
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.loginFlow()->showPinDialog());

        vm.loginFlow()->submitMasterPassword(SimulatorSettings{}.masterPassword);
        rig.advance(AppRig::kLoginTime);
        QVERIFY(rig.controller(0).isLoggedIn());
        QVERIFY(!vm.loginFlow()->showPinDialog());
        QVERIFY(vm.loginFlow()->showChangePinAfterMaster());

        vm.loginFlow()->changePin(QStringLiteral("2468"));
        QVERIFY(!vm.loginFlow()->showChangePinAfterMaster());
        rig.advance(500);
        QCOMPARE(rig.controller(0).pin(), QStringLiteral("2468"));
        // The pairing was made without saving the PIN, and setting a new one does not change that
        // choice.
        QVERIFY(!stored(rig, 0)->savedPin.has_value());
    }

    void deleteActiveController()
    {
        AppRig rig(false);
        const SavedDevice first = rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), first.id);

        vm.deleteDevice(*vm.activeDevice());
        // Right after the deletion no controller is active. The remaining one is selected only
        // later, so code running in the same turn must cope with having none.
        QVERIFY(!vm.hasActiveDevice());
        // Long enough for a reconnection to show itself. Controller 1 becomes the active one but
        // is not connected, although it is in range and its PIN is saved.
        rig.advance(10000);
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
        QVERIFY(!rig.peripheral(0).isConnected());
        QVERIFY(!rig.peripheral(1).isConnected());
        QCOMPARE(vm.deviceStore()->savedDevices().size(), 1);
        QVERIFY(!stored(rig, 0));
        // One credential is left, the one of controller 1: the PIN of the deleted controller went
        // with its record.
        QCOMPARE(rig.credentials().size(), 1);
    }

    // Deleting a controller that is not active must leave the selection alone; both are saved
    // without a PIN, as no login is needed here.
    void deleteOtherControllerKeepsActive()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, std::nullopt);
        const SavedDevice second = rig.seedSavedDevice(1, std::nullopt);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.settle();
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        vm.deleteDevice(second);
        rig.settle();
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        QCOMPARE(vm.deviceStore()->savedDevices().size(), 1);
    }

    void changePinWithoutRememberedPin()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), false);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        // Separates the SET_PIN command from the login commands sent before it.
        rig.clearWrittenCommands(0);

        vm.loginFlow()->changePin(QStringLiteral("1357"));
        rig.advance(500);
        QVERIFY(rig.writtenCommands(0).contains(QStringLiteral("SET_PIN:1357")));
        QCOMPARE(rig.controller(0).pin(), QStringLiteral("1357"));
        // The controller has the new PIN, while the app stores nothing: a PIN the user chose not
        // to save is not saved through a change either.
        QVERIFY(!stored(rig, 0)->savedPin.has_value());
        QCOMPARE(rig.credentials().size(), 0);
    }

    void changePinReplacesRememberedPin()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
        rig.advance(AppRig::kLoginTime);
        vm.loginFlow()->changePin(QStringLiteral("1357"));
        rig.advance(500);
        // Here the PIN was remembered, so the record has to follow the change; with the old PIN
        // the next login would be refused.
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(QStringLiteral("1357")));
    }

    // The link drops SET_PIN unless logged in: the remembered PIN stays the
    // one the controller has.
    void changePinNotLoggedInKeepsRememberedPin()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        // Out of range, the controller is never logged in to, while its saved record still makes
        // it the active one with a remembered PIN.
        rig.peripheral(0).setInRange(false);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        QVERIFY(vm.activeDevice()->savedPin.has_value());

        vm.loginFlow()->changePin(QStringLiteral("1357"));
        rig.advance(500);
        QVERIFY(!vm.loginFlow()->showChangePinAfterMaster());
        // The record keeps the PIN the controller still has, and the empty write log shows that no
        // command reached it.
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(rig.controllerPin(0)));
        QVERIFY(rig.writtenCommands(0).isEmpty());
    }

    // A second launch over the same stores reconnects and logs in by itself.
    void restartReconnectsByItself()
    {
        // Controller 1 is used instead of the first one, so the check after the restart cannot
        // pass merely because index 0 was taken by default.
        AppRig rig;
        QVERIFY(rig.logIn(1));

        rig.restart();
        MainViewModel &vm = rig.viewModel();
        // The new view model starts without a link; the connection seen below is made by its own
        // start-up reconnection and not carried over.
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);
        rig.advance(MainViewModel::kStartupReconnectDelay.count() + AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
        // No sheet appears, so the login used the PIN kept in storage from the first run.
        QVERIFY(!vm.loginFlow()->showPinDialog());
    }
};

// Needs no display, as the view model is driven directly and no screen is created. The moc output
// included below belongs to the class declared in this source file.
QTEST_GUILESS_MAIN(tst_ViewModelConnect)
#include "tst_ViewModelConnect.moc"
