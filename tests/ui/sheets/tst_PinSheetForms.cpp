/*
 * Drives the PIN sheet, the sheet that sets a PIN after a master login and the device's PIN change
 * sheet against a simulated controller. A test first brings the rig to a known link state, hands
 * the form the view model's login flow, fills in fields and submits. It then moves simulated time
 * on and compares the commands the controller received, the flags of the login flow, the
 * controller's PIN and the remembered PIN. Some tests restart the app on the same rig, which shows
 * whether what was remembered really logs in. Tests of plain field behaviour use a form alone,
 * with no rig.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"
#include "ui/sheets/ChangePinAfterMasterForm.h"
#include "ui/sheets/DeviceChangePinForm.h"
#include "ui/sheets/PinSheetForm.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Both values come from the simulator's default settings, so the tests follow it. Rows that type
// 4962 literally and expect a login hold only while the controller starts with that PIN.
const QString kMasterPassword = SimulatorSettings{}.masterPassword;
const QString kFactoryPin = SimulatorSettings{}.factoryPin;
} // namespace

// The sheets' actions against a view model whose link talks to a simulated controller.
class TestPinSheetForms : public QObject
{
    Q_OBJECT

    /// A saved controller without a remembered PIN, reconnected at start-up:
    /// the link waits for a PIN and the view model asks for the PIN sheet.
    bool waitForPinSheet()
    {
        // Built with false and started by hand below, so that the saved device is in place before
        // the app starts and looks for it.
        m_rig = std::make_unique<AppRig>(false);
        m_rig->seedSavedDevice(0, std::nullopt);
        m_rig->start();
        m_rig->advance(2000);
        // Drops what the start-up wrote, so a test compares only the commands it causes itself.
        m_rig->clearWrittenCommands(0);
        // Callers wrap this in QVERIFY: true means the sheet is asked for and no PIN is already
        // waiting to be sent, the state that the submit tests start from.
        return m_rig->viewModel().loginFlow()->showPinDialog() && !m_rig->viewModel().loginFlow()->hasPendingPinValue();
    }

    /// Paired with controller 0 (its PIN remembered) and logged in, its login follow-ups written.
    bool logIn()
    {
        m_rig = std::make_unique<AppRig>();
        const bool loggedIn = m_rig->logIn();
        // Cleared whether or not the login worked; the caller judges the returned result.
        m_rig->clearWrittenCommands(0);
        return loggedIn;
    }

    QStringList writtenCommands() const { return m_rig->writtenCommands(0); }
    QString controllerPinNow() const { return m_rig->controller(0).pin(); }

    /// The remembered PIN of controller 0, empty when none.
    QString rememberedPin() const
    {
        // A device that is not stored and a device stored without a PIN both give an empty string,
        // so a comparison with an empty string cannot tell them apart.
        for (const SavedDevice &device : m_rig->viewModel().deviceStore()->savedDevices()) {
            if (device.id == m_rig->controllerId(0))
                return device.savedPin.value_or(QString());
        }
        return {};
    }

private slots:
    void init() { failOnAnyWarning(); }
    // Every test that needs a rig builds its own; for the others this resets an empty pointer,
    // which does nothing.
    void cleanup() { m_rig.reset(); }

    void pinSheet_startsInPinModeWithSaveOn()
    {
        PinSheetForm form;
        // Checked on a form without a login flow: the start values and the titles do not depend on
        // a link.
        QCOMPARE(form.pinInput(), QString());
        QCOMPARE(form.masterInput(), QString());
        QCOMPARE(form.showMaster(), false);
        QCOMPARE(form.savePin(), true);
        QCOMPARE(form.title(), QStringLiteral("PIN KÓD"));
        form.setShowMaster(true);
        QCOMPARE(form.title(), QStringLiteral("MESTERJELSZÓ"));
    }

    void pinSheet_pinInputIsFiltered()
    {
        PinSheetForm form;
        QSignalSpy changed(&form, &PinSheetForm::pinInputChanged);
        // Characters that are not digits drop out and the rest close up: "4-9 6.2" becomes 4962.
        form.setPinInput(QStringLiteral("4-9 6.2"));
        QCOMPARE(form.pinInput(), QStringLiteral("4962"));
        // A rejected fifth digit still notifies, so a field showing it reverts.
        form.setPinInput(QStringLiteral("49627"));
        QCOMPARE(form.pinInput(), QStringLiteral("4962"));
        // One notification for each call, although the second left the value as it was.
        QCOMPARE(changed.count(), 2);
    }

    void pinSheet_submitInPinMode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("savePin");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("remembered");

        // The commands expected at the controller decide the branch taken in the test: an empty
        // list means that the form must not have handed over a PIN at all.
        QTest::newRow("three digits send nothing") << "496" << true << QStringList() << false << "";
        QTest::newRow("four digits, save on") << "4962" << true << QStringList{"AUTH:4962"} << true << "4962";
        QTest::newRow("four digits, save off") << "4962" << false << QStringList{"AUTH:4962"} << true << "";
        // The save switch is on in this row, yet nothing is remembered, because remembering
        // depends on the controller accepting the PIN.
        QTest::newRow("wrong pin is sent, not remembered") << "1111" << true << QStringList{"AUTH:1111"} << false << "";
    }

    void pinSheet_submitInPinMode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, savePin);
        QFETCH(QStringList, written);
        QFETCH(bool, loggedIn);
        QFETCH(QString, remembered);

        QVERIFY(waitForPinSheet());
        MainViewModel &vm = m_rig->viewModel();

        PinSheetForm form;
        form.setLoginFlow(vm.loginFlow());
        form.setPinInput(typed);
        form.setSavePin(savePin);
        form.submit();
        // Looked at before simulated time moves, while a submitted PIN is still pending along with
        // the save choice made for it.
        if (written.isEmpty()) {
            QVERIFY(!vm.loginFlow()->hasPendingPinValue());
        } else {
            QCOMPARE(vm.loginFlow()->pendingPinValue(), std::optional<QString>(typed));
            QCOMPARE(vm.loginFlow()->pendingSavePin(), savePin);
        }
        // Advancing by zero runs only what is due now, so the command can be checked apart from
        // the controller's answer; the 500 ms below bring that.
        m_rig->advance(0);
        QCOMPARE(writtenCommands(), written);
        m_rig->advance(500);
        QCOMPARE(vm.link().authenticated(), loggedIn);
        // The sheet closes only through a successful login; three digits or a wrong PIN leave it
        // open.
        QCOMPARE(vm.loginFlow()->showPinDialog(), !loggedIn);
        QCOMPARE(rememberedPin(), remembered);
    }

    void pinSheet_submitInMasterMode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("accepted");

        // Unlike the PIN field, the master field has no minimum length, so an empty one still
        // sends a command and the controller refuses it.
        QTest::newRow("empty field sends the prefix alone") << ""
                                                            << "AUTH_MASTER:" << false;
        // The password is sent untrimmed: the space on each side of the x must arrive in the
        // command.
        QTest::newRow("spaces are kept") << " x "
                                         << "AUTH_MASTER: x " << false;
        QTest::newRow("right password") << kMasterPassword << QStringLiteral("AUTH_MASTER:") + kMasterPassword << true;
    }

    void pinSheet_submitInMasterMode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, command);
        QFETCH(bool, accepted);

        QVERIFY(waitForPinSheet());
        MainViewModel &vm = m_rig->viewModel();

        PinSheetForm form;
        form.setLoginFlow(vm.loginFlow());
        form.setPinInput(QStringLiteral("4962")); // ignored in master mode
        form.setShowMaster(true);
        form.setMasterInput(typed);
        form.submit();
        m_rig->advance(0);

        QCOMPARE(writtenCommands(), QStringList{command});
        // The PIN typed earlier must not become pending, since the form submits only the field of
        // the mode it is in.
        QVERIFY(!vm.loginFlow()->hasPendingPinValue());
        m_rig->advance(500);
        // An accepted master password swaps one sheet for the other: the request to set a new PIN
        // opens and the PIN sheet closes. A refused one leaves the PIN sheet as it was.
        QCOMPARE(vm.loginFlow()->showChangePinAfterMaster(), accepted);
        QCOMPARE(vm.loginFlow()->showPinDialog(), !accepted);
    }

    // The save switch counts on the master route too: the PIN set after the
    // master login is remembered when it was on, and the next start logs in.
    void pinSheet_masterRouteRemembersTheNewPin_data()
    {
        QTest::addColumn<bool>("savePin");
        QTest::newRow("save on") << true;
        QTest::newRow("save off") << false;
    }
    void pinSheet_masterRouteRemembersTheNewPin()
    {
        QFETCH(bool, savePin);
        QVERIFY(waitForPinSheet());
        MainViewModel &vm = m_rig->viewModel();
        PinSheetForm form;
        form.setLoginFlow(vm.loginFlow());
        // The choice is made on the first sheet, but takes effect only when the second form saves
        // the new PIN.
        form.setSavePin(savePin);
        form.setShowMaster(true);
        form.setMasterInput(kMasterPassword);
        form.submit();
        m_rig->advance(500);
        QVERIFY(vm.loginFlow()->showChangePinAfterMaster());
        ChangePinAfterMasterForm newPin;
        newPin.setLoginFlow(vm.loginFlow());
        newPin.setNewPin(QStringLiteral("2468"));
        newPin.save();
        m_rig->advance(500);
        // The controller takes the new PIN in both rows; the save switch decides only what is
        // remembered here.
        QCOMPARE(controllerPinNow(), QStringLiteral("2468"));
        QCOMPARE(rememberedPin(), savePin ? QStringLiteral("2468") : QString());

        m_rig->restart();
        // Waits out the delay before the reconnection at start-up, then leaves 3 seconds for
        // connecting and logging in.
        m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 3000);
        // With the switch on, 2468 is remembered and the restart logs in with it. With it off
        // nothing is remembered, so the link stays logged out and the sheet asks again.
        QCOMPARE(m_rig->viewModel().link().authenticated(), savePin);
        QCOMPARE(m_rig->viewModel().loginFlow()->showPinDialog(), !savePin);
    }

    void pinSheet_refusalShowsInItsMode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("pinModeText");
        QTest::addColumn<QString>("masterModeText");

        const QString pinText = QStringLiteral("Hibás PIN, próbáld újra.");
        const QString masterText = QStringLiteral("Hibás mesterjelszó, próbáld újra.");
        QTest::newRow("wrong PIN") << "1111" << false << pinText << "";
        QTest::newRow("wrong master password") << "nope" << true << "" << masterText;
        QTest::newRow("right PIN") << kFactoryPin << false << ""
                                   << "";
    }

    // The controller's answer to the sheet's own attempt, shown in the mode it was made in.
    void pinSheet_refusalShowsInItsMode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, master);
        QFETCH(QString, pinModeText);
        QFETCH(QString, masterModeText);

        QVERIFY(waitForPinSheet());
        PinSheetForm form;
        form.setLoginFlow(m_rig->viewModel().loginFlow());
        // Opening the sheet while the link merely waits for a PIN must not look like a refusal.
        QCOMPARE(form.refusalText(), QString());
        form.setShowMaster(master);
        if (master)
            form.setMasterInput(typed);
        else
            form.setPinInput(typed);
        // Attached after the mode and the text are set, so that only the controller's answer can
        // raise the signal.
        QSignalSpy changed(&form, &PinSheetForm::refusalTextChanged);
        form.submit();
        m_rig->advance(500);
        // The signal must come exactly when one of the two modes has a text to show; the right PIN
        // raises none.
        QCOMPARE(changed.isEmpty(), pinModeText.isEmpty() && masterModeText.isEmpty());
        // Both modes are read after the one attempt: the mode that made it shows its text and the
        // other stays empty.
        form.setShowMaster(false);
        QCOMPARE(form.refusalText(), pinModeText);
        form.setShowMaster(true);
        QCOMPARE(form.refusalText(), masterModeText);
    }

    // A sheet opened after the refusal (a pairing refused while its sheet had
    // closed) shows it; the next real edit clears it, a dropped character does not.
    void pinSheet_refusalLastsUntilTheNextEdit_data()
    {
        QTest::addColumn<bool>("master");
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<QString>("edit");
        // The PIN field drops the "x", so its value does not change. The master field filters
        // nothing in this way, so its row has no rejected text and skips that step.
        QTest::newRow("PIN field") << false << "x"
                                   << "4";
        QTest::newRow("master field") << true << ""
                                      << "p";
    }

    void pinSheet_refusalLastsUntilTheNextEdit()
    {
        QFETCH(bool, master);
        QFETCH(QString, rejected);
        QFETCH(QString, edit);

        m_rig = std::make_unique<AppRig>();
        m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 100);
        m_rig->scanForControllers();
        MainViewModel &vm = m_rig->viewModel();
        if (master) {
            // A refused PIN leaves a connected link that waits for a login, and the wrong master
            // password needs such a link to be refused over.
            vm.loginFlow()->connectToScanned(m_rig->scanned(0), QStringLiteral("1111"), false);
            m_rig->advance(2000);
            vm.loginFlow()->submitMasterPassword(QStringLiteral("nope"));
        } else {
            vm.loginFlow()->connectToScanned(m_rig->scanned(0), QStringLiteral("1111"), false);
        }
        m_rig->advance(2000);
        QVERIFY(vm.loginFlow()->showPinDialog());

        PinSheetForm form;
        form.setLoginFlow(vm.loginFlow());
        form.setShowMaster(master);
        QVERIFY(!form.refusalText().isEmpty());
        if (!rejected.isEmpty()) {
            // Filtered to nothing, the field stays empty as before, so the refusal must still be
            // shown.
            form.setPinInput(rejected);
            QVERIFY(!form.refusalText().isEmpty());
        }
        if (master)
            form.setMasterInput(edit);
        else
            form.setPinInput(edit);
        QCOMPARE(form.refusalText(), QString());
        // An edit clears the refusal in the login flow itself and not only in this form, so a
        // sheet opened afterwards would not show it again.
        QVERIFY(!vm.loginFlow()->pinRefused());
        QVERIFY(!vm.loginFlow()->masterPasswordRefused());
    }

    void pinSheet_modeSwitchesKeepBothFields()
    {
        PinSheetForm form;
        // Each mode has its own field, and switching must neither clear one nor copy it into the
        // other; even a PIN that is only half typed stays.
        form.setPinInput(QStringLiteral("12"));
        form.setShowMaster(true);
        form.setMasterInput(QStringLiteral("secret"));
        form.setShowMaster(false);
        QCOMPARE(form.pinInput(), QStringLiteral("12"));
        form.setShowMaster(true);
        QCOMPARE(form.masterInput(), QStringLiteral("secret"));
    }

    void pinSheet_cancelClosesThroughTheFlag()
    {
        QVERIFY(waitForPinSheet());
        MainViewModel &vm = m_rig->viewModel();
        PinSheetForm form;
        form.setLoginFlow(vm.loginFlow());
        // A complete PIN is typed first, so that an empty list of commands proves cancelling does
        // not submit it.
        form.setPinInput(QStringLiteral("4962"));
        form.cancel();
        QVERIFY(!vm.loginFlow()->showPinDialog());
        m_rig->advance(0);
        QCOMPARE(writtenCommands(), QStringList());
    }

    void changePinAfterMaster_save_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<QStringList>("written");

        QTest::newRow("empty") << "" << false << QStringList();
        QTest::newRow("three digits") << "123" << false << QStringList();
        QTest::newRow("four digits") << "1234" << true << QStringList{"SET_PIN:1234"};
    }

    void changePinAfterMaster_save()
    {
        QFETCH(QString, typed);
        QFETCH(bool, canSave);
        QFETCH(QStringList, written);

        QVERIFY(waitForPinSheet());
        MainViewModel &vm = m_rig->viewModel();
        // Goes straight to the login flow, since only the sheet that follows is tested here.
        vm.loginFlow()->submitMasterPassword(kMasterPassword);
        m_rig->advance(500);
        QVERIFY(vm.loginFlow()->showChangePinAfterMaster());
        // Removes the master login's own command, so the list compared below holds only what
        // save() writes.
        m_rig->clearWrittenCommands(0);

        ChangePinAfterMasterForm form;
        form.setLoginFlow(vm.loginFlow());
        form.setNewPin(typed);
        QCOMPARE(form.canSave(), canSave);
        // Called even when canSave() is false: the form itself must refuse, not just a disabled
        // button.
        form.save();
        m_rig->advance(200);

        QCOMPARE(writtenCommands(), written);
        // After a refused save the sheet stays open and the controller keeps its factory PIN.
        QCOMPARE(vm.loginFlow()->showChangePinAfterMaster(), !canSave);
        QCOMPARE(controllerPinNow(), canSave ? typed : kFactoryPin);
    }

    // A new PIN the keyring refuses: the sheet stays and says so, the write is
    // tried again, and once kept the sheet goes and a restart logs in with it.
    void deviceChangePin_keyringRefusesThePin()
    {
        QVERIFY(logIn());
        MainViewModel &vm = m_rig->viewModel();
        // Locked only after the login, so the first PIN was stored normally and only the new one
        // is refused.
        m_rig->credentials().setLocked(true);
        DeviceChangePinForm form;
        form.setLoginFlow(vm.loginFlow());
        QSignalSpy dismissed(&form, &DeviceChangePinForm::dismissRequested);
        form.setNewPin(QStringLiteral("2468"));
        // The failed write logs a warning, which init() would otherwise turn into a failure. It
        // must be announced before save(), and the test also fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not store the PIN of ")));
        form.save();
        m_rig->advance(500);
        // The controller already has the new PIN while the keyring does not, so dismissing the
        // sheet now would hide that the next start cannot log in.
        QCOMPARE(controllerPinNow(), QStringLiteral("2468"));
        QCOMPARE(dismissed.count(), 0);
        QCOMPARE(vm.loginFlow()->pinChangeNotice(),
                 QStringLiteral("Az új PIN nem került a kulcstartóba – újrapróbálom."));

        m_rig->credentials().setLocked(false);
        // One retry interval is enough: the next attempt finds the keyring unlocked.
        m_rig->advance(LoginFlow::kPinRetryInterval.count());
        // Reads the keyring directly, so the check does not rest on what the app holds in memory.
        QCOMPARE(m_rig->credentials().peek(DeviceStore::kStorageKey, m_rig->controllerId(0)),
                 std::optional(QStringLiteral("2468")));
        QVERIFY(vm.loginFlow()->pinChangeNotice().isEmpty());
        QCOMPARE(dismissed.count(), 1);

        m_rig->restart();
        m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 3000);
        QVERIFY(m_rig->viewModel().link().authenticated());
        QVERIFY(!m_rig->viewModel().loginFlow()->showPinDialog());
    }

    void deviceChangePin_titleNamesTheDevice()
    {
        DeviceChangePinForm form;
        form.setDeviceName(QStringLiteral("Zarvek Air Ride 02"));
        QCOMPARE(form.title(), QStringLiteral("PIN MÓDOSÍTÁS – Zarvek Air Ride 02"));
    }

    void deviceChangePin_save_data()
    {
        QTest::addColumn<bool>("useMaster");
        QTest::addColumn<QString>("masterPw");
        QTest::addColumn<QString>("newPin");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("controllerPin");

        // The order matters: the list is compared entry by entry, so SET_PIN going out before
        // AUTH_MASTER fails the row.
        QTest::newRow("master first, then the PIN")
            << true << kMasterPassword << "1234"
            << QStringList{QStringLiteral("AUTH_MASTER:") + kMasterPassword, "SET_PIN:1234"} << "1234";
        // The refused master password logs the controller out before SET_PIN
        // arrives; the sheet does not wait to find out.
        QTest::newRow("empty master sends the prefix alone")
            << true << ""
            << "1234" << QStringList{"AUTH_MASTER:", "SET_PIN:1234"} << kFactoryPin;
        // The master text is filled in but switched off, so it must not reach the controller.
        QTest::newRow("master off sends only the PIN") << false << "typed but off"
                                                       << "1234" << QStringList{"SET_PIN:1234"} << "1234";
        // A PIN that is too short holds back the master command as well; nothing is sent in part.
        QTest::newRow("three digits send nothing") << true << "pw"
                                                   << "123" << QStringList() << kFactoryPin;
    }

    void deviceChangePin_save()
    {
        QFETCH(bool, useMaster);
        QFETCH(QString, masterPw);
        QFETCH(QString, newPin);
        QFETCH(QStringList, written);
        QFETCH(QString, controllerPin);

        QVERIFY(logIn());
        MainViewModel &vm = m_rig->viewModel();

        DeviceChangePinForm form;
        form.setLoginFlow(vm.loginFlow());
        QSignalSpy dismissed(&form, &DeviceChangePinForm::dismissRequested);
        form.setUseMaster(useMaster);
        form.setMasterPw(masterPw);
        form.setNewPin(newPin);
        // Only the PIN decides whether saving is possible: the row with an empty master password
        // can be saved too.
        QCOMPARE(form.canSave(), !written.isEmpty());
        form.save();
        // Nothing waits for the controller's reply: the writes and the
        // dismissal happen at once, once the keyring has the remembered PIN.
        m_rig->advance(0);
        // Dismissed once when something was written; a refused save must leave the sheet open.
        QCOMPARE(dismissed.count(), written.isEmpty() ? 0 : 1);
        QCOMPARE(writtenCommands(), written);

        m_rig->advance(200);
        const bool changed = !written.isEmpty();
        // Also after the master login's reply has run the login steps again.
        QCOMPARE(rememberedPin(), changed ? newPin : kFactoryPin);
        QCOMPARE(controllerPinNow(), controllerPin);

        // The next launch logs in with the remembered PIN when the controller
        // took it; otherwise the refused PIN is forgotten and the sheet asks.
        const bool reconnects = rememberedPin() == controllerPinNow();
        m_rig->restart();
        m_rig->advance(3000);
        QCOMPARE(m_rig->viewModel().link().authenticated(), reconnects);
        QCOMPARE(m_rig->viewModel().loginFlow()->showPinDialog(), !reconnects);
    }

    // A link that is connected but not logged in drops the PIN change while
    // the master login goes out: when the master login then succeeds, the
    // PIN remembered must still be the one the controller has.
    void deviceChangePin_masterWhileNotLoggedInKeepsRememberedPin()
    {
        QVERIFY(waitForPinSheet());
        MainViewModel &vm = m_rig->viewModel();
        // Logged in with the save choice on, so there is a remembered PIN that the later steps
        // could wrongly overwrite.
        vm.loginFlow()->submitPin(kFactoryPin, true);
        m_rig->advance(2000);
        QVERIFY(vm.link().authenticated());
        QCOMPARE(rememberedPin(), kFactoryPin);
        // After a lost link the reconnection finds the controller; between
        // the subscription and its login the link is up but not logged in.
        m_rig->peripheral(0).setInRange(false);
        m_rig->advance(1000);
        m_rig->peripheral(0).setInRange(true);
        const auto subscribedNotLoggedIn = [&] {
            return vm.bleManager()->connectionState() == BleConnectionState::connected
                   && m_rig->peripheral(0).isSubscribed();
        };
        // Moves in steps of 10 ms so as not to jump over the short time between the subscription
        // and the login; 600 steps limit the search to 6 simulated seconds.
        for (int step = 0; step < 600 && !subscribedNotLoggedIn(); ++step)
            m_rig->advance(10);
        QVERIFY2(vm.bleManager()->connectionState() == BleConnectionState::connected,
                 "the link must be connected and not logged in here");
        // Drops the commands of the first login, so the first entry read below is the form's own.
        m_rig->clearWrittenCommands(0);

        DeviceChangePinForm form;
        form.setLoginFlow(vm.loginFlow());
        form.setUseMaster(true);
        form.setMasterPw(kMasterPassword);
        form.setNewPin(QStringLiteral("1234"));
        form.save();
        m_rig->advance(2000);
        // value(0) gives an empty string for an empty list, so a missing command fails the
        // comparison instead of reading past the end.
        QCOMPARE(writtenCommands().value(0), QStringLiteral("AUTH_MASTER:") + kMasterPassword);
        QVERIFY(!writtenCommands().contains(QStringLiteral("SET_PIN:1234")));
        QVERIFY(vm.link().authenticated());
        // With SET_PIN dropped the controller keeps its factory PIN. Remembering 1234 here would
        // have the next start refused, which the restart below would show.
        QCOMPARE(controllerPinNow(), kFactoryPin);
        QCOMPARE(rememberedPin(), kFactoryPin);

        m_rig->restart();
        m_rig->advance(3000);
        QVERIFY(m_rig->viewModel().link().authenticated());
        QVERIFY(!m_rig->viewModel().loginFlow()->showPinDialog());
    }

    void deviceChangePin_masterFieldKeepsItsTextWhileOff()
    {
        // Switching the master option off hides its text from save() but must not erase it, so
        // switching it on again brings it back.
        DeviceChangePinForm form;
        form.setUseMaster(true);
        form.setMasterPw(QStringLiteral("pw"));
        form.setUseMaster(false);
        form.setUseMaster(true);
        QCOMPARE(form.masterPw(), QStringLiteral("pw"));
    }

private:
    // The helpers above use this without a check, so waitForPinSheet(), logIn() or a rig built by
    // the test must come first.
    std::unique_ptr<AppRig> m_rig;
};

// The forms are plain objects tested without a window, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestPinSheetForms)
#include "tst_PinSheetForms.moc"
