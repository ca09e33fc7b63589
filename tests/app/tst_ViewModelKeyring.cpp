#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The view model while the keyring is slow or missing: nothing logs in with
// a PIN not read yet, no PIN sheet opens because a read is still running,
// and the PIN sheets say when no PIN can be remembered.
class tst_ViewModelKeyring : public QObject
{
    Q_OBJECT

private:
    static constexpr qint64 kLoginTime = 2000;
    static constexpr qint64 kStartup = MainViewModel::kStartupReconnectDelay.count() + 100;

    static bool authWritten(AppRig &rig, int index)
    {
        for (const QString &command : rig.writtenCommands(index)) {
            if (command.startsWith(QLatin1String("AUTH:")))
                return true;
        }
        return false;
    }

private slots:
    void init() { failOnAnyWarning(); }

    // The start-up reconnection with the keyring stalled: the link starts only
    // once the PINs are read, and logs in with them.
    void startupReconnectWaitsForPinsBeingRead()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.seedSavedDevice(1, rig.controllerPin(1));
        rig.credentials().setStalled(true);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        QList<bool> sheetValues;
        connect(&vm, &MainViewModel::showPinDialogChanged, &vm, [&] { sheetValues.append(vm.showPinDialog()); });

        rig.advance(kStartup + kLoginTime);
        QCOMPARE(vm.savedDevices().size(), 2);
        QVERIFY(!rig.central().isScanning());
        QVERIFY(!rig.peripheral(0).isConnected());
        QVERIFY(!authWritten(rig, 0));
        QVERIFY(!sheetValues.contains(true));

        rig.credentials().setStalled(false);
        rig.advance(kLoginTime);
        QCOMPARE(vm.connectionState(), BleConnectionState::authenticated);
        QVERIFY(rig.writtenCommands(0).contains(QStringLiteral("AUTH:") + rig.controllerPin(0)));
        QCOMPARE(vm.activeDevice()->savedPin, std::optional(rig.controllerPin(0)));
        QVERIFY(!sheetValues.contains(true));
    }

    // A link that reaches the controller by itself while the PIN is still
    // being read goes on once the read ends (the start-up reconnection takes
    // it over): with the PIN, or with the sheet.
    void loginReachedDuringAReadGoesOnAfterIt_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::newRow("PIN remembered") << true;
        QTest::newRow("no PIN remembered") << false;
    }
    void loginReachedDuringAReadGoesOnAfterIt()
    {
        QFETCH(bool, remembered);
        AppRig rig(false);
        rig.seedSavedDevice(0, remembered ? std::optional(rig.controllerPin(0)) : std::nullopt);
        rig.credentials().setStalled(true);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.settle();
        vm.bleManager()->connect(rig.controllerId(0), std::nullopt);
        rig.advance(kLoginTime);
        QCOMPARE(vm.connectionState(), BleConnectionState::authenticating);
        QVERIFY(!vm.showPinDialog());
        QVERIFY(!authWritten(rig, 0));

        rig.credentials().setStalled(false);
        rig.advance(kLoginTime);
        QCOMPARE(vm.isAuthenticated(), remembered);
        QCOMPARE(vm.showPinDialog(), !remembered);
    }

    // A saved controller chosen while its PIN is still being read connects
    // when the PIN is there, without asking for it.
    void connectWaitsForThePinBeingRead()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.credentials().setStalled(true);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.settle();
        QList<bool> sheetValues;
        connect(&vm, &MainViewModel::showPinDialogChanged, &vm, [&] { sheetValues.append(vm.showPinDialog()); });

        vm.connectToDeviceId(rig.controllerId(0));
        rig.advance(kLoginTime);
        QVERIFY(!rig.peripheral(0).isConnected());
        QVERIFY(!sheetValues.contains(true));

        rig.credentials().setStalled(false);
        rig.advance(kLoginTime);
        QCOMPARE(vm.connectionState(), BleConnectionState::authenticated);
        QVERIFY(rig.controller(0).isLoggedIn());
        QVERIFY(!sheetValues.contains(true));
    }

    // A read that failed is no PIN being read: the PIN sheet asks for it, and
    // the notice says it cannot be remembered.
    void failedReadAsksForThePin()
    {
        AppRig rig(false);
        rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.credentials().setFailReads(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not read the PIN of ")));
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + kLoginTime);
        QCOMPARE(vm.connectionState(), BleConnectionState::authenticating);
        QVERIFY(vm.showPinDialog());
        QCOMPARE(vm.pinSaveNotice(), MainViewModel::kPinNotSavableNotice);
    }

    // No Secret Service: the notice shows until the keyring answers again.
    void noticeWhileNoPinCanBeRemembered()
    {
        AppRig rig(false);
        rig.credentials().setAnswering(false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no keyring .* answers")));
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.settle();
        QCOMPARE(vm.pinSaveNotice(), MainViewModel::kPinNotSavableNotice);
        QVERIFY(!vm.pinSaveNotice().isEmpty());

        QSignalSpy notice(&vm, &MainViewModel::pinSaveNoticeChanged);
        rig.credentials().setAnswering(true);
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
        rig.advance(kLoginTime);
        QCOMPARE(vm.connectionState(), BleConnectionState::authenticated);
        QCOMPARE(rig.credentials().peek(DeviceStore::kStorageKey, rig.controllerId(0)),
                 std::optional(rig.controllerPin(0)));
        QVERIFY(vm.pinSaveNotice().isEmpty());
        QCOMPARE(notice.count(), 1);
    }

    // A PIN change the keyring did not take, and the app closed before a
    // retry could keep it: the next start knows the keyring's PIN is the old
    // one. It is not sent (the controller would refuse it, and the refusal
    // would forget the entry); the PIN sheet asks, says why, and the PIN
    // typed there is kept.
    void pinChangeTheKeyringMissedIsNotLostAtRestart()
    {
        AppRig rig(false);
        const QString oldPin = rig.controllerPin(0);
        rig.seedSavedDevice(0, oldPin);
        rig.start();
        rig.advance(kStartup + kLoginTime);
        QVERIFY(rig.viewModel().isAuthenticated());

        rig.credentials().setLocked(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not store the PIN of ")));
        rig.viewModel().changePin(QStringLiteral("2468"));
        rig.advance(500);
        QCOMPARE(rig.controller(0).pin(), QStringLiteral("2468"));
        QCOMPARE(rig.viewModel().pinChangeNotice(), MainViewModel::kPinNotStoredNotice);

        rig.stop();
        rig.credentials().setLocked(false);
        rig.clearWrittenCommands(0);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + kLoginTime);
        QVERIFY(!authWritten(rig, 0));
        QVERIFY(vm.showPinDialog());
        QVERIFY(!vm.pinRefused());
        QCOMPARE(vm.pinChangeNotice(), MainViewModel::kPinNotStoredBeforeNotice);
        QCOMPARE(rig.credentials().peek(DeviceStore::kStorageKey, rig.controllerId(0)), std::optional(oldPin));

        vm.submitPin(QStringLiteral("2468"), true);
        rig.advance(kLoginTime);
        QVERIFY(vm.isAuthenticated());
        QCOMPARE(rig.credentials().peek(DeviceStore::kStorageKey, rig.controllerId(0)),
                 std::optional(QStringLiteral("2468")));
        QVERIFY(vm.pinChangeNotice().isEmpty());
        rig.restart();
        rig.advance(kStartup + kLoginTime);
        QVERIFY(rig.viewModel().isAuthenticated());
    }
};

QTEST_GUILESS_MAIN(tst_ViewModelKeyring)
#include "tst_ViewModelKeyring.moc"
