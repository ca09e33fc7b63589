#include "StrictWarnings.h"
#include "shell/DesktopPlatform.h"
#include "platform/DocumentsDirectory.h"
#include "platform/SimulatedCentral.h"
#include "sim/FileControllerNvStore.h"
#include "sim/SimulatedControllerFleet.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

using Radio = DesktopPlatform::Radio;

class tst_DesktopPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps the app's settings and data folder away from the user's.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init() { failOnAnyWarning(); }

    void chooseRadio_data()
    {
        QTest::addColumn<bool>("simulatorRequested");
        QTest::addColumn<bool>("adapterPresent");
        QTest::addColumn<Radio>("radio");
        QTest::newRow("adapter") << false << true << Radio::bluetooth;
        QTest::newRow("no adapter") << false << false << Radio::simulated;
        QTest::newRow("--simulator with adapter") << true << true << Radio::simulated;
        QTest::newRow("--simulator without adapter") << true << false << Radio::simulated;
    }

    void chooseRadio()
    {
        QFETCH(bool, simulatorRequested);
        QFETCH(bool, adapterPresent);
        QFETCH(Radio, radio);
        QCOMPARE(DesktopPlatform::chooseRadio(simulatorRequested, adapterPresent), radio);
    }

    void simulatedRadioHostsTheFleet()
    {
        DesktopPlatform platform(Radio::simulated);
        QCOMPARE(platform.radio(), Radio::simulated);
        QVERIFY(platform.fleet());
        const AppParts parts = platform.parts();
        // The shell tells the window (its simulator marker).
        QVERIFY(parts.simulated);

        auto *central = qobject_cast<SimulatedCentral *>(&parts.central);
        QVERIFY(central);
        // Two controllers and the speaker.
        QCOMPARE(central->peripherals().size(), 3);
        QCOMPARE(platform.fleet()->controllerCount(), 2);
        QCOMPARE(platform.fleet()->peripheral(0).name(), QStringLiteral("Zarvek Air Ride 01"));
        QCOMPARE(platform.fleet()->peripheral(1).name(), QStringLiteral("Zarvek Air Ride 02"));

        // The controllers' memory is a file in the app's own data folder.
        const QString dataFolder = parts.documents.path();
        QVERIFY(dataFolder.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        for (int i = 0; i < platform.fleet()->controllerCount(); ++i) {
            auto *file = dynamic_cast<FileControllerNvStore *>(&platform.fleet()->nvStore(i));
            QVERIFY(file);
            QVERIFY2(file->filePath().startsWith(dataFolder + QLatin1Char('/')), qPrintable(file->filePath()));
        }
    }
};

QTEST_MAIN(tst_DesktopPlatform)
#include "tst_DesktopPlatform.moc"
