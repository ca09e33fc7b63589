/*
 * Takes the link away from a view model and gives it back on a simulated rig, then checks which
 * controller is logged in, which PIN went out and what the store remembers. Each test builds its
 * rig unstarted, because saved controllers have to be seeded before start() for the start-up
 * connection to find them. From there the tests move peripherals in and out of range and step the
 * rig's clock; results are read only after enough time has been advanced for the connection and
 * login to run.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <QTest>

// The automatic reconnection after a lost connection, against simulated
// controllers: it uses the controllers and PINs the store holds now.
class tst_ViewModelReconnect : public QObject
{
    Q_OBJECT

public:
    // How controller 0's PIN gets into the store: seeded puts it there before the start, pinSheet
    // saves the controller without a PIN and enters it in the dialog, paired starts with no entry
    // at all and scans.
    enum class Origin { seeded, pinSheet, paired };
    Q_ENUM(Origin)

private:
    // The extra 100 ms put the clock just past the start-up delay, so the first connection attempt
    // has begun but need not have finished.
    static constexpr qint64 kStartup = MainViewModel::kStartupReconnectDelay.count() + 100;
    // One full recovery: the wait before the link tries again, then the time a login takes.
    static constexpr qint64 kRetryTime = BleManager::kReconnectDelay.count() + AppRig::kLoginTime;

    // Empty when the store has no entry for the controller; the tests that dereference it directly
    // rely on the entry being there.
    static std::optional<SavedDevice> stored(AppRig &rig, int index)
    {
        return rig.viewModel().storedDevice(rig.controllerId(index));
    }

    // Searches everything written since the last clearWrittenCommands(), so clear first to tie a
    // command to one connection. Trimming lets a command match whatever white space ends it.
    static bool wrote(AppRig &rig, int index, const QString &command)
    {
        for (const QString &written : rig.writtenCommands(index)) {
            if (written.trimmed() == command)
                return true;
        }
        return false;
    }

    // Logged in to controller 0 with its PIN remembered the way \a origin
    // says. Controller 1 is saved too, out of range and unknown to the
    // system, so the automatic reconnection is on in every case.
    static void logInRemembering(AppRig &rig, Origin origin)
    {
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.peripheral(1).setKnownToSystem(false);
        rig.peripheral(1).setInRange(false);
        if (origin != Origin::paired)
            rig.seedSavedDevice(0,
                                origin == Origin::seeded ? std::optional<QString>(rig.controllerPin(0)) : std::nullopt);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        // The seeded case needs no step of its own, as the start-up connection already has a PIN
        // to send. The PIN sheet needs one login time to appear and the shared one below to log in
        // with what was entered.
        switch (origin) {
        case Origin::seeded:
            break;
        case Origin::pinSheet:
            rig.advance(AppRig::kLoginTime);
            QVERIFY(vm.loginFlow()->showPinDialog());
            vm.loginFlow()->submitPin(rig.controllerPin(0), true);
            break;
        case Origin::paired:
            rig.scanForControllers();
            vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
            break;
        }
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(rig.controllerPin(0)));
    }

private slots:
    // Qt Test calls this before each test function and each data row, so the check on warnings
    // covers all of them.
    void init() { failOnAnyWarning(); }

    // An empty newPin leaves the PIN as it was remembered; viaMaster counts only when there is a
    // new PIN.
    void reconnectsWithTheRememberedPin_data()
    {
        QTest::addColumn<Origin>("origin");
        QTest::addColumn<QString>("newPin");
        QTest::addColumn<bool>("viaMaster");
        QTest::newRow("saved through the PIN sheet") << Origin::pinSheet << QString() << false;
        QTest::newRow("paired with the PIN saved") << Origin::paired << QString() << false;
        QTest::newRow("saved, then changePin") << Origin::seeded << QStringLiteral("1357") << false;
        QTest::newRow("PIN sheet, then changePin") << Origin::pinSheet << QStringLiteral("1357") << false;
        QTest::newRow("paired, then changePin") << Origin::paired << QStringLiteral("1357") << false;
        QTest::newRow("saved, then master PIN change") << Origin::seeded << QStringLiteral("2468") << true;
        QTest::newRow("PIN sheet, then master PIN change") << Origin::pinSheet << QStringLiteral("2468") << true;
    }

    // Lost twice: the first reconnection must also leave the remembered PIN
    // as it is.
    void reconnectsWithTheRememberedPin()
    {
        QFETCH(Origin, origin);
        QFETCH(QString, newPin);
        QFETCH(bool, viaMaster);
        AppRig rig(false);
        logInRemembering(rig, origin);
        // A failed check inside the helper returns from the helper alone. Without this exit the
        // test would go on with a rig that never logged in.
        if (QTest::currentTestFailed())
            return;
        MainViewModel &vm = rig.viewModel();

        QString expected = rig.controllerPin(0);
        if (!newPin.isEmpty()) {
            if (viaMaster) {
                // The rig was given no settings of its own, so the master password comes from
                // default-constructed ones.
                vm.loginFlow()->submitMasterPassword(SimulatorSettings{}.masterPassword);
                rig.advance(AppRig::kLoginTime);
                QVERIFY(vm.loginFlow()->showChangePinAfterMaster());
            }
            vm.loginFlow()->changePin(newPin);
            rig.advance(500);
            QCOMPARE(rig.controller(0).pin(), newPin);
            expected = newPin;
        }
        // The store has to hold the new PIN before the link drops, or the loop would be testing an
        // old one.
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(expected));

        for (int loss = 1; loss <= 2; ++loss) {
            // Forgets the commands of the previous login. Otherwise its AUTH line could satisfy
            // the check below: in the 1357 rows, AUTH:1357 must be written anew after each of the
            // two losses.
            rig.clearWrittenCommands(0);
            rig.peripheral(0).dropConnection();
            rig.advance(kRetryTime);
            QVERIFY2(vm.link().connectionState == BleConnectionState::authenticated,
                     qPrintable(vm.link().connectionStateName()));
            QVERIFY(wrote(rig, 0, QStringLiteral("AUTH:") + expected));
            QVERIFY(!vm.loginFlow()->showPinDialog());
            QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
            QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(expected));
        }
    }

    // The keyring may answer after the reconnection started: the PIN that
    // reaches the store meanwhile is the one sent.
    void pinStoredWhileReconnectingIsSent()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, std::nullopt);
        // Out of range, the attempt stays at connecting, which leaves time to store a PIN before
        // any login can start.
        rig.peripheral(0).setInRange(false);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::connecting);

        vm.deviceStore()->updatePin(rig.controllerId(0), rig.controllerPin(0));
        // Lets the store's change be delivered before the controller comes back into range.
        rig.settle();
        rig.peripheral(0).setInRange(true);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QVERIFY(!vm.loginFlow()->showPinDialog());
    }

    // Without a PIN to send the sheet opens, whatever the store says: here
    // the reconnection is off, so a PIN stored during the connection made by
    // hand does not reach the link.
    void sheetOpensWhenTheLinkHasNoPin()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, std::nullopt);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + AppRig::kLoginTime);
        QVERIFY(vm.loginFlow()->showPinDialog());
        vm.bleManager()->disconnect();
        rig.advance(AppRig::kLoginTime);
        QVERIFY(!vm.loginFlow()->showPinDialog());

        rig.peripheral(0).setInRange(false);
        vm.loginFlow()->connectToDeviceId(rig.controllerId(0));
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::connecting);
        vm.deviceStore()->updatePin(rig.controllerId(0), rig.controllerPin(0));
        rig.settle();
        // Shows that the store does have a PIN by now, so the sheet opening below can only come
        // from the link having none.
        QVERIFY(vm.activeDevice()->savedPin.has_value());

        rig.peripheral(0).setInRange(true);
        rig.advance(AppRig::kLoginTime);
        // The connection is up but the login waits for the driver's PIN.
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticating);
        QVERIFY(vm.loginFlow()->showPinDialog());
    }

    // Controller 1 stays in range throughout, so its staying unconnected shows that the search
    // left it out, not that it could not be reached.
    void deletedControllerIsNotReconnected()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        const SavedDevice second = rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));

        vm.deleteDevice(second);
        rig.settle();
        // The system forgot controller 0 and it left: the search scans.
        rig.peripheral(0).setKnownToSystem(false);
        rig.peripheral(0).setInRange(false);
        rig.advance(kRetryTime);
        QVERIFY(!rig.peripheral(1).isConnected());
        QCOMPARE(vm.link().connectionState, BleConnectionState::scanning);

        rig.peripheral(0).setInRange(true);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QVERIFY(rig.peripheral(0).isConnected());
        QVERIFY(!rig.peripheral(1).isConnected());
        QCOMPARE(vm.deviceStore()->savedDevices().size(), 1);
    }

    // A pairing that failed leaves its attempt behind; the search then
    // reaches another saved controller, which must not take it over.
    void anotherControllerReconnectedTakesNothingFromTheAttempt()
    {
        AppRig rig(false);
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.peripheral(1).setKnownToSystem(false);
        rig.peripheral(1).setInRange(false);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        // A PIN the controller refuses, which is why the sheet is open after the login time.
        vm.loginFlow()->connectToScanned(rig.scanned(0), QStringLiteral("1111"), true);
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.loginFlow()->showPinDialog());
        vm.loginFlow()->setShowPinDialog(false);

        // Swapping the ranges drops the refused connection and leaves controller 1 as the one the
        // search can reach.
        rig.peripheral(1).setInRange(true);
        rig.peripheral(0).setInRange(false);
        rig.advance(kRetryTime + AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QVERIFY(rig.controller(1).isLoggedIn());
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
        QVERIFY(!vm.loginFlow()->hasPendingConnectScanned());
        // Controller 1 keeps its own PIN instead of the attempt's 1111, and controller 0's entry
        // stays without one because that PIN never logged in.
        QCOMPARE(stored(rig, 1)->savedPin, std::optional<QString>(rig.controllerPin(1)));
        QVERIFY(!stored(rig, 0)->savedPin.has_value());
    }
};

// Runs without a GUI application; the moc include is needed because the Q_OBJECT class is defined
// in a source file.
QTEST_GUILESS_MAIN(tst_ViewModelReconnect)
#include "tst_ViewModelReconnect.moc"
