/*
 * Checks that pressing a touch area sends one relay ON over the link and that the end of the
 * press, however it comes about, sends one matching OFF, while a drive lacking a link or a control
 * sends nothing. A test connects a PressHoldTracker to a RelayDrive, triggers the press, moves
 * simulated time on with advance() and compares the list from written(). The rig must be logged in
 * and its command record emptied before this, which init() does.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/MainViewModel.h"
#include "ui/main/PressHoldTracker.h"
#include "ui/main/RelayDrive.h"

#include <QTest>

#include <memory>

// The drive commands behind a touch area, over a logged-in simulated controller.
class tst_RelayDrive : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no row sees the rig or the
    // commands of another.
    void init()
    {
        failOnAnyWarning();
        m_rig = std::make_unique<AppRig>(false);
        m_rig->seedSavedDevice(0, m_rig->controllerPin(0));
        m_rig->start();
        // Login needs simulated time, so it is polled in at most 100 steps of 100. A login that
        // never completes then fails at the check below instead of looping for ever.
        for (int i = 0; i < 100 && !m_rig->viewModel().link().authenticated(); ++i)
            m_rig->advance(100);
        QVERIFY(m_rig->viewModel().link().authenticated());
        m_rig->advance(1000);
        // Commands written up to here would otherwise count in the lists the tests compare.
        m_rig->clearWrittenCommands(0);
    }
    void cleanup() { m_rig.reset(); }

    void pressAndRelease()
    {
        // The tracker is declared before the drive, so it is destroyed after it and outlives the
        // drive that was given it.
        PressHoldTracker tracker;
        RelayDrive drive;
        drive.setLink(m_rig->viewModel().bleManager());
        drive.setControl(DriveControl::rearUp);
        drive.setTracker(&tracker);
        emit tracker.press();
        m_rig->advance(50);
        QCOMPARE(written(), QStringList{QStringLiteral("R3:ON")});
        emit tracker.release();
        // The relay is already off, so the second release must add nothing.
        emit tracker.release();
        m_rig->advance(50);
        QCOMPARE(written(), (QStringList{QStringLiteral("R3:ON"), QStringLiteral("R3:OFF")}));
    }

    void offWhenEndedWhileOn_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("drive destroyed") << "drive destroyed";
        QTest::newRow("area destroyed") << "area destroyed";
        QTest::newRow("area replaced") << "area replaced";
    }
    void offWhenEndedWhileOn()
    {
        QFETCH(QString, ending);
        auto tracker = std::make_unique<PressHoldTracker>();
        auto drive = std::make_unique<RelayDrive>();
        drive->setLink(m_rig->viewModel().bleManager());
        drive->setControl(DriveControl::allUp);
        drive->setTracker(tracker.get());
        tracker->setIsEnabled(true);
        // A real press, so the area's own release follows its end.
        emit tracker->press();
        // The relay is on and no release has been emitted, so the OFF has to come from the removal
        // itself. Each row takes away a different part: the drive, the tracker, or only the tie
        // between them.
        if (ending == QLatin1String("drive destroyed"))
            drive.reset();
        else if (ending == QLatin1String("area destroyed"))
            tracker.reset();
        else
            drive->setTracker(nullptr);
        m_rig->advance(50);
        QCOMPARE(written(), (QStringList{QStringLiteral("R13:ON"), QStringLiteral("R13:OFF")}));
        // Whatever is left ends without a second OFF.
        if (tracker)
            emit tracker->release();
        // In the two area rows the drive is still alive here, and destroying it after its OFF must
        // stay silent.
        drive.reset();
        tracker.reset();
        m_rig->advance(50);
        QCOMPARE(written().size(), 2);
    }

    void controlChangedWhileOnSwitchesOffTheOneSwitchedOn()
    {
        PressHoldTracker tracker;
        RelayDrive drive;
        drive.setLink(m_rig->viewModel().bleManager());
        drive.setControl(DriveControl::frontUp);
        drive.setTracker(&tracker);
        emit tracker.press();
        // The release comes when the control is already frontDown, yet the OFF must go to R1, the
        // relay that got the ON. Otherwise R1 would stay on.
        drive.setControl(DriveControl::frontDown);
        emit tracker.release();
        m_rig->advance(50);
        QCOMPARE(written(), (QStringList{QStringLiteral("R1:ON"), QStringLiteral("R1:OFF")}));
    }

    void withoutLinkNothingIsSent()
    {
        PressHoldTracker tracker;
        RelayDrive drive;
        drive.setControl(DriveControl::frontUp);
        drive.setTracker(&tracker);
        emit tracker.press();
        emit tracker.release();
        m_rig->advance(50);
        QVERIFY(written().isEmpty());
    }

    // A drive whose control was never named sends nothing, not the first control's relay.
    void withoutControlNothingIsSent()
    {
        PressHoldTracker tracker;
        RelayDrive drive;
        drive.setLink(m_rig->viewModel().bleManager());
        drive.setTracker(&tracker);
        emit tracker.press();
        emit tracker.release();
        m_rig->advance(50);
        QVERIFY(written().isEmpty());
    }

    // The accessible press goes out as a press of its own length, on the link's clock.
    void nudgeSwitchesOffOnTheLinksClock()
    {
        PressHoldTracker tracker;
        RelayDrive drive;
        drive.setLink(m_rig->viewModel().bleManager());
        drive.setControl(DriveControl::rearDown);
        drive.setTracker(&tracker);
        tracker.nudge();
        // Stops one unit before the nudge ends, where only the ON may have gone out.
        m_rig->advance(PressHoldTracker::kNudgeTime.count() - 1);
        QCOMPARE(written(), QStringList{QStringLiteral("R4:ON")});
        // A nudge during a running one neither sends another ON nor extends it: the OFF still
        // comes one unit later, counted from the first nudge.
        tracker.nudge();
        m_rig->advance(1);
        QCOMPARE(written(), (QStringList{QStringLiteral("R4:ON"), QStringLiteral("R4:OFF")}));
        m_rig->advance(2000);
        QCOMPARE(written().size(), 2);
    }

private:
    // Keeps only commands of the form R...:..., in the order written, so other traffic on the link
    // cannot upset the comparisons. Trimming drops surrounding white space such as a line ending.
    QStringList written() const
    {
        QStringList relays;
        for (const QString &command : m_rig->writtenCommands(0)) {
            if (command.startsWith(QLatin1Char('R')) && command.contains(QLatin1Char(':')))
                relays.append(command.trimmed());
        }
        return relays;
    }

    std::unique_ptr<AppRig> m_rig;
};

QTEST_MAIN(tst_RelayDrive)
#include "tst_RelayDrive.moc"
