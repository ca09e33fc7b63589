/*
 * Drives a MainViewModel against a simulated controller and compares both ends of an action: the
 * commands the controller was written, and what the view model and its DeviceStore hold
 * afterwards. Tests that need a session log in first and then clear the recorded commands, so that
 * the login's own traffic is not counted. Time is simulated: advance() moves the clock and
 * settle() lets pending work finish, and a result that comes back over the link is read after one
 * of them. After restart() the view model is fetched from the rig again, because the earlier one
 * is gone. Tests without a controller show that the same actions then leave storage alone.
 */
#include "AppRig.h"
#include "LinkProbe.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// Car motion, presets, hold, calibration, car name and photo operations of
// the view model against a logged-in simulated controller.
class tst_ViewModelActions : public QObject
{
    Q_OBJECT

private:
    // Simulated time in which a hold command is written, answered and mirrored:
    // activePresetFollowsReportedHold advances by it once and then reads both the written command
    // and the reported hold state.
    static constexpr qint64 kReplyTime = 600;

    // Filters the write log of controller 0 by prefix and keeps order and duplicates, so comparing
    // with a list of one command also shows that it was not sent twice. HOLD:OFF matches the
    // prefix too: an empty result means neither a hold nor a release went out.
    static QStringList holdCommands(const AppRig &rig)
    {
        QStringList result;
        for (const QString &c : rig.writtenCommands(0)) {
            if (c.startsWith(QLatin1String("HOLD:")))
                result.append(c);
        }
        return result;
    }

private slots:
    // Qt Test runs this before each test function and each data row. A test that expects a warning
    // has to announce it with ignoreMessage(), as photoThatCannotBeStoredKeepsTheOldOne does.
    void init() { failOnAnyWarning(); }

    // Heights run from 0.0 to 1.0 and start at 0.5. Relay 1 lifts the front, and R24 switches
    // relays 2 and 4, which lower both ends. relayStates counts from zero, so relay 1 is at index
    // 0.
    void carFollowsReportedRelays()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        QCOMPARE(vm.carState(), (CarState{0.5f, 0.5f}));

        // The car stands still until the controller reports the relay on.
        vm.bleManager()->writeWithoutResponse(QStringLiteral("R1:ON"));
        QCOMPARE(vm.carState(), (CarState{0.5f, 0.5f}));
        // Covers the controller's report and the whole rise from 0.5 to 1.0. The exact float
        // comparison below relies on the front ending on precisely 1.0, not merely near it.
        rig->advance(3000);
        QVERIFY(vm.link().relayStates.at(0));
        QCOMPARE(vm.carState().frontHeight, 1.0f);
        QCOMPARE(vm.carState().rearHeight, 0.5f);

        // Relay 1 goes off before the lowering pair goes on, so the front is not driven both ways
        // at once. The front then has the full way from 1.0 to 0.0 to fall, the rear half of it.
        vm.bleManager()->writeWithoutResponse(QStringLiteral("R1:OFF"));
        vm.bleManager()->writeWithoutResponse(QStringLiteral("R24:ON"));
        rig->advance(3000);
        QCOMPARE(vm.carState(), (CarState{0.0f, 0.0f}));

        // Both at the bottom: no more assignments while the relays stay on.
        QSignalSpy spy(&vm, &MainViewModel::carStateChanged);
        // The spy was created after the car reached the bottom, so it starts from zero. The relay
        // check matters: with the relay off, a silent spy would prove nothing about how the end of
        // the travel is handled.
        rig->advance(1000);
        QVERIFY(vm.link().relayStates.at(1));
        QCOMPARE(spy.count(), 0);
    }

    // Pins the speed of the motion. The front rises from 0.5 to 1.0, is still short after 27 ticks
    // and arrives with the 28th, so one step lies between 0.5/28, about 0.0179, and 0.5/27, about
    // 0.0185. Changing the step or the interval's meaning breaks this count.
    void carRiseTakes28Ticks()
    {
        AppRig rig;
        rig.settle();
        MainViewModel &vm = rig.viewModel();
        // Reported relay state reaches the view model through its binding.
        LinkProbe::controllerLine(*vm.bleManager(), QStringLiteral("R:1000"));
        rig.settle();
        // Created once the relay state has arrived and before the clock is moved on, so the spy
        // counts the height changes of the ticks that follow.
        QSignalSpy spy(&vm, &MainViewModel::carStateChanged);
        rig.advance(27 * MainViewModel::kMotionInterval.count());
        QVERIFY(vm.carState().frontHeight < 1.0f);
        rig.advance(MainViewModel::kMotionInterval.count());
        QCOMPARE(vm.carState().frontHeight, 1.0f);
        QCOMPARE(spy.count(), 28);
        // The relay is still on for these ten intervals. The count stays at 28 because a tick that
        // leaves the height as it was emits no change.
        rig.advance(10 * MainViewModel::kMotionInterval.count());
        QCOMPARE(spy.count(), 28);
    }

    // A lost link clears the four relay states, and the car then stops where it is: it neither
    // goes on rising nor returns to the starting 0.5.
    void carKeepsHeightAfterDisconnection()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        vm.bleManager()->writeWithoutResponse(QStringLiteral("R3:ON"));
        // The rear only needs to have left 0.5. How far it got does not matter, since the snapshot
        // taken next is what the later comparison uses.
        rig->advance(600);
        const CarState raised = vm.carState();
        QVERIFY(raised.rearHeight > 0.5f);
        vm.bleManager()->disconnect();
        // Gives the motion time to run on after the disconnection; without this wait, a car that
        // kept moving would still equal the snapshot.
        rig->advance(1000);
        QCOMPARE(vm.link().relayStates, (QList<bool>{false, false, false, false}));
        QCOMPARE(vm.carState(), raised);
    }

    // The active preset comes from what the controller reports, so it stays at kNoPreset until the
    // reply to the hold command is in. Slots count from zero while the default names count from
    // one: slot 3 is shown as number 4.
    void activePresetFollowsReportedHold()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        QCOMPARE(vm.activePresetIndex(), MainViewModel::kNoPreset);
        vm.holdPreset(3);
        rig->advance(kReplyTime);
        QCOMPARE(holdCommands(*rig), QStringList{QStringLiteral("HOLD:30.0,25.0")});
        QVERIFY(vm.link().holdState.active);
        QCOMPARE(vm.activePresetIndex(), 3);
        QCOMPARE(vm.activePresetName(), QStringLiteral("4. ÉRTÉK"));
        QCOMPARE(vm.holdLine(), QStringLiteral("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  4. ÉRTÉK"));

        // Releasing goes out as HOLD:OFF, and the reported end of the hold clears the active
        // preset. holdLine() keeps its wording and swaps in the name for no preset, so it cannot
        // tell whether a hold is on; holdState.active can.
        vm.setPresetHold(3, false);
        rig->advance(kReplyTime);
        QVERIFY(rig->writtenCommands(0).contains(QStringLiteral("HOLD:OFF")));
        QVERIFY(!vm.link().holdState.active);
        QCOMPARE(vm.activePresetIndex(), MainViewModel::kNoPreset);
        QCOMPARE(vm.activePresetName(), QStringLiteral("EGYEDI"));
        QCOMPARE(vm.holdLine(), QStringLiteral("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  EGYEDI"));
    }

    // Reported targets are matched to the presets with a small tolerance: 65.03 and 51.96 still
    // select slot 0, while 65.1 with 52.0 selects none. No controller is active here, so the match
    // runs against the default presets.
    void defaultPresetsWithoutActiveController()
    {
        AppRig rig;
        rig.settle();
        MainViewModel &vm = rig.viewModel();
        QCOMPARE(vm.presets(), PressurePreset::defaults());
        LinkProbe::controllerLine(*vm.bleManager(), QStringLiteral("H:1,65.03,51.96"));
        rig.settle();
        QCOMPARE(vm.activePresetIndex(), 0);
        LinkProbe::controllerLine(*vm.bleManager(), QStringLiteral("H:1,65.1,52.0"));
        rig.settle();
        QCOMPARE(vm.activePresetIndex(), MainViewModel::kNoPreset);
    }

    void savePresetReholdsOnlyTheHeldSlot_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<QStringList>("expectedHolds");
        // The test body holds slot 1. Saving that slot has to send the new targets, or the
        // controller would go on holding the old ones; saving slot 2 changes stored data and sends
        // nothing.
        QTest::newRow("held slot") << 1 << QStringList{QStringLiteral("HOLD:72.5,61.0")};
        QTest::newRow("other slot") << 2 << QStringList{};
    }

    void savePresetReholdsOnlyTheHeldSlot()
    {
        QFETCH(int, saved);
        QFETCH(QStringList, expectedHolds);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        vm.holdPreset(1);
        rig->advance(kReplyTime);
        QCOMPARE(vm.activePresetIndex(), 1);
        // Drops the HOLD command that holdPreset(1) itself sent, so what is collected below stems
        // from the save alone.
        rig->clearWrittenCommands(0);

        // The argument's id is not trusted: the slot number is stored.
        vm.savePreset(saved, PressurePreset{9, QStringLiteral("HÉTVÉGE"), 72.5f, 61.0f});
        rig->advance(kReplyTime);
        QCOMPARE(holdCommands(*rig), expectedHolds);
        // Read by position: the preset saved with id 9 must come back with the id of its slot, and
        // the list must still have four entries. The store's own record is then compared too, so
        // the mirrored copy and the stored one cannot drift apart unnoticed.
        const PressurePreset stored = vm.activeDevice()->presets.at(saved);
        QCOMPARE(stored, (PressurePreset{saved, QStringLiteral("HÉTVÉGE"), 72.5f, 61.0f}));
        QCOMPARE(vm.presets().size(), 4);
        QCOMPARE(vm.deviceStore()->savedDevices().first().presets.at(saved), stored);
    }

    // A preset the store refuses (a pressure that is not a number) is not
    // sent either, also for the held slot; the stored presets stay.
    void refusedPresetSendsNothing_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        QTest::newRow("front not a number") << std::numeric_limits<float>::quiet_NaN() << 52.0f;
        QTest::newRow("rear infinite") << 65.0f << std::numeric_limits<float>::infinity();
    }
    void refusedPresetSendsNothing()
    {
        QFETCH(float, front);
        QFETCH(float, rear);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        // Slot 0 is held on purpose: a save that was accepted would send new targets at once, so
        // the missing command really shows the refusal.
        vm.holdPreset(0);
        rig->advance(kReplyTime);
        QCOMPARE(vm.activePresetIndex(), 0);
        rig->clearWrittenCommands(0);

        vm.savePreset(0, PressurePreset{0, QStringLiteral("ROSSZ"), front, rear});
        rig->advance(kReplyTime);
        QCOMPARE(holdCommands(*rig), QStringList());
        // A command could also be waiting instead of written, so the queue is checked as well as
        // the write log.
        QVERIFY(vm.bleManager()->commandQueue().isEmpty());
        QCOMPARE(vm.presets(), PressurePreset::defaults());
        // The restart makes the view model read its presets from storage again, which shows that
        // the bad values were not written there behind an unchanged list in memory.
        rig->restart();
        rig->settle();
        QCOMPARE(rig->viewModel().presets(), PressurePreset::defaults());
    }

    // What is stored is what the controller is sent, with one decimal, so the
    // card that refills from the stored preset shows what was saved.
    void savedPresetHoldsWhatIsSent_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("storedFront");
        QTest::addColumn<QString>("hold");
        // 65.25 is exact in binary and lies halfway between two one-decimal values; it goes to
        // 65.2, not 65.3. Code that rounds halves upwards would store one value and send another.
        QTest::newRow("two decimals") << 65.25f << 65.2f << QStringLiteral("HOLD:65.2,52.0");
        // The nearest float to 45.55 is about 45.549999, slightly below the half, so it becomes
        // 45.5. Rounding must not treat it as the decimal number it was typed as.
        QTest::newRow("just below a half") << 45.55f << 45.5f << QStringLiteral("HOLD:45.5,52.0");
        QTest::newRow("rounds up") << 80.06f << 80.1f << QStringLiteral("HOLD:80.1,52.0");
        QTest::newRow("one decimal") << 72.5f << 72.5f << QStringLiteral("HOLD:72.5,52.0");
    }
    void savedPresetHoldsWhatIsSent()
    {
        QFETCH(float, front);
        QFETCH(float, storedFront);
        QFETCH(QString, hold);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        // Holding the slot first makes the save send its targets, so the sent text and the stored
        // number can be compared for the same input.
        vm.holdPreset(0);
        rig->advance(kReplyTime);
        rig->clearWrittenCommands(0);

        vm.savePreset(0, PressurePreset{0, QStringLiteral("UTCA"), front, 52.0f});
        rig->advance(kReplyTime);
        QCOMPARE(holdCommands(*rig), QStringList{hold});
        QCOMPARE(vm.presets().at(0), (PressurePreset{0, QStringLiteral("UTCA"), storedFront, 52.0f}));
        // The controller reports the targets it got: the same preset is held.
        QCOMPARE(vm.activePresetIndex(), 0);
        rig->restart();
        rig->settle();
        QCOMPARE(rig->viewModel().presets().at(0), (PressurePreset{0, QStringLiteral("UTCA"), storedFront, 52.0f}));
    }

    // Slots run from 0 to 3, so 4 is the first index past the end and -1 the first before the
    // start. The third row uses a valid slot with no controller to save it for.
    void savePresetIgnoresBadSlotAndMissingController_data()
    {
        QTest::addColumn<bool>("withController");
        QTest::addColumn<int>("index");
        QTest::newRow("slot 4") << true << 4;
        QTest::newRow("slot -1") << true << -1;
        QTest::newRow("no active controller") << false << 0;
    }

    void savePresetIgnoresBadSlotAndMissingController()
    {
        QFETCH(bool, withController);
        QFETCH(int, index);
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        if (withController) {
            // The record is stored when the connection attempt starts, so settling is enough to
            // have an active controller; this test needs no login.
            rig.scanForControllers();
            vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), false);
            rig.settle();
        }
        // The stored bytes and the number of writes are both kept: the bytes reveal changed
        // content, the count reveals a rewrite with identical content. A missing key is read as an
        // empty array so that both moments compare alike.
        const QByteArray before = rig.keyValues().value(DeviceStore::kStorageKey).value_or(QByteArray());
        const int writes = rig.keyValues().writeCount();
        vm.savePreset(index, PressurePreset{index, QStringLiteral("X"), 1.0f, 2.0f});
        rig.settle();
        QCOMPARE(rig.keyValues().writeCount(), writes);
        QCOMPARE(rig.keyValues().value(DeviceStore::kStorageKey).value_or(QByteArray()), before);
        QCOMPARE(vm.presets(), PressurePreset::defaults());
    }

    // A hand-edited stored list with two presets: saving slot 3 fills the gap
    // with the defaults instead of indexing past the end.
    void savePresetIntoShortList()
    {
        // The rig is built without starting the view model, which leaves room to shape the stored
        // data before it is first read.
        AppRig rig(false);
        SavedDevice device = rig.seedSavedDevice(0, std::nullopt);
        {
            // A separate DeviceStore over the same storage writes the two-entry list. Its scope
            // ends before start(), so two stores are not working on the same record at once.
            DeviceStore store(rig.keyValues(), rig.credentials(), rig.documents(), rig.images());
            store.updatePresets(device.id, PressurePreset::defaults().mid(0, 2));
        }
        rig.start();
        rig.settle();
        MainViewModel &vm = rig.viewModel();
        QCOMPARE(vm.presets().size(), 2);

        vm.savePreset(3, PressurePreset{3, QStringLiteral("LENT"), 20.0f, 18.0f});
        rig.settle();
        // Saving slot 3 into slots 0 and 1 gives four entries: the two that were there, the
        // default for slot 2, and the new preset in slot 3.
        QList<PressurePreset> expected = PressurePreset::defaults();
        expected[3] = PressurePreset{3, QStringLiteral("LENT"), 20.0f, 18.0f};
        QCOMPARE(vm.presets(), expected);
    }

    // With four presets, index 4 is one past the end. The session is logged in, so the index is
    // what stops the command and not a missing link.
    void holdPresetOutsideListSendsNothing()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        rig->viewModel().holdPreset(4);
        rig->advance(kReplyTime);
        QVERIFY(holdCommands(*rig).isEmpty());
        QVERIFY(rig->viewModel().bleManager()->commandQueue().isEmpty());
    }

    // The four requests must reach the controller in the order they were made, because CAL_GET
    // reads back the result of the reset and zeroing before it. For the first two only the command
    // and its sensor index are compared; the last two must match exactly.
    void calibrationActions()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        vm.bleManager()->calibrateReset(2);
        vm.bleManager()->calibrateZero(0);
        vm.bleManager()->saveCalibration();
        vm.refreshCalibration();
        rig->advance(kReplyTime);
        const QStringList written = rig->writtenCommands(0);
        QCOMPARE(written.size(), 4);
        QVERIFY(written.at(0).startsWith(QLatin1String("CAL_RESET:2")));
        QVERIFY(written.at(1).startsWith(QLatin1String("CAL_ZERO:0")));
        QCOMPARE(written.at(2), QStringLiteral("CAL_SAVE"));
        QCOMPARE(written.at(3), QStringLiteral("CAL_GET"));
        // One save was confirmed, so the counter stands at one. The calibrations in the mirror are
        // then compared with the controller's own, which shows that the reply was taken over
        // completely.
        QCOMPARE(vm.link().calSavedCounter, 1);
        QCOMPARE(vm.link().calibrations, rig->controller(0).calibrations());
    }

    // The queue is read straight after the call, before time moves, so a command that was queued
    // and only later discarded would be noticed.
    void refreshCalibrationOnlyWhileAuthenticated()
    {
        AppRig rig;
        rig.settle();
        rig.viewModel().refreshCalibration();
        QVERIFY(rig.viewModel().bleManager()->commandQueue().isEmpty());
    }

    // Names are kept without trimming or changing case. An empty name stays empty and does not
    // turn into the AIR RIDE text shown when no controller is active.
    void carNameStoredExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces and case") << QStringLiteral("  Kis Fekete ");
        QTest::newRow("empty") << QString();
    }

    void carNameStoredExactly()
    {
        QFETCH(QString, name);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        vm.setCarName(name);
        rig->settle();
        QCOMPARE(vm.activeCarName(), name);
        QCOMPARE(vm.deviceStore()->savedDevices().first().carName, name);
    }

    // A name typed in the app is cut to its limit, as its field cuts it;
    // never inside a character that takes two UTF-16 units.
    void typedNamesAreCutToTheirLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("carName");
        QTest::addColumn<QString>("presetName");
        // 26 letters and 6 digits make 32 UTF-16 units, the limit for a car name; a preset name
        // stops at 24.
        const QString car32 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
        QTest::newRow("at both limits") << car32 << car32 << car32.left(24);
        QTest::newRow("above both") << car32 + QStringLiteral("6789") << car32 << car32.left(24);
        // The first emoji takes units 24 and 25. The car name holds 23 + 2 + 7 = 32 units, so the
        // cut falls just before the second emoji. A preset cut at 24 would split the first one, so
        // it ends at 23.
        QTest::newRow("a car emoji across the limits")
            << car32.left(23) + QStringLiteral("\U0001F697") + car32.mid(23, 7) + QStringLiteral("\U0001F697")
            << car32.left(23) + QStringLiteral("\U0001F697") + car32.mid(23, 7) << car32.left(23);
        QTest::newRow("short, spaces kept")
            << QStringLiteral(" Kombi ") << QStringLiteral(" Kombi ") << QStringLiteral(" Kombi ");
    }
    void typedNamesAreCutToTheirLimit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, carName);
        QFETCH(QString, presetName);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        vm.setCarName(typed);
        vm.savePreset(1, PressurePreset{1, typed, 80, 70});
        // Restarting straight after the two calls, without settling, shows that the shortened
        // names are already in storage and not only in the view model.
        rig->restart();
        rig->settle();
        QCOMPARE(rig->viewModel().activeCarName(), carName);
        QCOMPARE(rig->viewModel().presets().at(1).name, presetName);
    }

    // setCarName() has no record to change here, so it must not write at all, and the displayed
    // name stays the fallback text.
    void carNameWithoutActiveControllerStoresNothing()
    {
        AppRig rig;
        rig.settle();
        const int writes = rig.keyValues().writeCount();
        rig.viewModel().setCarName(QStringLiteral("X"));
        rig.settle();
        QCOMPARE(rig.keyValues().writeCount(), writes);
        QCOMPARE(rig.viewModel().activeCarName(), QStringLiteral("AIR RIDE"));
    }

    void backgroundPhotoReplacesOldFile()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);

        vm.setCustomBackgroundImage(image);
        rig->settle();
        const QString first = vm.activeDevice()->backgroundFilenameText();
        QVERIFY(!first.isEmpty());
        QVERIFY(QFile::exists(vm.activeBackgroundPath()));

        // The file name is built from the controller's id and the time in seconds. Moving the
        // clock gives the second photo a name of its own, which lets the test tell the new file
        // from the old one.
        rig->setUnixSeconds(AppRig::kStartUnixSeconds + 60);
        vm.setCustomBackgroundImage(image);
        rig->settle();
        const QString second = vm.activeDevice()->backgroundFilenameText();
        QVERIFY(second != first);
        QVERIFY(QFile::exists(vm.activeBackgroundPath()));
        QVERIFY(!QFile::exists(rig->documents().path() + QLatin1Char('/') + first));

        // Kept before the reset, because activeBackgroundPath() is empty afterwards and the
        // deleted file could no longer be looked up.
        const QString path = vm.activeBackgroundPath();
        vm.resetBackgroundImage();
        rig->settle();
        QVERIFY(!vm.activeDevice()->backgroundFilename.has_value());
        QVERIFY(vm.activeBackgroundPath().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Changes made within one turn, before the mirror of the store follows,
    // build on each other: none undoes another, and a restart shows them all.
    void changesWithinOneTurnAllStay()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        // Nothing settles between these five calls, so the mirrored record is still the old one
        // throughout. A change built on that mirror would lose the ones before it, for example
        // slot 2 when slot 3 is saved. The second car name must win over the first.
        vm.setCarName(QStringLiteral("Kis Fekete"));
        vm.savePreset(2, PressurePreset{2, QStringLiteral("HÉTVÉGE"), 50, 45});
        vm.setCustomBackgroundImage(image);
        vm.savePreset(3, PressurePreset{3, QStringLiteral("LENT"), 20, 18});
        vm.setCarName(QStringLiteral("Kis Fekete 2"));
        rig->restart();
        rig->settle();
        const SavedDevice stored = *rig->viewModel().activeDevice();
        QCOMPARE(stored.carName, QStringLiteral("Kis Fekete 2"));
        QCOMPARE(stored.presets.at(2), (PressurePreset{2, QStringLiteral("HÉTVÉGE"), 50, 45}));
        QCOMPARE(stored.presets.at(3), (PressurePreset{3, QStringLiteral("LENT"), 20, 18}));
        QVERIFY(stored.backgroundFilename);
        QVERIFY(rig->viewModel().deviceStore()->loadBackgroundImage(*stored.backgroundFilename));
    }

    // A photo that cannot be stored leaves the old one on disk and named by
    // the record, through a restart.
    void photoThatCannotBeStoredKeepsTheOldOne_data()
    {
        QTest::addColumn<bool>("nameTakenByFolder");
        QTest::newRow("cannot be encoded") << false;
        QTest::newRow("cannot be written") << true;
    }
    void photoThatCannotBeStoredKeepsTheOldOne()
    {
        QFETCH(bool, nameTakenByFolder);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        vm.setCustomBackgroundImage(image);
        rig->settle();
        const SavedDevice before = *vm.activeDevice();
        const QString oldPath = vm.activeBackgroundPath();
        QVERIFY(QFile::exists(oldPath));

        rig->setUnixSeconds(AppRig::kStartUnixSeconds + 60);
        QImage next = image;
        if (nameTakenByFolder) {
            // A folder under the name the next photo will get makes writing the file fail. The
            // name is computed for the time the clock was just set to; any other time would leave
            // the real name free.
            const QString taken = DeviceStore::backgroundFilenameFor(before.id, AppRig::kStartUnixSeconds + 60);
            QVERIFY(QDir(rig->documents().path()).mkdir(taken));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^could not save the background photo ") + taken));
        } else {
            // A null image has nothing to encode, so this row fails before a file is touched.
            // ignoreMessage() also fails the test if the announced warning never appears.
            next = QImage();
            QTest::ignoreMessage(QtWarningMsg, "could not encode the background photo as JPEG");
        }
        vm.setCustomBackgroundImage(next);
        rig->settle();
        // The whole record is compared, so a changed file name or any other side effect of the
        // failed save would show.
        QCOMPARE(*vm.activeDevice(), before);
        QVERIFY(QFile::exists(oldPath));

        rig->restart();
        rig->settle();
        QCOMPARE(rig->viewModel().activeBackgroundPath(), oldPath);
        QVERIFY(rig->viewModel().deviceStore()->loadBackgroundImage(*before.backgroundFilename));
    }

    // Two photos within one second share the file name: the second replaces
    // the first and is not removed as the "old" one.
    void photoInTheSameSecondReplacesTheFile()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        vm.setCustomBackgroundImage(image);
        rig->settle();
        const QString first = vm.activeDevice()->backgroundFilenameText();
        // The clock is not moved, so the blue photo gets the same file name as the red one.
        // Deleting the previous file after saving would then delete the new photo.
        image.fill(Qt::blue);
        vm.setCustomBackgroundImage(image);
        rig->settle();
        QCOMPARE(vm.activeDevice()->backgroundFilenameText(), first);
        const auto loaded = vm.deviceStore()->loadBackgroundImage(first);
        QVERIFY(loaded);
        // Photos are stored as JPEG, which is lossy, so the pixel is only required to be strongly
        // blue. The red picture would have almost no blue there.
        QCOMPARE(QColor(loaded->pixel(4, 3)).blue() > 200, true);
    }

    void backgroundPhotoFromFile_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<qint64>("paddedTo"); // 0: as written
        QTest::addColumn<bool>("stored");
        QTest::newRow("PNG file") << QByteArray("PNG") << qint64(0) << true;
        QTest::newRow("not an image") << QByteArray() << qint64(0) << false;
        // The limit itself is still accepted, and one byte more is refused.
        QTest::newRow("PNG file at the size limit") << QByteArray("PNG") << ImageCodec::kMaxPhotoFileBytes << true;
        // Not even read: a larger file is refused by its size.
        QTest::newRow("PNG file above the size limit")
            << QByteArray("PNG") << ImageCodec::kMaxPhotoFileBytes + 1 << false;
    }

    void backgroundPhotoFromFile()
    {
        QFETCH(QByteArray, format);
        QFETCH(qint64, paddedTo);
        QFETCH(bool, stored);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        MainViewModel &vm = rig->viewModel();
        QTemporaryDir dir;
        // The name has no extension, so the picture has to be recognised by its content. For the
        // same reason save() is given the format explicitly.
        const QString path = dir.filePath(QStringLiteral("picked"));
        if (format.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no picture here");
        } else {
            QImage image(5, 5, QImage::Format_RGB32);
            image.fill(Qt::green);
            QVERIFY(image.save(path, format.constData()));
        }
        if (paddedTo > 0) {
            // Bytes after the picture's end, which the decoder ignores.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(paddedTo));
        }
        // Created before the load starts, so the signal cannot be missed. It is emitted for
        // refused files too, since both kinds of row wait for it. The wait uses real time, as the
        // load does not follow the rig's clock.
        QSignalSpy loaded(&vm, &MainViewModel::backgroundImageFileLoaded);
        vm.setCustomBackgroundImageFile(QUrl::fromLocalFile(path));
        QVERIFY(loaded.wait(10000));
        rig->settle();
        QCOMPARE(vm.activeDevice()->backgroundFilename.has_value(), stored);
        QCOMPARE(QDir(rig->documents().path()).entryList(QDir::Files).size(), stored ? 1 : 0);
    }

    // A photo still loading when the view model goes (the app quits) is
    // waited for and dropped, not delivered to a view model that is gone.
    void backgroundPhotoLoadOutlivedByNothing()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->clearWrittenCommands(0);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picked.png"));
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(path));
        rig->viewModel().setCustomBackgroundImageFile(QUrl::fromLocalFile(path));
        // Follows the call directly, with no settling between, so the loaded photo has not been
        // delivered yet when the view model goes. The empty documents folder shows that it was not
        // stored by the old or the new one.
        rig->restart();
        rig->settle();
        QVERIFY(QDir(rig->documents().path()).entryList(QDir::Files).isEmpty());
    }

    void backgroundPhotoWithoutActiveController()
    {
        AppRig rig;
        rig.settle();
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        rig.viewModel().setCustomBackgroundImage(image);
        rig.settle();
        QVERIFY(QDir(rig.documents().path()).entryList(QDir::Files).isEmpty());
    }

    // The pairing sheet's hint at the factory PIN is a setting, not code.
    void factoryPinHintComesFromTheSettings_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<QString>("hint");
        // The optional separates a key that was never written from one written empty: the first
        // falls back to the factory PIN, the second switches the hint off.
        QTest::newRow("not set: the factory PIN") << std::optional<QByteArray>() << "4962";
        QTest::newRow("set") << std::optional<QByteArray>("7305") << "7305";
        QTest::newRow("set empty: no hint") << std::optional<QByteArray>(QByteArray()) << "";
    }
    void factoryPinHintComesFromTheSettings()
    {
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(QString, hint);
        // The setting is written before start(), so it is in place when the view model and its
        // login flow come up. The hint is then expected without any settling.
        AppRig rig(false);
        if (stored)
            rig.keyValues().setValue(LoginFlow::kFactoryPinHintKey, *stored);
        rig.start();
        QCOMPARE(rig.viewModel().loginFlow()->factoryPinHint(), hint);
    }
};

// Runs on a QCoreApplication without a display; QImage works without a GUI application. The class
// is declared in a source file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(tst_ViewModelActions)
#include "tst_ViewModelActions.moc"
