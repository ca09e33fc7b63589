/*
 * Checks how the desktop shell puts its parts together: the simulated radio with its controllers
 * and their memory files, and the choice of the Bluetooth adapter. The order of set-up matters.
 * initMain() enters the private keyring session before QTEST_MAIN creates the application, and
 * initTestCase() turns on the test paths before a platform is built. The first test then builds a
 * whole DesktopPlatform, while the adapter test calls only its static adapterName() with a
 * settings file of its own.
 */
#include "PrivateKeyringSession.h"
#include "StrictWarnings.h"
#include "platform/DocumentsDirectory.h"
#include "platform/QSettingsKeyValueStore.h"
#include "radio/Radio.h"
#include "shell/DesktopPlatform.h"
#include "sim/FileControllerNvStore.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_DesktopPlatform : public QObject
{
    Q_OBJECT

public:
    // The assembled platform opens the real keyring: a private one.
    static void initMain() { PrivateKeyringSession::enter(); }

private slots:
    void initTestCase()
    {
        // Keeps the app's settings and data folder away from the user's.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init() { failOnAnyWarning(); }

    void simulatedRadioHostsTheFleet()
    {
        const DesktopPlatform platform(true);
        QCOMPARE(platform.radio().kind(), Radio::Kind::simulated);
        SimulatedControllerFleet *fleet = platform.radio().fleet();
        QVERIFY(fleet);
        const AppParts parts = platform.parts();
        // The shell tells the window (its simulator marker).
        QVERIFY(parts.simulated);

        // The parts expose the radio through its general type; the cast shows that the simulated
        // one is behind it.
        auto *central = qobject_cast<SimulatedCentral *>(&parts.central);
        QVERIFY(central);
        // Two controllers and the speaker.
        QCOMPARE(central->peripherals().size(), 3);
        QCOMPARE(fleet->controllerCount(), 2);
        QCOMPARE(fleet->peripheral(0).name(), QStringLiteral("Zarvek Air Ride 01"));
        QCOMPARE(fleet->peripheral(1).name(), QStringLiteral("Zarvek Air Ride 02"));

        // The controllers' memory is a file in the app's own data folder.
        const QString dataFolder = parts.documents.path();
        QVERIFY(dataFolder.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        for (int i = 0; i < fleet->controllerCount(); ++i) {
            // The cast fails for any other kind of store, for example one that keeps the memory
            // only while the app runs.
            auto *file = dynamic_cast<FileControllerNvStore *>(&fleet->nvStore(i));
            QVERIFY(file);
            // The added slash makes this a real folder check: without it, a sibling such as
            // "data2" would pass for "data".
            QVERIFY2(file->filePath().startsWith(dataFolder + QLatin1Char('/')), qPrintable(file->filePath()));
        }
    }

    // The adapter to use only, from the command line or the settings file as a user writes it.
    void adapterFromOptionOrSettings_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("settingsLine");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("warned");
        QTest::newRow("neither") << QString() << QByteArray() << QString() << false;
        QTest::newRow("option") << "hci1" << QByteArray() << "hci1" << false;
        QTest::newRow("setting") << QString() << QByteArray("zarvek_airride_bluetooth_adapter=hci1") << "hci1" << false;
        // Both name a valid adapter, and different ones, so the result shows which of them wins.
        QTest::newRow("option over setting")
            << "hci0" << QByteArray("zarvek_airride_bluetooth_adapter=hci1") << "hci0" << false;
        // A path in place of a plain adapter name is not cut down to "hci1": the choice stays
        // empty and a warning is logged.
        QTest::newRow("setting names none")
            << QString() << QByteArray("zarvek_airride_bluetooth_adapter=/org/bluez/hci1") << QString() << true;
    }
    void adapterFromOptionOrSettings()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, settingsLine);
        QFETCH(QString, chosen);
        QFETCH(bool, warned);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("zarvek-airride.conf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written as plain text and not through the settings class, so the key is read as it would
        // be from a file edited by hand.
        file.write("[General]\n" + settingsLine + "\n");
        // Closing flushes the text to disk before the settings object reads the path.
        file.close();
        const QSettingsKeyValueStore settings(path);
        // Works in both directions: the expected warning does not fail the test, but its absence
        // does. It must be announced before the call that logs it.
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names no Bluetooth adapter")));
        QCOMPARE(DesktopPlatform::adapterName(option, settings), chosen);
    }
};

QTEST_MAIN(tst_DesktopPlatform)
#include "tst_DesktopPlatform.moc"
