/*
 * Checks that a controller's PIN, calibrations and air outlive the store object by being kept in a
 * JSON file. The tests let one store write, open a second on the same folder and name as a restart
 * would, and compare. Damaged files are written by hand to show that unusable parts read as
 * missing. For the air, a simulator runs on each store, and a replaceable wall clock sets how long
 * the car stood.
 */
#include "StrictWarnings.h"
#include "platform/VirtualClock.h"
#include "sim/ControllerSimulator.h"
#include "sim/FileControllerNvStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Psi = std::array<float, 3>;
}
// The alias is needed because the comma in std::array<float, 3> would split the macro's argument
// in two.
Q_DECLARE_METATYPE(Psi)

class tst_FileControllerNvStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A folder below the temporary one, which does not exist at the start of a test, so a store
    // that writes has to create it.
    QString folder() const { return m_dir.filePath(QStringLiteral("data")); }

private slots:
    void init()
    {
        failOnAnyWarning();
        QVERIFY(m_dir.isValid());
        // The temporary folder lasts for the whole test object, so files of the previous test are
        // removed here.
        QDir(folder()).removeRecursively();
    }

    // Opening and reading must not create the file.
    void emptyWithoutFile()
    {
        const FileControllerNvStore store(folder(), QStringLiteral("c.json"));
        QVERIFY(!store.pin());
        QVERIFY(!store.calibrations());
        QVERIFY(!QFile::exists(store.filePath()));
    }

    void airSurvivesARestartWithItsLeak_data()
    {
        QTest::addColumn<qint64>("secondsAway");
        // A loss of -1 is a marker for "expect this one empty", not an amount. With leaks of 6, 0
        // and 3 psi an hour, two hours cost 12, 0 and 6 psi.
        QTest::addColumn<Psi>("lost");
        QTest::newRow("at once") << qint64(0) << Psi{0, 0, 0};
        QTest::newRow("two hours") << qint64(7200) << Psi{12, 0, 6};
        // The rear would go below empty: it is empty.
        QTest::newRow("a week") << qint64(7 * 86400) << Psi{-1, 0, -1};
    }

    // The car keeps its air while the app is closed, less what its leaks
    // let out meanwhile: a restart on the simulator finds it so.
    void airSurvivesARestartWithItsLeak()
    {
        QFETCH(qint64, secondsAway);
        QFETCH(Psi, lost);
        qint64 now = 1'700'000'000;
        // Captures now by reference, so adding secondsAway later moves the time that the second
        // store sees. This wall clock counts seconds and is separate from the VirtualClock that
        // drives the simulator.
        const auto clock = [&now] { return now; };
        SimulatorSettings settings;
        settings.leakPsiPerHour = {6, 0, 3};
        VirtualClock time;
        std::array<float, 3> before{};
        {
            // The inner scope ends this simulator and its store before the second store opens the
            // file, as closing the app would.
            FileControllerNvStore store(folder(), QStringLiteral("c.json"), clock);
            QVERIFY(!store.air());
            ControllerSimulator sim(time, store, settings);
            time.advance(1000);
            before = sim.air().pressures();
        }
        now += secondsAway;
        FileControllerNvStore store(folder(), QStringLiteral("c.json"), clock);
        QVERIFY(store.air());
        QCOMPARE(store.air()->secondsAgo, secondsAway);
        // No time is advanced after this: the leak of the time away must already be taken off when
        // the simulator is constructed.
        const ControllerSimulator sim(time, store, settings);
        for (int i = 0; i < 3; ++i) {
            // Over a week, 168 hours, the rear would lose 168 × 3 = 504 psi, so the pressure has
            // to stop at 0 instead of going negative.
            const float expected = lost[size_t(i)] < 0 ? 0.0f : before[size_t(i)] - lost[size_t(i)];
            QVERIFY2(std::abs(sim.air().pressure(i) - expected) < 0.05f,
                     qPrintable(QStringLiteral("%1: %2, not %3").arg(i).arg(sim.air().pressure(i)).arg(expected)));
        }
    }

    void survivesARestart()
    {
        const QList<SensorCal> cal{{0.51f, 36.9f}, {0.5f, 37.5f}, {0.4875f, 40.125f}};
        {
            FileControllerNvStore store(folder(), QStringLiteral("c.json"));
            store.setPin(QStringLiteral("1357"));
            store.setCalibrations(cal);
        }
        const FileControllerNvStore again(folder(), QStringLiteral("c.json"));
        QCOMPARE(again.pin(), std::optional<QString>(QStringLiteral("1357")));
        QCOMPARE(again.calibrations(), std::optional<QList<SensorCal>>(cal));
        // Another file is another controller.
        QVERIFY(!FileControllerNvStore(folder(), QStringLiteral("d.json")).pin());
    }

    // The leading zeros must survive too, so the PIN has to be kept as text and not as a number.
    void pinAloneKeepsNoCalibration()
    {
        {
            FileControllerNvStore store(folder(), QStringLiteral("c.json"));
            store.setPin(QStringLiteral("0000"));
        }
        const FileControllerNvStore again(folder(), QStringLiteral("c.json"));
        QCOMPARE(again.pin(), std::optional<QString>(QStringLiteral("0000")));
        QVERIFY(!again.calibrations());
    }

    // Each part is judged by itself: with two calibrations instead of three the PIN is still read,
    // but the list is dropped. One entry with a wrong type spoils the whole list.
    void unreadableFileIsEmptyMemory_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hasPin");
        QTest::newRow("not JSON") << QByteArray("{pin:") << false;
        QTest::newRow("array") << QByteArray("[1,2]") << false;
        QTest::newRow("pin a number") << QByteArray(R"({"pin": 4962})") << false;
        QTest::newRow("two calibrations") << QByteArray(
            R"({"pin": "1111", "calibrations": [{"zeroV": 0.5, "psiPerV": 37.5}, {"zeroV": 0.5, "psiPerV": 37.5}]})")
                                          << true;
        QTest::newRow("slope a string") << QByteArray(
            R"({"calibrations": [{"zeroV": 0.5, "psiPerV": "37.5"}, {"zeroV": 0.5, "psiPerV": 37.5}, {"zeroV": 0.5, "psiPerV": 37.5}]})")
                                        << false;
    }
    void unreadableFileIsEmptyMemory()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, hasPin);
        // QFile does not create folders, and init() has removed this one.
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath(QStringLiteral("c.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content, so the store below reads the whole of it.
        file.close();
        const FileControllerNvStore store(folder(), QStringLiteral("c.json"));
        QCOMPARE(store.pin().has_value(), hasPin);
        QVERIFY(!store.calibrations());
    }
};

QTEST_GUILESS_MAIN(tst_FileControllerNvStore)
#include "tst_FileControllerNvStore.moc"
