#include "StrictWarnings.h"
#include "platform/DocumentsDirectory.h"
#include "platform/SimulatedCentral.h"
#include "radio/Radio.h"
#include "shell/DesktopPlatform.h"
#include "sim/FileControllerNvStore.h"
#include "sim/SimulatedControllerFleet.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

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

    void simulatedRadioHostsTheFleet()
    {
        const DesktopPlatform platform(true);
        QCOMPARE(platform.radio().kind(), Radio::Kind::simulated);
        SimulatedControllerFleet *fleet = platform.radio().fleet();
        QVERIFY(fleet);
        const AppParts parts = platform.parts();
        // The shell tells the window (its simulator marker).
        QVERIFY(parts.simulated);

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
            auto *file = dynamic_cast<FileControllerNvStore *>(&fleet->nvStore(i));
            QVERIFY(file);
            QVERIFY2(file->filePath().startsWith(dataFolder + QLatin1Char('/')), qPrintable(file->filePath()));
        }
    }
};

QTEST_MAIN(tst_DesktopPlatform)
#include "tst_DesktopPlatform.moc"
