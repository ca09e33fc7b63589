#include "AppRig.h"
#include "LinkPartSpy.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "link/DriveControl.h"
#include "model/DeviceStore.h"

#include <QSignalSpy>
#include <QTest>

// The screens see one controller at a time, whatever order the driver pairs,
// switches, scans and deletes in, and never a link that hangs or lies.
class tst_ViewModelOneController : public QObject
{
    Q_OBJECT

private:
    static constexpr qint64 kStartup = MainViewModel::kStartupReconnectDelay.count() + 100;

    static std::optional<SavedDevice> stored(AppRig &rig, int index)
    {
        return rig.viewModel().storedDevice(rig.controllerId(index));
    }

    // Scans and pairs controller \a index with its PIN, remembered.
    static void pair(AppRig &rig, int index) { rig.logIn(index); }

    // Moves the link and the controllers on by \a ms without delivering
    // what the link posted to the view model: it lands one turn later.
    static void advanceLinkOnly(AppRig &rig, qint64 ms)
    {
        for (qint64 i = 0; i < ms; ++i)
            rig.clock().advance(1);
    }

private slots:
    void init() { failOnAnyWarning(); }

    // While front-up is held on the second controller, the first one's
    // relay reports would put the lamp out.
    void pairingSecondEndsTheFirst()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        pair(rig, 0);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        pair(rig, 1);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
        QVERIFY(!rig.peripheral(0).isConnected());
        QVERIFY(!rig.controller(0).isSessionOpen());

        vm.bleManager()->writeWithoutResponse(QStringLiteral("R1:ON"));
        rig.advance(1000);
        QVERIFY(vm.link().relayStates.at(0));
        QList<bool> frontUp;
        connect(&vm, &MainViewModel::linkChanged, &vm, [&](LinkState::Parts parts) {
            if (parts & LinkState::Part::relayStates)
                frontUp.append(vm.link().relayStates.at(0));
        });
        rig.advance(4000);
        QVERIFY(frontUp.size() >= 3);
        QVERIFY(!frontUp.contains(false));
        vm.bleManager()->writeWithoutResponse(QStringLiteral("R1:OFF"));
        rig.advance(1000);
        QVERIFY(!rig.controller(1).relays()[0]);
        QVERIFY(!rig.controller(0).relays()[0]);
    }

    // Pairing again the controller that is connected, and going back to the
    // first one after pairing both: each logs in, none hangs in "connecting".
    void switchingNeverHangs()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        pair(rig, 0);
        pair(rig, 0);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        QVERIFY(rig.controller(0).isLoggedIn());

        pair(rig, 1);
        vm.loginFlow()->connectToDeviceId(rig.controllerId(0));
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(0));
        QVERIFY(rig.controller(0).isLoggedIn());
        QVERIFY(!rig.peripheral(1).isConnected());

        // The connected one again, from the saved list.
        vm.loginFlow()->connectToDeviceId(rig.controllerId(0));
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QVERIFY(!vm.loginFlow()->showPinDialog());
        QCOMPARE(vm.deviceStore()->savedDevices().size(), 2);
    }

    // Values the link took in just before the delete must not reach the
    // screens after it, nor stay on them.
    void deletedControllerLeavesNoValues()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        pair(rig, 0);
        vm.bleManager()->writeWithoutResponse(QStringLiteral("R3:ON"));
        rig.advance(1500);
        QVERIFY(vm.link().relayStates.at(2));
        QVERIFY(vm.link().pressures.at(0) > 0);

        rig.peripheral(0).notify("P:11,22,33");
        advanceLinkOnly(rig, AppRig::kNotifyTime);
        QCOMPARE(vm.bleManager()->pressures(), QList<float>({11, 22, 33}));
        vm.deleteDevice(*vm.activeDevice());
        rig.settle();
        QVERIFY(!rig.peripheral(0).isConnected());
        QCOMPARE(vm.link().pressures, QList<float>({0, 0, 0}));
        QCOMPARE(vm.link().voltages, QList<float>({0, 0, 0}));
        QCOMPARE(vm.link().relayStates, QList<bool>({false, false, false, false}));
        QCOMPARE(vm.link().holdState, HoldState{});
        QCOMPARE(vm.link().calibrations, defaultCalibrations());
        rig.advance(5000);
        QCOMPARE(vm.link().pressures, QList<float>({0, 0, 0}));
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);
        QVERIFY(!stored(rig, 0));
    }

    // The login of a controller being paired is done at the link, but not yet
    // seen by the view model, when the driver deletes it: it stays deleted.
    void deleteDuringPairingStaysDeleted()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
        for (int i = 0;
             i < AppRig::kLoginTime && vm.bleManager()->connectionState() != BleConnectionState::authenticated; ++i)
            advanceLinkOnly(rig, 1);
        QCOMPARE(vm.bleManager()->connectionState(), BleConnectionState::authenticated);
        QVERIFY(vm.loginFlow()->hasPendingConnectScanned());

        vm.deleteDevice(*vm.activeDevice());
        rig.advance(AppRig::kLoginTime);
        QVERIFY(!stored(rig, 0));
        QVERIFY(vm.deviceStore()->savedDevices().isEmpty());
        QVERIFY(!vm.hasActiveDevice());
        QVERIFY(!vm.loginFlow()->hasPendingConnectScanned());
        QCOMPARE(rig.credentials().size(), 0);
        QCOMPARE(vm.link().connectionState, BleConnectionState::disconnected);
    }

    // Deleting a controller that is not the active one keeps the link and its values.
    void deleteOtherKeepsTheLink()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        pair(rig, 0);
        pair(rig, 1);
        vm.deleteDevice(vm.storedDevice(rig.controllerId(0)).value());
        rig.advance(1000);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(vm.activeDeviceId(), rig.controllerId(1));
        QVERIFY(vm.link().pressures.at(0) > 0);
        QVERIFY(rig.peripheral(1).isConnected());
    }

    // The scan section's magnifier while logged in: the session goes on as it
    // was (readings, commands, drive controls), the scan is told by
    // manualScanning alone; nothing is paired or remembered again.
    void scanWhileLoggedInKeepsTheSession()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        pair(rig, 0);
        // A PIN changed since the login: a second run of the login steps
        // would remember the old one again.
        vm.loginFlow()->changePin(QStringLiteral("1357"));
        rig.advance(500);
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(QStringLiteral("1357")));
        const QList<SavedDevice> saved = vm.deviceStore()->savedDevices();
        rig.clearWrittenCommands(0);

        QList<BleConnectionState> seen;
        connect(&vm, &MainViewModel::linkChanged, &vm, [&](LinkState::Parts parts) {
            if (parts & LinkState::Part::connectionState)
                seen.append(vm.link().connectionState);
        });
        LinkPartSpy pressures(vm, LinkState::Part::pressures);
        vm.bleManager()->startScan();
        rig.advance(1000);
        QVERIFY(vm.link().manualScanning);
        QVERIFY(vm.link().authenticated());
        QCOMPARE(vm.link().scannedDevices.size(), 2);
        QVERIFY(pressures.count() > 0);
        QVERIFY(vm.link().pressures.at(0) > 0);

        // The controls work during the scan.
        vm.bleManager()->holdOff();
        rig.advance(500);
        vm.bleManager()->switchRelays(DriveControl::frontUp, true);
        rig.advance(500);
        QVERIFY(vm.link().manualScanning);
        QVERIFY(vm.link().relayStates.contains(true));
        vm.bleManager()->switchRelays(DriveControl::frontUp, false);
        rig.advance(1500);
        QCOMPARE(vm.link().relayStates, (QList<bool>{false, false, false, false}));
        QVERIFY(rig.writtenCommands(0).contains(QStringLiteral("HOLD:OFF")));

        rig.advance(BleManager::kManualScanDuration.count());
        QVERIFY(!vm.link().manualScanning);
        QVERIFY(seen.isEmpty());
        QVERIFY(vm.link().authenticated());
        QCOMPARE(vm.deviceStore()->savedDevices(), saved);
        QCOMPARE(stored(rig, 0)->savedPin, std::optional<QString>(QStringLiteral("1357")));
        QCOMPARE(rig.controller(0).pin(), QStringLiteral("1357"));
    }

    // A login that ends while the scan runs still runs the login steps.
    void loginFinishedDuringScanIsSaved()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(1), QStringLiteral("1111"), true);
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.loginFlow()->showPinDialog());
        vm.loginFlow()->submitPin(rig.controllerPin(1), true);
        vm.loginFlow()->setShowPinDialog(false);
        vm.bleManager()->startScan();
        rig.advance(BleManager::kManualScanDuration.count() + 500);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(stored(rig, 1)->savedPin, std::optional<QString>(rig.controllerPin(1)));
        QVERIFY(!vm.loginFlow()->hasPendingConnectScanned());
    }
};

QTEST_GUILESS_MAIN(tst_ViewModelOneController)
#include "tst_ViewModelOneController.moc"
