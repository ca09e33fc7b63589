/*
 * Checks which radio kind is picked from three flags, and what an opened simulated radio holds.
 * The choice runs as a data table and opens no radio. The other test opens one with the simulator
 * requested, then inspects its central, its fleet and where each controller's store keeps its
 * file.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "radio/Radio.h"
#include "sim/FileControllerNvStore.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

#include <QTemporaryDir>
#include <QTest>

using Kind = Radio::Kind;

class tst_Radio : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void choose_data()
    {
        QTest::addColumn<bool>("simulatorRequested");
        QTest::addColumn<bool>("adapterPresent");
        QTest::addColumn<bool>("adapterNamed");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("adapter") << false << true << false << Kind::bluetooth;
        QTest::newRow("no adapter") << false << false << false << Kind::simulated;
        // The request outranks the adapter: true, true, false gives simulated, while false, true,
        // false above gives bluetooth.
        QTest::newRow("--simulator with adapter") << true << true << false << Kind::simulated;
        QTest::newRow("--simulator without adapter") << true << false << false << Kind::simulated;
        // A named adapter is waited for, not replaced by the simulator.
        QTest::newRow("named, not there yet") << false << false << true << Kind::bluetooth;
        QTest::newRow("named and there") << false << true << true << Kind::bluetooth;
    }

    void choose()
    {
        // Name and type must match a column added in choose_data().
        QFETCH(bool, simulatorRequested);
        QFETCH(bool, adapterPresent);
        QFETCH(bool, adapterNamed);
        QFETCH(Kind, kind);
        QCOMPARE(Radio::choose(simulatorRequested, adapterPresent, adapterNamed), kind);
    }

    // Asked for, the simulator needs no look at the system's Bluetooth.
    void requestedSimulatorHostsTheFleet()
    {
        // Folder and clock are declared before the radio, so both outlive it.
        QTemporaryDir memory;
        QVERIFY(memory.isValid());
        VirtualClock clock;
        const auto radio = Radio::open(true, clock, memory.path());
        QCOMPARE(radio->kind(), Kind::simulated);

        auto *central = qobject_cast<SimulatedCentral *>(&radio->central());
        QVERIFY(central);
        SimulatedControllerFleet *fleet = radio->fleet();
        QVERIFY(fleet);
        // Two controllers and the speaker.
        QCOMPARE(central->peripherals().size(), 3);
        QCOMPARE(fleet->controllerCount(), 2);
        for (int i = 0; i < fleet->controllerCount(); ++i) {
            auto *file = dynamic_cast<FileControllerNvStore *>(&fleet->nvStore(i));
            QVERIFY(file);
            // The appended slash rules out sibling folders: for /tmp/a, the path /tmp/a/x passes
            // and /tmp/ab/x fails.
            QVERIFY2(file->filePath().startsWith(memory.path() + u'/'), qPrintable(file->filePath()));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_Radio)
#include "tst_Radio.moc"
