/*
 * Plays short scripts of login events against a simulated controller and compares the texts an
 * Announcer gives out with the list expected. A script is a row of words; the test turns each into
 * a call on the login flow, the link manager or the simulated device, then moves simulated time on
 * so that the outcome arrives. A second test attaches the Announcer to a link already logged in
 * and expects silence.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "sim/SimulatedPeripheral.h"
#include "ui/sheets/Announcer.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// What the screen reader is told, over the simulated controllers: each
// event once, as it happens, and nothing for what stood before.
class tst_Announcer : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void events_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<QStringList>("told");
        const QString loggedIn = QStringLiteral("Csatlakozva: Zarvek Air Ride 01");
        const QString lost = QString::fromUtf8(Announcer::kLostText);
        const QString refused = QString::fromUtf8(Announcer::kPinRefusedText);
        QTest::newRow("login") << "login" << QStringList{loggedIn};
        QTest::newRow("login, link lost") << "login drop" << QStringList{loggedIn, lost};
        QTest::newRow("login, disconnected") << "login disconnect" << QStringList{loggedIn, lost};
        QTest::newRow("refused PIN") << "refuse" << QStringList{refused};
        // The same words again: the name is cleared, so the bus tells it again.
        QTest::newRow("refused twice") << "refuse refuse" << QStringList{refused, QString(), refused};
        // No empty text comes between here: only the refuse event clears the earlier refusal, so
        // the login text replaces it directly.
        QTest::newRow("refused, then the right PIN") << "refuse login" << QStringList{refused, loggedIn};
    }
    void events()
    {
        QFETCH(QString, events);
        QFETCH(QStringList, told);
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(1000);
        rig.scanForControllers();
        Announcer announcer;
        announcer.setViewModel(&vm);
        QStringList heard;
        // Records the text at every notification, so a repeated or an empty text counts and the
        // order matters.
        connect(&announcer, &Announcer::textChanged, this, [&] { heard.append(announcer.text()); });
        for (const QString &event : events.split(QLatin1Char(' '))) {
            if (event == u"login") {
                vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), false);
            } else if (event == u"refuse") {
                // On the first refusal there is nothing to clear and no text may change; on the
                // second this yields the empty entry in the expected list.
                vm.loginFlow()->clearLoginRefusal();
                vm.loginFlow()->connectToScanned(rig.scanned(0), QStringLiteral("1111"), false);
            } else if (event == u"drop") {
                rig.peripheral(0).dropConnection();
            } else if (event == u"disconnect") {
                vm.bleManager()->disconnect();
            }
            // Lets one event play out before the next starts.
            rig.advance(3000);
        }
        QCOMPARE(heard, told);
    }

    void whatStandsIsNotTold()
    {
        AppRig rig;
        MainViewModel &vm = rig.viewModel();
        rig.advance(1000);
        rig.scanForControllers();
        vm.loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), false);
        rig.advance(3000);
        QVERIFY(vm.link().authenticated());
        Announcer announcer;
        // The spy is in place before the view model is attached, so a text told during the
        // attaching would be counted too.
        QSignalSpy told(&announcer, &Announcer::textChanged);
        announcer.setViewModel(&vm);
        rig.advance(3000);
        QCOMPARE(told.count(), 0);
        QVERIFY(announcer.text().isEmpty());
    }
};

QTEST_MAIN(tst_Announcer)
#include "tst_Announcer.moc"
