#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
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
        connect(vm.loginFlow(), &LoginFlow::showPinDialogChanged, &vm,
                [&] { sheetValues.append(vm.loginFlow()->showPinDialog()); });

        rig.advance(kStartup + AppRig::kLoginTime);
        QCOMPARE(vm.deviceStore()->savedDevices().size(), 2);
        QVERIFY(!rig.central().isScanning());
        QVERIFY(!rig.peripheral(0).isConnected());
        QVERIFY(!authWritten(rig, 0));
        QVERIFY(!sheetValues.contains(true));

        rig.credentials().setStalled(false);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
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
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticating);
        QVERIFY(!vm.loginFlow()->showPinDialog());
        QVERIFY(!authWritten(rig, 0));

        rig.credentials().setStalled(false);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().authenticated(), remembered);
        QCOMPARE(vm.loginFlow()->showPinDialog(), !remembered);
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
        connect(vm.loginFlow(), &LoginFlow::showPinDialogChanged, &vm,
                [&] { sheetValues.append(vm.loginFlow()->showPinDialog()); });

        vm.loginFlow()->connectToDeviceId(rig.controllerId(0));
        rig.advance(AppRig::kLoginTime);
        QVERIFY(!rig.peripheral(0).isConnected());
        QVERIFY(!sheetValues.contains(true));

        rig.credentials().setStalled(false);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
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
        rig.advance(kStartup + AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticating);
        QVERIFY(vm.loginFlow()->showPinDialog());
        QCOMPARE(vm.loginFlow()->pinSaveNotice(), LoginFlow::kPinNotSavableNotice);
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
        QCOMPARE(vm.loginFlow()->pinSaveNotice(), LoginFlow::kPinNotSavableNotice);
        QVERIFY(!vm.loginFlow()->pinSaveNotice().isEmpty());

        QSignalSpy notice(vm.loginFlow(), &LoginFlow::pinSaveNoticeChanged);
        rig.credentials().setAnswering(true);
        rig.advance(kStartup);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
        rig.advance(AppRig::kLoginTime);
        QCOMPARE(vm.link().connectionState, BleConnectionState::authenticated);
        QCOMPARE(rig.credentials().peek(DeviceStore::kStorageKey, rig.controllerId(0)),
                 std::optional(rig.controllerPin(0)));
        QVERIFY(vm.loginFlow()->pinSaveNotice().isEmpty());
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
        rig.advance(kStartup + AppRig::kLoginTime);
        QVERIFY(rig.viewModel().link().authenticated());

        rig.credentials().setLocked(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not store the PIN of ")));
        rig.viewModel().loginFlow()->changePin(QStringLiteral("2468"));
        rig.advance(500);
        QCOMPARE(rig.controller(0).pin(), QStringLiteral("2468"));
        QCOMPARE(rig.viewModel().loginFlow()->pinChangeNotice(), LoginFlow::kPinNotStoredNotice);

        rig.stop();
        rig.credentials().setLocked(false);
        rig.clearWrittenCommands(0);
        rig.start();
        MainViewModel &vm = rig.viewModel();
        rig.advance(kStartup + AppRig::kLoginTime);
        QVERIFY(!authWritten(rig, 0));
        QVERIFY(vm.loginFlow()->showPinDialog());
        QVERIFY(!vm.loginFlow()->pinRefused());
        QCOMPARE(vm.loginFlow()->pinChangeNotice(), LoginFlow::kPinNotStoredBeforeNotice);
        QCOMPARE(rig.credentials().peek(DeviceStore::kStorageKey, rig.controllerId(0)), std::optional(oldPin));

        vm.loginFlow()->submitPin(QStringLiteral("2468"), true);
        rig.advance(AppRig::kLoginTime);
        QVERIFY(vm.link().authenticated());
        QCOMPARE(rig.credentials().peek(DeviceStore::kStorageKey, rig.controllerId(0)),
                 std::optional(QStringLiteral("2468")));
        QVERIFY(vm.loginFlow()->pinChangeNotice().isEmpty());
        rig.restart();
        rig.advance(kStartup + AppRig::kLoginTime);
        QVERIFY(rig.viewModel().link().authenticated());
    }
};

QTEST_GUILESS_MAIN(tst_ViewModelKeyring)
#include "tst_ViewModelKeyring.moc"
