/*
 * Drives DeviceMenu mostly against a simulated app, the AppRig, and a few times alone. In the rig
 * tests the rig settles first, the menu then gets the rig's view model, and its requests are
 * checked both in the menu's own state and in the view model behind it. Work that takes simulated
 * time shows in the view model only after the rig is settled or advanced, while the menu's own
 * state is read straight after the call. Tests whose names have a twin ending in _data run once
 * per row of it.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/MainViewModel.h"
#include "model/DeviceStore.h"
#include "ui/menu/DeviceMenu.h"

#include <QSignalSpy>
#include <QTest>

// The menu's own state over the view model and the simulated controllers.
class tst_DeviceMenu : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    // QML writes any number it is given.
    void sectionFollowsValidIndicesOnly_data()
    {
        // The column names must match the QFETCH names in the test. There are seven sections, so
        // info has index 6 and 7 is the first number out of range; it and -1 both end on devices.
        QTest::addColumn<int>("requested");
        QTest::addColumn<MenuSection>("shown");
        QTest::newRow("auto hold") << int(MenuSection::autoHold) << MenuSection::autoHold;
        QTest::newRow("info, the last") << int(MenuSection::info) << MenuSection::info;
        QTest::newRow("past the last") << 7 << MenuSection::devices;
        QTest::newRow("negative") << -1 << MenuSection::devices;
    }
    void sectionFollowsValidIndicesOnly()
    {
        QFETCH(int, requested);
        QFETCH(MenuSection, shown);
        DeviceMenu state;
        QSignalSpy changed(&state, &DeviceMenu::currentSectionChanged);
        // Writing through the property system takes the path a QML binding takes, with a plain
        // int. One change signal is expected in every row, the out-of-range ones included.
        QVERIFY(state.setProperty("currentSection", requested));
        QCOMPARE(state.section(), shown);
        QCOMPARE(state.property("currentSection").value<MenuSection>(), shown);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.sectionViewUrl(), MenuSections::viewUrl(shown));
    }

    void sectionTitlesInTabOrder()
    {
        DeviceMenu state;
        // Comparing whole lists checks the order and the number of titles as well as their
        // wording.
        QCOMPARE(state.sectionTitles(), QStringList({"MENTETT ESZKÖZÖK", "ÚJ ESZKÖZ KERESÉSE", "MEGJELENÉS",
                                                     "NYOMÁSMÉRŐ", "AUTO NYOMÁSTARTÁS", "NAPLÓ", "INFO"}));
    }

    void deleteMessageQuotesTheNameAsIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain")
            << "Zarvek Air Ride 01"
            << "Biztosan törlöd a(z) \"Zarvek Air Ride 01\" eszközt? A fényképe és a nyomásnaplója is törlődik.";
        QTest::newRow("with quotes")
            << "Az \"új\" kocsi"
            << "Biztosan törlöd a(z) \"Az \"új\" kocsi\" eszközt? A fényképe és a nyomásnaplója is törlődik.";
        QTest::newRow("empty") << ""
                               << "Biztosan törlöd a(z) \"\" eszközt? A fényképe és a nyomásnaplója is törlődik.";
    }
    void deleteMessageQuotesTheNameAsIs()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Quotes inside the name are not escaped or doubled, and an empty name still leaves its
        // pair of quotes.
        QCOMPARE(DeviceMenu::deleteMessageFor(name), message);
    }

    void scanShortcutStartsAScanAndShowsTheScanSection()
    {
        AppRig rig;
        rig.settle();
        DeviceMenu state;
        state.setViewModel(rig.viewModelPointer());
        // Starting from pressure makes the jump to scan visible.
        state.setCurrentSection(MenuSection::pressure);
        state.scanShortcut();
        QCOMPARE(state.section(), MenuSection::scan);
        rig.advance(500);
        QCOMPARE(rig.viewModel().link().connectionState, BleConnectionState::scanning);
    }

    void deleteConfirmedOrCancelled_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("TÖRLÉS") << true;
        QTest::newRow("MÉGSE") << false;
    }
    void deleteConfirmedOrCancelled()
    {
        QFETCH(bool, confirm);
        // Built with false, the rig waits for start(), so the saved devices can be seeded before
        // the app runs.
        AppRig rig(false);
        const SavedDevice first = rig.seedSavedDevice(0, rig.controllerPin(0));
        const SavedDevice second = rig.seedSavedDevice(1, std::nullopt);
        rig.start();
        rig.settle();
        DeviceMenu state;
        state.setViewModel(rig.viewModelPointer());

        // An unknown id is tried first, while nothing is pending, so the false that follows can
        // come only from the id being refused.
        state.requestDelete(QStringLiteral("no such id"));
        QVERIFY(!state.hasDeviceToDelete());
        state.requestDelete(second.id);
        QVERIFY(state.hasDeviceToDelete());
        QCOMPARE(state.deviceToDelete().value<SavedDevice>().id, second.id);
        QCOMPARE(state.deleteMessage(), DeviceMenu::deleteMessageFor(second.name));

        // The store is read only after the rig has settled again. Either answer has to clear the
        // pending device.
        confirm ? state.confirmDelete() : state.cancelDelete();
        rig.settle();
        QVERIFY(!state.hasDeviceToDelete());
        QVERIFY(!state.deviceToDelete().isValid());
        QStringList left;
        for (const SavedDevice &device : rig.viewModel().deviceStore()->savedDevices())
            left.append(device.id);
        // Only the second device was asked about: confirming leaves the first, cancelling leaves
        // both in the order they were seeded.
        QCOMPARE(left, confirm ? QStringList{first.id} : QStringList({first.id, second.id}));
    }

    void pinChangeOpensForAListedControllerOnly()
    {
        AppRig rig(false);
        const SavedDevice saved = rig.seedSavedDevice(0, rig.controllerPin(0));
        rig.start();
        rig.settle();
        DeviceMenu state;
        state.setViewModel(rig.viewModelPointer());
        state.requestPinChange(QStringLiteral("gone"));
        QVERIFY(!state.deviceForPinChange().isValid());
        // The known id follows the refused one, which shows that a failed request does not block
        // the next.
        state.requestPinChange(saved.id);
        QCOMPARE(state.deviceForPinChange().value<SavedDevice>().id, saved.id);
        state.clearPinChange();
        QVERIFY(!state.deviceForPinChange().isValid());
    }

    // Choosing a controller resets the typed PIN and the save switch each
    // time; cancelling keeps them; connecting pairs with them.
    void pairingSheetFlow()
    {
        AppRig rig;
        rig.settle();
        // The scan has to come before selectScanned(), which finds nothing for a controller that
        // has not been seen.
        rig.scanForControllers();
        DeviceMenu state;
        state.setViewModel(rig.viewModelPointer());
        const QString firstId = rig.controllerId(0);

        QSignalSpy pin(&state, &DeviceMenu::connectPinInputChanged);
        QSignalSpy save(&state, &DeviceMenu::connectSavePinChanged);
        QSignalSpy scanned(&state, &DeviceMenu::scannedToConnectChanged);
        // Separate spies cannot tell which signal came first, so each handler appends its own
        // number to one shared list.
        QList<int> order;
        connect(&state, &DeviceMenu::connectPinInputChanged, this, [&] { order.append(0); });
        connect(&state, &DeviceMenu::connectSavePinChanged, this, [&] { order.append(1); });
        connect(&state, &DeviceMenu::scannedToConnectChanged, this, [&] { order.append(2); });
        state.selectScanned(firstId);
        // The PIN and the save switch are reset before the chosen controller is announced, so
        // whoever reacts to the last signal already reads the fresh values. Each signal comes
        // exactly once.
        QCOMPARE(order, QList<int>({0, 1, 2}));
        QCOMPARE(state.scannedToConnect().value<ScannedDevice>().id, firstId);

        // Both values differ from what a reset gives, an empty PIN and true, so keeping them and
        // resetting them cannot be confused.
        state.setConnectPinInput(QStringLiteral("12"));
        state.setConnectSavePin(false);
        state.cancelScanned();
        QVERIFY(!state.scannedToConnect().isValid());
        QCOMPARE(state.connectPinInput(), QStringLiteral("12"));
        QCOMPARE(state.connectSavePin(), false);

        state.selectScanned(rig.controllerId(1));
        QCOMPARE(state.connectPinInput(), QString());
        QCOMPARE(state.connectSavePin(), true);

        state.selectScanned(firstId);
        // The PIN is typed after choosing, because choosing clears it. The save switch is left at
        // the true that choosing set.
        state.setConnectPinInput(rig.controllerPin(0));
        state.connectScanned();
        QVERIFY(!state.scannedToConnect().isValid());
        // Pairing needs simulated time: up to 100 steps of 100, ending early once authenticated.
        // The check after the loop fails if the steps run out.
        for (int step = 0; step < 100 && !rig.viewModel().link().authenticated(); ++step)
            rig.advance(100);
        QVERIFY(rig.viewModel().link().authenticated());
        QCOMPARE(rig.viewModel().activeDeviceId(), firstId);
        // value(0) gives a default device when the list is empty, so a missing device fails the
        // check instead of reading past the end.
        QCOMPARE(rig.viewModel().deviceStore()->savedDevices().value(0).hasSavedPin(), true);
    }

    void unknownScannedControllerOpensNothing()
    {
        AppRig rig;
        rig.settle();
        DeviceMenu state;
        state.setViewModel(rig.viewModelPointer());
        // A PIN typed beforehand shows that a refused choice skips the reset too.
        state.setConnectPinInput(QStringLiteral("99"));
        state.selectScanned(rig.controllerId(0)); // not scanned yet
        QVERIFY(!state.scannedToConnect().isValid());
        QCOMPARE(state.connectPinInput(), QStringLiteral("99"));
    }
};

QTEST_MAIN(tst_DeviceMenu)
#include "tst_DeviceMenu.moc"
