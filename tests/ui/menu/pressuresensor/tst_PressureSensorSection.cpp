/*
 * Plays the calibration section against a simulated controller and checks both what it shows and
 * which commands reach the controller. Before each test a new rig is built, and it is dropped
 * afterwards; the section lives inside the test, so it goes before the view model it points to.
 * The usual path is to log in, show the section, let one round trip pass for its CAL_GET, clear
 * the record, then act. Section flags are read right after an action, the written commands only
 * after the clock has been advanced.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "link/DriveControl.h"
#include "model/DisplayNumber.h"
#include "ui/menu/pressuresensor/PressureSensorSection.h"
#include "ui/menu/pressuresensor/PressureSensorText.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

// The calibration section's state and actions against a view model whose
// link talks to a simulated controller on a virtual clock.
class TestPressureSensorSection : public QObject
{
    Q_OBJECT

    /// Long enough for a queued command and the controller's answer.
    static constexpr qint64 kRoundTrip = 300;

    // Runs the clock 100 ms past the start-up reconnect delay, so that work timed for the start is
    // over before the test begins and cannot fall into the middle of it.
    void startRig()
    {
        m_rig = std::make_unique<AppRig>();
        m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 100);
    }

    /// Logged in to controller 0, its login follow-ups written (and forgotten unless \a keepWritten).
    bool logIn(bool keepWritten = false)
    {
        // The result is handed back instead of verified here: QVERIFY leaves only the function it
        // stands in, so each caller wraps this call in its own QVERIFY to stop the test on a
        // failed login.
        const bool loggedIn = m_rig->logIn();
        if (!keepWritten)
            m_rig->clearWrittenCommands(0);
        return loggedIn;
    }

    // The view model is set before appear(), so the section already has its link when the visit
    // begins. The caller owns the section, and letting the pointer go ends the visit; some tests
    // use an inner scope for just that.
    std::unique_ptr<PressureSensorSection> showSection()
    {
        auto section = std::make_unique<PressureSensorSection>();
        section->setViewModel(m_rig->viewModelPointer());
        section->appear();
        return section;
    }

    // What controller 0 received since the record was last cleared. Comparing the whole list
    // checks the order too, and fails on an extra command as well as on a missing one.
    QStringList written() const { return m_rig->writtenCommands(0); }

    /// Steps the clock until the save confirmation shows; false when it does not within \a limit ms.
    bool waitForConfirmation(const PressureSensorSection &section, qint64 limit = 1000)
    {
        // One millisecond per step, so the clock stands at the moment the confirmation appeared.
        // The timing checks that follow count from there with margins of 5 to 10 ms, which a
        // coarser step would use up.
        for (qint64 t = 0; t < limit && !section.savedMsg(); ++t)
            m_rig->advance(1);
        return section.savedMsg();
    }

private slots:
    void init()
    {
        // Comes before the rig starts, so a warning given during start-up counts as well.
        failOnAnyWarning();
        startRig();
    }
    // Qt Test calls this after a failed test and after each data row too, so no link state or
    // written command reaches the next one.
    void cleanup() { m_rig.reset(); }

    void shownOfflineAsksNothing()
    {
        auto section = showSection();
        // With no controller connected nothing can be written, so a stray request would show in
        // the queue, from where it could go out later.
        QVERIFY(!m_rig->viewModel().bleManager()->commandQueue().contains(QStringLiteral("CAL_GET")));
        QVERIFY(!section->authenticated());
        QVERIFY(!section->cardsEnabled());
        QVERIFY(!section->canSave());
        QCOMPARE(section->statusText(), PressureSensorText::kModuleOffline);
        QCOMPARE(section->saveStatusText(), PressureSensorText::kInSync);
    }

    void shownLoggedInAsksForStoredLines()
    {
        QVERIFY(logIn());
        auto section = showSection();
        m_rig->advance(kRoundTrip);
        // logIn() has forgotten the login's own commands, so this list holds just what showing the
        // section caused: one request, not two.
        QCOMPARE(written(), QStringList{QStringLiteral("CAL_GET")});
        QVERIFY(section->cardsEnabled());
        QCOMPARE(section->statusText(), PressureSensorText::kModuleOk);
    }

    // The reference matters to the span rows only; zero and reset carry 0.0 as a filler. A span is
    // sent with one decimal even for a whole number, so 200 becomes "200.0".
    void calibrationCommands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("sensor");
        QTest::addColumn<double>("referencePsi");
        QTest::addColumn<QString>("command");

        QTest::newRow("zero the common line") << "zero" << 1 << 0.0 << "CAL_ZERO:1";
        QTest::newRow("span the front at 45.5") << "span" << 0 << 45.5 << "CAL_SPAN:0:45.5";
        QTest::newRow("span at the top") << "span" << 2 << 200.0 << "CAL_SPAN:2:200.0";
        QTest::newRow("reset the rear") << "reset" << 2 << 0.0 << "CAL_RESET:2";
    }

    void calibrationCommands()
    {
        QFETCH(QString, action);
        QFETCH(int, sensor);
        QFETCH(double, referencePsi);
        QFETCH(QString, command);

        QVERIFY(logIn());
        auto section = showSection();
        // Lets the CAL_GET of the visit go out and then forgets it; otherwise the final comparison
        // would find two commands instead of one.
        m_rig->advance(kRoundTrip);
        m_rig->clearWrittenCommands(0);
        QSignalSpy dirtySpy(section.get(), &PressureSensorSection::dirtyChanged);

        if (action == QLatin1String("zero")) {
            // The tank is under pressure: asked first.
            section->zero(sensor);
            QVERIFY(!section->zeroQuestion().isEmpty());
            section->confirmZero();
        } else if (action == QLatin1String("span"))
            section->span(sensor, referencePsi);
        else
            section->reset(sensor);

        // The flag is up before the clock moves, so it does not wait for the controller's answer.
        // One signal in total also means that asking about a zero and confirming it do not each
        // announce a change.
        QVERIFY(section->dirty());
        QCOMPARE(dirtySpy.count(), 1);
        QCOMPARE(section->saveStatusText(), PressureSensorText::kUnsaved);
        QCOMPARE(section->unsavedTone(), AppTheme::Tone::Pending);
        m_rig->advance(kRoundTrip);
        QCOMPARE(written(), QStringList{command});
    }

    // The answer is empty where no question is expected. The commands are in sending order, so
    // HOLD:OFF has to come before CAL_ZERO:0, and an empty list means that "no" leaves the running
    // hold alone as well.
    void zeroUnderPressure_data()
    {
        QTest::addColumn<bool>("vented");
        QTest::addColumn<bool>("holding");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("commands");

        const QStringList zero{QStringLiteral("CAL_ZERO:0")};
        const QStringList holdThenZero{QStringLiteral("HOLD:OFF"), QStringLiteral("CAL_ZERO:0")};
        QTest::newRow("at rest: sent at once") << true << false << "" << zero;
        QTest::newRow("at rest, holding: the hold stops first") << true << true << "" << holdThenZero;
        QTest::newRow("under pressure: asked, yes") << false << false << "yes" << zero;
        QTest::newRow("under pressure, holding: asked, yes") << false << true << "yes" << holdThenZero;
        QTest::newRow("under pressure, holding: asked, no") << false << true << "no" << QStringList();
    }

    // A zero moves the line by the whole reading: above a few psi it is asked
    // about, and a running hold stops before it, so it cannot fill to
    // targets read on the moved line.
    void zeroUnderPressure()
    {
        QFETCH(bool, vented);
        QFETCH(bool, holding);
        QFETCH(QString, answer);
        QFETCH(QStringList, commands);

        QVERIFY(logIn());
        MainViewModel &vm = m_rig->viewModel();
        if (vented) {
            // Lets the front down for 40 seconds of virtual time, then waits one round trip for a
            // fresh reading. The check below makes sure that the row really tests the path without
            // a question.
            vm.bleManager()->switchRelays(DriveControl::frontDown, true);
            m_rig->advance(40000);
            vm.bleManager()->switchRelays(DriveControl::frontDown, false);
            m_rig->advance(kRoundTrip);
            QVERIFY(vm.link().pressures.at(0) < PressureSensorSection::kZeroWithoutAskingPsi);
        }
        if (holding) {
            // Targets near the readings now, so the hold does not move the axles.
            vm.bleManager()->holdOn(vm.link().pressures.at(0), vm.link().pressures.at(2));
            m_rig->advance(kRoundTrip);
            QVERIFY(vm.link().holdState.active);
        }
        auto section = showSection();
        m_rig->advance(kRoundTrip);
        // Also forgets the relay and hold commands of the preparation, so only what zero() and its
        // answer send is compared.
        m_rig->clearWrittenCommands(0);

        // Read with no clock step before zero(), so it is the same value that the question quotes.
        const float reading = vm.link().pressures.at(0);
        section->zero(0);
        if (!vented) {
            QCOMPARE(section->zeroAskedSensor(), 0);
            QCOMPARE(section->zeroQuestion(), PressureSensorText::zeroQuestion(reading));
            QVERIFY(section->zeroQuestion().contains(DisplayNumber::reading(reading) + QStringLiteral(" psi")));
            m_rig->advance(kRoundTrip);
            // A whole round trip passes with the question open: asking alone sends nothing, not
            // even the HOLD:OFF.
            QVERIFY(written().isEmpty());
            if (answer == QLatin1String("yes"))
                section->confirmZero();
            else
                section->cancelZero();
        }
        // Holds on both paths: at rest no question was opened, and under pressure either answer
        // has closed it.
        QCOMPARE(section->zeroAskedSensor(), PressureSensorSection::kNoZeroAsked);
        QVERIFY(section->zeroQuestion().isEmpty());
        m_rig->advance(kRoundTrip);
        QCOMPARE(written(), commands);
        QCOMPARE(section->dirty(), !commands.isEmpty());
    }

    // Each row has one reason for the refusal: no login, no converter, or a bad argument. The
    // accepted sensors are 0 to 2 and the accepted references end at 200.0, so 3, -1 and 200.5 lie
    // just outside. NaN needs its own row because its comparisons with the limits are false, so a
    // check for "too low or too high" would let it pass.
    void refusedCalibrations_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("converterFailed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("sensor");
        QTest::addColumn<double>("referencePsi");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("zero offline") << false << false << "zero" << 0 << 0.0;
        QTest::newRow("reset offline") << false << false << "reset" << 0 << 0.0;
        QTest::newRow("span offline") << false << false << "span" << 0 << 45.5;
        QTest::newRow("zero without converter") << true << true << "zero" << 0 << 0.0;
        QTest::newRow("span without converter") << true << true << "span" << 1 << 45.5;
        QTest::newRow("span at 0") << true << false << "span" << 0 << 0.0;
        QTest::newRow("span above 200") << true << false << "span" << 0 << 200.5;
        QTest::newRow("span without a reference") << true << false << "span" << 0 << nan;
        QTest::newRow("no fourth sensor") << true << false << "zero" << 3 << 0.0;
        QTest::newRow("no sensor -1") << true << false << "reset" << -1 << 0.0;
    }

    void refusedCalibrations()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, converterFailed);
        QFETCH(QString, action);
        QFETCH(int, sensor);
        QFETCH(double, referencePsi);

        if (loggedIn)
            QVERIFY(logIn());
        m_rig->controller(0).setConverterFailed(converterFailed);
        m_rig->advance(kRoundTrip);
        // The offline rows expect adsOk to be true although nobody has logged in, so this flag
        // alone does not tell that a converter was heard from.
        QCOMPARE(m_rig->viewModel().link().adsOk, !converterFailed);
        auto section = showSection();
        m_rig->advance(kRoundTrip);
        m_rig->clearWrittenCommands(0);

        if (action == QLatin1String("zero"))
            section->zero(sensor);
        else if (action == QLatin1String("span"))
            section->span(sensor, referencePsi);
        else
            section->reset(sensor);

        QVERIFY(!section->dirty());
        QVERIFY(m_rig->viewModel().bleManager()->commandQueue().isEmpty());
        // Also not after a later login.
        if (!loggedIn)
            QVERIFY(logIn(true));
        m_rig->advance(kRoundTrip);
        // The record now also holds the commands of the login, so only those that change a
        // calibration line are picked out.
        const QStringList changes = written().filter(QRegularExpression(QStringLiteral("^CAL_(ZERO|SPAN|RESET)")));
        QCOMPARE(changes, QStringList());
        // Offline rows must find the CAL_GET that followed the login. It proves that commands were
        // recorded at all, so the empty list above means something.
        QVERIFY(loggedIn || written().contains(QStringLiteral("CAL_GET")));
    }

    // Saving needs the login but not the converter: the cards are disabled by the fault, yet the
    // save still goes out.
    void converterFaultKeepsSaving()
    {
        QVERIFY(logIn());
        m_rig->controller(0).setConverterFailed(true);
        m_rig->advance(kRoundTrip);
        auto section = showSection();
        QVERIFY(!section->cardsEnabled());
        QVERIFY(section->canSave());
        QCOMPARE(section->statusText(), PressureSensorText::kModuleMissing);
        QVERIFY(section->showsFaultAdvice());
        m_rig->advance(kRoundTrip);
        m_rig->clearWrittenCommands(0);
        section->save();
        m_rig->advance(kRoundTrip);
        QCOMPARE(written(), QStringList{QStringLiteral("CAL_SAVE")});
    }

    void saveConfirmationShowsForThreeSeconds()
    {
        QVERIFY(logIn());
        auto section = showSection();
        // The front line is under pressure at the start, so zero() only asks; without
        // confirmZero() there would be no unsaved change to save.
        section->zero(0);
        section->confirmZero();
        m_rig->advance(kRoundTrip);
        m_rig->clearWrittenCommands(0);

        section->save();
        // The tap alone changes nothing; the controller's answer does.
        QVERIFY(section->dirty());
        QVERIFY(!section->savedMsg());
        QVERIFY(waitForConfirmation(*section));
        QCOMPARE(written(), QStringList{QStringLiteral("CAL_SAVE")});
        QVERIFY(!section->dirty());
        QCOMPARE(section->lastSavedCounter(), m_rig->viewModel().link().calSavedCounter);
        QCOMPARE(section->saveStatusText(), PressureSensorText::kSaved);
        QCOMPARE(section->unsavedTone(), AppTheme::Tone::Idle);
        QCOMPARE(section->saveTone(), AppTheme::Tone::Good);

        // waitForConfirmation() stopped at the first millisecond of the message. With its three
        // seconds, the message still shows at 2990 ms and is gone at 3010 ms.
        m_rig->advance(PressureSensorSection::kSavedMessageTime.count() - 10);
        QVERIFY(section->savedMsg());
        m_rig->advance(20);
        QVERIFY(!section->savedMsg());
        QCOMPARE(section->saveStatusText(), PressureSensorText::kInSync);
    }

    // Each confirmation's timer runs out at its own time, uncancelled.
    void firstConfirmationTimerClearsASecondOne()
    {
        QVERIFY(logIn());
        auto section = showSection();
        section->save();
        QVERIFY(waitForConfirmation(*section));
        const qint64 firstShown = m_rig->clock().elapsedMs();
        m_rig->advance(1000);
        section->save();
        // Waits for the counter, not for savedMsg(): the first confirmation is still showing, so
        // that flag is already true and would end the wait at once.
        for (qint64 t = 0; t < 1000 && section->lastSavedCounter() < 2; ++t)
            m_rig->advance(1);
        QCOMPARE(section->lastSavedCounter(), 2);
        QVERIFY(section->savedMsg());
        const qint64 firstEnds = firstShown + PressureSensorSection::kSavedMessageTime.count();
        // Goes to 5 ms after the first message's end. If the first appeared at 0, this is 3005,
        // while the second came after 1000 and its own three seconds would last beyond 4000. Only
        // the first timer can have cleared the message.
        m_rig->advance(firstEnds - m_rig->clock().elapsedMs() + 5);
        QVERIFY(!section->savedMsg());
    }

    void savesBeforeTheVisitAreNoConfirmation()
    {
        QVERIFY(logIn());
        m_rig->viewModel().bleManager()->saveCalibration();
        m_rig->advance(kRoundTrip);
        QCOMPARE(m_rig->viewModel().link().calSavedCounter, 1);

        auto section = showSection();
        // The section starts from the count the link already has, so only a higher count seen
        // during the visit is a confirmation.
        QCOMPARE(section->lastSavedCounter(), 1);
        m_rig->advance(kRoundTrip);
        QVERIFY(!section->savedMsg());
        // A repeated report of the same count is no new confirmation.
        emit m_rig->viewModel().linkChanged(LinkState::Part::calSavedCounter);
        QVERIFY(!section->savedMsg());
    }

    // Leaving the section does not make an unsaved change look saved.
    void unsavedChangeOutlivesTheVisit()
    {
        QVERIFY(logIn());
        {
            // The scope destroys this section before the clock runs, so the flag that the next one
            // shows must be kept outside the section.
            auto first = showSection();
            first->zero(0);
            first->confirmZero();
        }
        m_rig->advance(kRoundTrip);

        auto again = showSection();
        QVERIFY(again->dirty());
        QCOMPARE(again->saveStatusText(), PressureSensorText::kUnsaved);
    }

    void saveConfirmedAfterLeavingClearsTheFlag()
    {
        QVERIFY(logIn());
        {
            auto section = showSection();
            section->zero(0);
            section->confirmZero();
            // The save is requested and the section is gone before any answer can come, so the
            // flag has to be cleared without a section there to see the confirmation.
            section->save();
        }
        m_rig->advance(kRoundTrip);
        QCOMPARE(m_rig->viewModel().link().calSavedCounter, 1);

        auto again = showSection();
        QVERIFY(!again->dirty());
        // The confirmation belonged to the earlier visit.
        QVERIFY(!again->savedMsg());
        QCOMPARE(again->saveStatusText(), PressureSensorText::kInSync);
    }

    void unsavedFlagBelongsToItsController()
    {
        QVERIFY(logIn());
        auto section = showSection();
        // A reset asks no question, so this call alone marks controller 0 as changed. The same
        // section then stays shown while the link goes to controller 1 and back.
        section->reset(2);
        m_rig->advance(kRoundTrip);
        QSignalSpy dirtySpy(section.get(), &PressureSensorSection::dirtyChanged);

        m_rig->viewModel().bleManager()->disconnect();
        m_rig->advance(kRoundTrip);
        m_rig->viewModel().loginFlow()->connectToScanned(m_rig->scanned(1), m_rig->controllerPin(1), true);
        m_rig->advance(AppRig::kLoginTime);
        QCOMPARE(m_rig->viewModel().bleManager()->connectedDeviceId(), m_rig->controllerId(1));
        QVERIFY(dirtySpy.count() > 0);
        QVERIFY(!section->dirty());

        m_rig->viewModel().bleManager()->disconnect();
        m_rig->advance(kRoundTrip);
        m_rig->viewModel().loginFlow()->connectToScanned(m_rig->scanned(0), m_rig->controllerPin(0), true);
        m_rig->advance(AppRig::kLoginTime);
        QVERIFY(m_rig->viewModel().link().authenticated());
        // Nothing was calibrated since the return, so the flag was remembered for controller 0
        // while controller 1 was connected.
        QVERIFY(section->dirty());
    }

    void saveOfflineSendsNothing()
    {
        auto section = showSection();
        section->save();
        QVERIFY(m_rig->viewModel().bleManager()->commandQueue().isEmpty());
    }

    void linkChangesNotify()
    {
        QVERIFY(logIn());
        auto section = showSection();
        QSignalSpy spy(section.get(), &PressureSensorSection::linkStateChanged);
        // The controller's side drops the link, not the app, so the section has to learn of it
        // from the link's state.
        m_rig->peripheral(0).dropConnection();
        m_rig->advance(kRoundTrip);
        QVERIFY(spy.count() > 0);
        QVERIFY(!section->authenticated());
        QVERIFY(!section->canSave());
        QCOMPARE(section->moduleTone(), AppTheme::Tone::Idle);
    }

private:
    // The section under test points to this rig's view model, so it must not outlive the rig.
    std::unique_ptr<AppRig> m_rig;
};

// No window or view is made, so the program runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestPressureSensorSection)
#include "tst_PressureSensorSection.moc"
