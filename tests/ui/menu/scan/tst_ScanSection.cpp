/*
 * Runs the scan section against a whole simulated app, from the view model down to simulated
 * controllers, and reads back what the section would show. A typical test builds the rig, attaches
 * the section, starts a scan and moves time on with advance(): by kScanTime to have the
 * controllers listed, then by kManualScanDuration to let the scan end. The static functions that
 * choose texts are checked separately with tables. The rig and the section are members, made by
 * the tests that need them and released after each run.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "link/BleManager.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedPeripheral.h"
#include "ui/menu/scan/ScanSection.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The section's state over a view model whose link scans simulated controllers.
class TestScanSection : public QObject
{
    Q_OBJECT

    /// Idle, past the start-up reconnection (nothing is saved, so none starts).
    void startRig()
    {
        m_rig = std::make_unique<AppRig>();
        m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 100);
        m_state = std::make_unique<ScanSection>();
        // The section is handed the address of the rig's view model, so the rig has to outlive the
        // section.
        m_state->setViewModel(&m_rig->viewModel());
    }

    QStringList listedIds() const
    {
        // Keeps the row order, so comparing the result also checks the order of the list.
        QStringList ids;
        for (const ScannedDevice &device : m_state->results()->devices())
            ids << device.id;
        return ids;
    }

private slots:
    void init() { failOnAnyWarning(); }
    void cleanup()
    {
        // The section goes first because it points into the rig. Tests that made neither are fine
        // here, since resetting an empty unique_ptr does nothing.
        m_state.reset();
        m_rig.reset();
    }

    void looks_data()
    {
        QTest::addColumn<BleConnectionState>("state");
        QTest::addColumn<bool>("scanning");
        QTest::newRow("disconnected") << BleConnectionState::disconnected << false;
        // Only this state gives the scanning look; connecting and authenticating are busy states
        // too, but show the idle look.
        QTest::newRow("scanning") << BleConnectionState::scanning << true;
        QTest::newRow("connecting") << BleConnectionState::connecting << false;
        QTest::newRow("connected") << BleConnectionState::connected << false;
        QTest::newRow("authenticating") << BleConnectionState::authenticating << false;
        QTest::newRow("authenticated") << BleConnectionState::authenticated << false;
        QTest::newRow("error") << BleConnectionState::error << false;
    }

    void looks()
    {
        QFETCH(BleConnectionState, state);
        QFETCH(bool, scanning);
        QCOMPARE(ScanSection::isScanning(state), scanning);
        QCOMPARE(ScanSection::buttonTextFor(scanning),
                 scanning ? QStringLiteral("KERESÉS FOLYAMATBAN...") : QStringLiteral("BLUETOOTH KERESÉS INDÍTÁSA"));
        QCOMPARE(ScanSection::statusTextFor(scanning),
                 scanning ? QStringLiteral("Keresés a közelben lévő Zarvek Air Ride eszközökre...")
                          : QStringLiteral("Nincs találat. Nyomd meg a keresés gombot!"));
    }

    void withoutViewModel_isIdleAndEmpty()
    {
        ScanSection state;
        QVERIFY(!state.scanning());
        QVERIFY(state.statusVisible());
        // The result model exists even without a view model, so a view can bind to it from the
        // start.
        QCOMPARE(state.results()->count(), 0);
        state.startScan(); // nothing to scan with; must not crash
        QVERIFY(!state.scanning());
    }

    void beforeAnyScan_idleWithStatusText()
    {
        startRig();
        QVERIFY(!m_state->scanning());
        QCOMPARE(m_state->buttonText(), QStringLiteral("BLUETOOTH KERESÉS INDÍTÁSA"));
        QCOMPARE(m_state->statusText(), QStringLiteral("Nincs találat. Nyomd meg a keresés gombot!"));
        QVERIFY(m_state->statusVisible());
    }

    // A scan shows the scanning look, lists the controllers (the speaker is no
    // controller) and, once it has ended by itself, keeps them in the idle look.
    void scan_listsControllersAndEnds()
    {
        startRig();
        // The spies are created after the view model is attached, so they count only what the scan
        // causes.
        QSignalSpy scanningChanged(m_state.get(), &ScanSection::scanningChanged);
        QSignalSpy statusChanged(m_state.get(), &ScanSection::statusVisibleChanged);
        m_state->startScan();
        // A minimal step, to see the scanning look before the test waits for results.
        m_rig->advance(1);
        QVERIFY(m_state->scanning());
        // At least one signal is asked for, not an exact number: what matters is that bindings are
        // told to read again.
        QVERIFY(scanningChanged.count() >= 1);
        QCOMPARE(m_state->buttonText(), QStringLiteral("KERESÉS FOLYAMATBAN..."));

        m_rig->advance(AppRig::kScanTime);
        QCOMPARE(listedIds(), QStringList({m_rig->controllerId(0), m_rig->controllerId(1)}));
        // Compares the whole device, not just its id.
        QCOMPARE(m_state->results()->devices().at(0), m_rig->scanned(0));
        // The status line gives way as soon as there are rows, even though the scan is still
        // running.
        QVERIFY(!m_state->statusVisible());
        QVERIFY(statusChanged.count() >= 1);
        QVERIFY(m_state->scanning());

        // Together with the time already passed this is longer than a manual scan, so it has ended
        // without anyone stopping it.
        m_rig->advance(BleManager::kManualScanDuration.count());
        QVERIFY(!m_state->scanning());
        QCOMPARE(m_state->buttonText(), QStringLiteral("BLUETOOTH KERESÉS INDÍTÁSA"));
        QCOMPARE(listedIds().size(), 2);
        QVERIFY(!m_state->statusVisible());
    }

    // While logged in the scan is shown here alone: the section has the
    // scanning look, the session keeps its state.
    void scanWhileLoggedIn_showsScanningHereOnly()
    {
        // startRig() does not fit here because it saves nothing. The rig is created unstarted, so
        // that the saved device is in place before start() and the start-up reconnection finds it.
        m_rig = std::make_unique<AppRig>(false);
        m_rig->seedSavedDevice(0, m_rig->controllerPin(0));
        m_rig->start();
        // The extra 2000 past the delay leaves time to connect and log in; the next line makes
        // sure of it, as the test would mean nothing without a session.
        m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 2000);
        QVERIFY(m_rig->viewModel().link().authenticated());
        m_state = std::make_unique<ScanSection>();
        m_state->setViewModel(&m_rig->viewModel());

        m_state->startScan();
        m_rig->advance(AppRig::kScanTime);
        QVERIFY(m_state->scanning());
        QCOMPARE(m_state->buttonText(), QStringLiteral("KERESÉS FOLYAMATBAN..."));
        QCOMPARE(listedIds().size(), 2);
        // The link still reports authenticated, for which isScanning() is false, while scanning()
        // is true. The section therefore cannot take its look from this state alone.
        QCOMPARE(m_rig->viewModel().link().connectionState, BleConnectionState::authenticated);
        m_rig->advance(BleManager::kManualScanDuration.count());
        QVERIFY(!m_state->scanning());
        // The end of the scan must not disturb the session either.
        QCOMPARE(m_rig->viewModel().link().connectionState, BleConnectionState::authenticated);
    }

    void scanWithNothingInRange_showsStatusThroughout()
    {
        startRig();
        // All controllers are out of range before the scan starts, so the list stays empty to the
        // end.
        for (int i = 0; i < AppRig::kControllerCount; ++i)
            m_rig->peripheral(i).setInRange(false);
        m_state->startScan();
        m_rig->advance(AppRig::kScanTime);
        QVERIFY(m_state->scanning());
        QVERIFY(m_state->statusVisible());
        QCOMPARE(m_state->statusText(), QStringLiteral("Keresés a közelben lévő Zarvek Air Ride eszközökre..."));
        m_rig->advance(BleManager::kManualScanDuration.count());
        // The line stays visible after the scan, but its text changes from searching to no
        // results, so the text has to be refreshed even though the visibility is not.
        QVERIFY(m_state->statusVisible());
        QCOMPARE(m_state->statusText(), QStringLiteral("Nincs találat. Nyomd meg a keresés gombot!"));
    }

    // The row of a controller whose signal changes is updated, not replaced.
    void newSignalStrength_updatesTheRowInPlace()
    {
        startRig();
        m_state->startScan();
        m_rig->advance(AppRig::kScanTime);
        ScanResultsModel *results = m_state->results();
        // Stays valid only if the row itself survives; removing it and inserting a new one with
        // the same id would invalidate it.
        const QPersistentModelIndex second(results->index(1));
        QSignalSpy removed(results, &QAbstractItemModel::rowsRemoved);

        m_rig->peripheral(1).setRssi(-67);
        m_rig->advance(10);

        QVERIFY(second.isValid());
        QCOMPARE(second.row(), 1);
        QCOMPARE(second.data(ScanResultsModel::SignalTextRole).toString(), QStringLiteral("Jelerősség: -67 dBm"));
        QCOMPARE(removed.count(), 0);
    }

    // Pressing the button again starts a new scan: the list empties first.
    void scanAgain_emptiesTheListFirst()
    {
        startRig();
        m_state->startScan();
        m_rig->advance(AppRig::kScanTime);
        QCOMPARE(listedIds().size(), 2);
        // Controller 0 leaves while it is still listed. If the second scan merely added to the old
        // list, its row would remain.
        m_rig->peripheral(0).setInRange(false);
        // The first scan has not ended at this point, so the press has to begin a new one rather
        // than be ignored.
        m_state->startScan();
        m_rig->advance(AppRig::kScanTime);
        QVERIFY(m_state->scanning());
        QCOMPARE(listedIds(), QStringList({m_rig->controllerId(1)}));
    }

    void radioOff_saysSoInsteadOfNoResults_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("nothing found yet") << false;
        QTest::newRow("controllers listed before") << true;
    }

    // With the adapter off nothing can be found: the section says why, also
    // over a list from before, and the button does nothing until it is on.
    void radioOff_saysSoInsteadOfNoResults()
    {
        QFETCH(bool, listed);
        startRig();
        if (listed) {
            m_state->startScan();
            // Runs the scan to its end, so that the adapter is switched off in the idle state with
            // two rows listed.
            m_rig->advance(AppRig::kScanTime + BleManager::kManualScanDuration.count());
            QCOMPARE(listedIds().size(), 2);
        }
        QVERIFY(m_state->radioOn());
        QSignalSpy radioChanged(m_state.get(), &ScanSection::radioOnChanged);
        m_rig->central().setState(CentralState::poweredOff);
        m_rig->advance(10);
        QVERIFY(!m_state->radioOn());
        QVERIFY(radioChanged.count() >= 1);
        // Holds for both rows of the table: with the adapter off, the line shows even over a
        // filled list, where it would otherwise be hidden.
        QVERIFY(m_state->statusVisible());
        QCOMPARE(m_state->statusText(),
                 QStringLiteral("A Bluetooth-adapter ki van kapcsolva. Kapcsold be, majd nyomd meg a keresés gombot!"));
        // The press must not leave the section in the scanning look, since no scan can run.
        m_state->startScan();
        m_rig->advance(10);
        QVERIFY(!m_state->scanning());

        m_rig->central().setState(CentralState::poweredOn);
        m_rig->advance(10);
        QVERIFY(m_state->radioOn());
        // Once the adapter is on, visibility depends on the list again. With controllers listed
        // before, the line is hidden, which also shows that the rows survived the outage.
        QCOMPARE(m_state->statusVisible(), !listed);
        // Checked even when the line is hidden: the text goes back to the idle one whether or not
        // it is shown.
        QCOMPARE(m_state->statusText(), QStringLiteral("Nincs találat. Nyomd meg a keresés gombot!"));
    }

    void notice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<bool>("listedAgain");
        QTest::addColumn<QString>("notice");
        const QString gone = QStringLiteral(
            "„Zarvek Air Ride 7F2A” nem található – nincs a közelben vagy ki van kapcsolva. Keresd újra!");
        QTest::newRow("nothing missed") << QString() << false << false << QString();
        QTest::newRow("not found") << QStringLiteral("Zarvek Air Ride 7F2A") << false << false << gone;
        // A running search hides the notice, and so does the controller being listed again in the
        // next row; either one is enough.
        QTest::newRow("searched again") << QStringLiteral("Zarvek Air Ride 7F2A") << true << false << QString();
        QTest::newRow("listed again") << QStringLiteral("Zarvek Air Ride 7F2A") << false << true << QString();
        // The name must come out unchanged. Passing the finished text through a second arg() would
        // replace the "%1" that belongs to the name.
        QTest::newRow("name with a percent")
            << QStringLiteral("Zarvek Air Ride %1") << false << false
            << QStringLiteral(
                   "„Zarvek Air Ride %1” nem található – nincs a közelben vagy ki van kapcsolva. Keresd újra!");
    }

    void notice()
    {
        QFETCH(QString, name);
        QFETCH(bool, scanning);
        QFETCH(bool, listedAgain);
        QFETCH(QString, notice);
        QCOMPARE(ScanSection::noticeFor(name, scanning, listedAgain), notice);
    }

    // Paired from the list after the controller went: the section names it,
    // no longer lists its old signal, and the notice goes once it is found again.
    void pairedControllerGone_isNoticedHere()
    {
        startRig();
        m_state->startScan();
        // Long enough for the controllers to be found and the scan to end, so the pairing below
        // starts from an idle section with both rows.
        m_rig->advance(AppRig::kScanTime + BleManager::kManualScanDuration.count());
        QCOMPARE(listedIds().size(), 2);
        QVERIFY(m_state->notice().isEmpty());
        QSignalSpy noticeChanged(m_state.get(), &ScanSection::noticeChanged);

        // The controller disappears after it was listed, so its row is stale when the pairing
        // starts.
        m_rig->peripheral(0).setGone(true);
        m_rig->viewModel().loginFlow()->connectToScanned(m_rig->scanned(0), m_rig->controllerPin(0), true);
        // Waits just past the time allowed for finding a device, so the attempt has failed and the
        // link is in the error state.
        m_rig->advance(SimulatedCentral::kFindTimeout.count() + 10);
        QCOMPARE(m_rig->viewModel().link().connectionState, BleConnectionState::error);
        QCOMPARE(m_state->notice(), QStringLiteral("„%1” nem található – nincs a közelben vagy ki van kapcsolva. "
                                                   "Keresd újra!")
                                        .arg(m_rig->controllerName(0)));
        QVERIFY(noticeChanged.count() >= 1);
        QCOMPARE(m_state->noticeTone(), AppTheme::Tone::Pending);
        // Only the missing controller loses its row; the other result is kept without a new scan.
        QCOMPARE(listedIds(), QStringList{m_rig->controllerId(1)});

        m_rig->peripheral(0).setGone(false);
        m_state->startScan();
        m_rig->advance(AppRig::kScanTime);
        // While the scan runs, that alone would keep the notice empty.
        QVERIFY(m_state->notice().isEmpty());
        m_rig->advance(BleManager::kManualScanDuration.count());
        QCOMPARE(listedIds().size(), 2);
        // The stronger check: the scan is over, so now only the controller being listed again
        // keeps the notice away.
        QVERIFY(m_state->notice().isEmpty());
    }

private:
    // Declared before the section, so that it is destroyed after it, in the same order as in
    // cleanup().
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<ScanSection> m_state;
};

QTEST_GUILESS_MAIN(TestScanSection)
#include "tst_ScanSection.moc"
