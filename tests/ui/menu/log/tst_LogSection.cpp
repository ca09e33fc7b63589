/*
 * Drives the log section against a simulated controller and checks its chart, period axis,
 * write-failure notice, CSV export and leak test texts. Two kinds of time are involved: advance()
 * moves the simulated clock that brings samples, while log reads and CSV writes run on the global
 * thread pool in real time. Results may therefore be examined only after chartRead() or exported()
 * has returned. Two tests narrow the pool to one thread and block it, which freezes a read or an
 * export midway so that the state in between can be checked.
 */
#include "AppRig.h"
#include "StrictWarnings.h"
#include "app/LeakDownTest.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "app/PressureHistory.h"
#include "model/DeviceStore.h"
#include "model/PressureCsv.h"
#include "model/PressureLog.h"
#include "platform/PreparedSaveFileChooser.h"
#include "ui/menu/log/LogSection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtCharts/QLineSeries>

using namespace Qt::StringLiterals;

// The log section's presenter over a logged-in simulated controller.
class tst_LogSection : public QObject
{
    Q_OBJECT

private:
    // The period's log is read on a worker thread: wait for the chart as
    // the user does (real time, the thread is real).
    [[nodiscard]] static bool chartRead(const LogSection &section)
    {
        // qWaitFor() processes events while it polls, so a result posted by the worker can arrive.
        // After ten seconds it gives up and returns false, which fails the caller's QVERIFY.
        return QTest::qWaitFor([&section] { return !section.loading(); }, 10000);
    }

    // The CSV is written on a worker thread: wait for it as the user does.
    [[nodiscard]] static bool exported(const LogSection &section)
    {
        // A failed write ends the wait just as a good one does, so callers must read
        // exportStatus() to tell them apart.
        return QTest::qWaitFor([&section] { return !section.exporting(); }, 10000);
    }

private slots:
    void init() { failOnAnyWarning(); }

    void chartFollowsTheController()
    {
        // Declared before the section so that it is destroyed after it: the section is given a
        // pointer to the rig's view model.
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->advance(30000);
        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        QVERIFY(chartRead(section));
        QVERIFY(section.live());
        QVERIFY(section.hasSamples());
        QVERIFY(section.emptyText().isEmpty());
        // No period has been chosen yet, so this also fixes the starting one: ten minutes, 600000
        // ms.
        QCOMPARE(section.toMs() - section.fromMs(), 600.0 * 1000);
        const size_t before = section.buckets().size();
        QSignalSpy changed(&section, &LogSection::chartChanged);
        rig->advance(5000);
        // At one-second points, five seconds bring about five redraws; the bound of four tolerates
        // one that falls just outside.
        QVERIFY(changed.count() >= 4);
        QVERIFY(section.buckets().size() > before);
        // The scale holds the readings with room around them.
        const float front = rig->viewModel().link().pressures.at(0);
        QVERIFY(section.minPsi() < front && front < section.maxPsi());

        QLineSeries frontLine, tankLine, rearLine, relays, hold;
        section.fill(&frontLine, &tankLine, &rearLine, &relays, &hold);
        // The lines get one point per bucket and the relay shading two, so 30 buckets give 30 and
        // 60 points.
        QCOMPARE(frontLine.count(), int(section.buckets().size()));
        QCOMPARE(relays.count(), 2 * int(section.buckets().size()));
        QVERIFY(std::abs(frontLine.at(frontLine.count() - 1).y() - front) < 0.2);
        // Nothing switched on: the shading stays at the bottom.
        for (const QPointF &p : relays.points())
            QCOMPARE(p.y(), section.minPsi());
    }

    // Reads held in the pool's queue: while they wait the chart is empty and
    // says it is loading; a period chosen meanwhile is the only one taken,
    // and the samples that came while it read are in it.
    void aPeriodChosenWhileReadingIsTheOneShown()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->advance(60000);
        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        QVERIFY(chartRead(section));
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore held;
        // Takes the pool's only thread until the semaphore is released. It has to start before the
        // period changes, or the read could finish before the loading state is checked.
        pool->start([&held] { held.acquire(); });

        QSignalSpy changed(&section, &LogSection::chartChanged);
        section.setPeriod(3);
        QVERIFY(section.loading());
        QVERIFY(!section.hasSamples());
        QVERIFY(!section.canExport());
        QCOMPARE(section.emptyText(), u"Napló betöltése…"_s);
        section.setPeriod(0);
        rig->advance(5000);
        QVERIFY(section.loading());
        QVERIFY(!section.hasSamples());
        // Signals up to here come from emptying the chart and from the wait; counting from this
        // point isolates the redraw that the finished read causes.
        const int whileLoading = int(changed.count());

        held.release();
        QVERIFY(chartRead(section));
        // The read for the abandoned week also has to end, and settle() has to run after it,
        // before the redraws are counted: a late result that was wrongly taken would otherwise go
        // unseen.
        pool->waitForDone();
        // The global pool is shared by the whole process, so later tests need its thread count
        // back.
        pool->setMaxThreadCount(threads);
        rig->settle();
        // One redraw, of ten minutes in one-second points (a week's would be one point).
        QCOMPARE(changed.count(), whileLoading + 1);
        QCOMPARE(section.period(), 0);
        // Sixty seconds were logged before the pool was blocked and five while it was, so about 65
        // one-second points are expected.
        QVERIFY2(section.buckets().size() >= 60, qPrintable(QString::number(section.buckets().size())));
        QVERIFY(section.emptyText().isEmpty());
        const double newest = section.buckets().back().unixSeconds;
        // A chart that ended where the period was chosen would lag the clock by five seconds, so a
        // limit of two shows that the samples from the wait are included.
        QVERIFY2(newest >= double(rig->viewModel().pressureHistory()->nowUnixSeconds() - 2),
                 qPrintable(QString::number(newest)));
        // Live again: the next samples are drawn.
        rig->advance(3000);
        QVERIFY(section.buckets().back().unixSeconds > newest);
    }

    // A log the disk refuses: the section says so while it lasts, nothing
    // is lost, and writing goes on once the disk takes it again.
    void aLogThatCannotBeWrittenIsSaid()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        QVERIFY(chartRead(section));
        PressureHistory *history = rig->viewModel().pressureHistory();
        rig->advance(3000);
        QVERIFY(section.writeNotice().isEmpty());
        const QString folder =
            PressureLog::folderFor(QDir(rig->documents().path()).filePath(PressureHistory::kFolderName),
                                   rig->controllerId(0));
        // The controller's folder replaced by a file, as a full or read-only disk refuses it.
        QVERIFY(QDir(folder).removeRecursively());
        // A plain file at this path makes it impossible to create the folder, even for a user whom
        // read-only permissions would not stop.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Marks the span checked on disk at the end. It begins before the first refused write, so
        // the samples held back during the failure count too.
        const qint64 from = history->nowUnixSeconds();
        QSignalSpy said(&section, &LogSection::writeNoticeChanged);
        // Has to be announced before the write fails, or the warning itself would fail the test.
        // One call covers one message, so ten seconds of retries may log it only once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^could not write the pressure log in "_s));
        rig->advance(10000);
        QVERIFY(history->writeFailing());
        QCOMPARE(section.writeNotice(), u"A napló nem írható (megtelt vagy írásvédett a lemez) – újrapróbálom."_s);
        // The notice appears once and stays through the retries; a section that cleared and raised
        // it on each attempt would signal more often.
        QCOMPARE(said.count(), 1);

        // The folder was deleted earlier, so once the file is gone the history has to create it
        // again before it can write.
        QVERIFY(QFile::remove(folder));
        rig->advance(3000);
        QVERIFY(!history->writeFailing());
        QVERIFY(section.writeNotice().isEmpty());
        const qint64 to = history->nowUnixSeconds() - 1;
        // Pushes out what the history still holds in memory, because the check below reads the
        // folder through a PressureLog of its own.
        history->flush();
        const auto onDisk = PressureLog(folder).read(from, to);
        // Thirteen seconds have passed since from and to stops one short of now, so to - from is
        // 12 and at least 11 samples are needed. Losing the ten seconds of failure would leave
        // about three.
        QVERIFY2(qint64(onDisk.size()) >= to - from - 1, qPrintable(QString::number(onDisk.size())));
    }

    void periodsAndTheirAxis_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<double>("spanSeconds");
        QTest::addColumn<QString>("format");
        QTest::newRow("10 minutes") << 0 << 600.0 << u"hh:mm"_s;
        QTest::newRow("hour") << 1 << 3600.0 << u"hh:mm"_s;
        QTest::newRow("day") << 2 << 86400.0 << u"hh:mm"_s;
        // The week is the only period labelled with dates; times of day would repeat on it.
        QTest::newRow("week") << 3 << 7 * 86400.0 << u"MM.dd."_s;
    }
    void periodsAndTheirAxis()
    {
        QFETCH(int, period);
        QFETCH(double, spanSeconds);
        QFETCH(QString, format);
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->advance(3000);
        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        QVERIFY(chartRead(section));
        section.setPeriod(period);
        QVERIFY(chartRead(section));
        QCOMPARE(section.period(), period);
        QCOMPARE(section.toMs() - section.fromMs(), spanSeconds * 1000);
        QCOMPARE(section.timeFormat(), format);
        QVERIFY(section.hasSamples());
        // Ticks at round local times and round pressures, over the whole period.
        const qint64 step = LogSection::kTimeTickSeconds[size_t(period)] * 1000;
        // The log counts in UTC but ticks must be round on the local clock. At UTC+1 local
        // midnight is 23:00 UTC, which divides by a one-day step only after the 3600000 ms offset
        // is added.
        const qint64 offset = QDateTime::fromMSecsSinceEpoch(qint64(section.toMs())).offsetFromUtc() * 1000;
        QCOMPARE((qint64(section.axisFromMs()) + offset) % step, 0);
        QCOMPARE((qint64(section.axisToMs()) + offset) % step, 0);
        // The axis is widened outwards to whole steps, so it may begin before the period and end
        // after it but must not cut any of it off.
        QVERIFY(section.axisFromMs() <= section.fromMs() && section.toMs() <= section.axisToMs());
        // Both ends carry a tick, hence the extra one: an axis five steps long has six ticks.
        QCOMPARE(section.timeTickCount(), int((section.axisToMs() - section.axisFromMs()) / double(step)) + 1);
        QVERIFY(section.timeTickCount() >= 4 && section.timeTickCount() <= 9);
        QCOMPARE(std::fmod(section.minPsi(), section.psiTickInterval()), 0.0);
        QCOMPARE(std::fmod(section.maxPsi(), section.psiTickInterval()), 0.0);
        const double psiTicks = (section.maxPsi() - section.minPsi()) / section.psiTickInterval();
        QVERIFY2(psiTicks >= 2 && psiTicks <= 8, qPrintable(QString::number(psiTicks)));
        // The periods are numbered 0 to 3; a number outside them is ignored and the chosen period
        // stays.
        section.setPeriod(9);
        QCOMPARE(section.period(), period);
        // Redrawn once a point's worth of samples has come.
        QSignalSpy changed(&section, &LogSection::chartChanged);
        // Whole seconds covered by one chart point. The lower limit matters for a period with
        // fewer seconds than kChartBuckets, where the integer division gives 0.
        const qint64 pointSeconds = std::max<qint64>(1, qint64(spanSeconds) / LogSection::kChartBuckets);
        rig->advance((pointSeconds + 2) * 1000);
        QVERIFY(changed.count() >= 1);
        // Samples come once a second, so more redraws than seconds would mean drawing without new
        // data.
        QVERIFY(changed.count() <= int(pointSeconds + 2));
    }

    // Eight hours away is a gap in the lines, not a straight line across it;
    // a day with a few minutes logged says so.
    void linesBreakWhereNothingWasLogged()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->advance(60000);
        rig->stop();
        // The clock jumps while the rig is stopped, so the eight hours pass without a sample being
        // logged.
        rig->setUnixSeconds(AppRig::kStartUnixSeconds + 8 * 3600);
        rig->start();
        // The reconnect delay and the login use up simulated time before samples flow again;
        // adding them leaves a full minute of logging for the second stretch.
        rig->advance(MainViewModel::kStartupReconnectDelay.count() + AppRig::kLoginTime + 60000);
        QVERIFY(rig->viewModel().link().authenticated());

        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        QVERIFY(chartRead(section));
        // A day is long enough to hold both stretches, which lie eight hours apart.
        section.setPeriod(2);
        QVERIFY(chartRead(section));
        QCOMPARE(section.lineSegmentCount(), 2);
        QLineSeries frontLine, tankLine, rearLine, relays, hold;
        section.fill(&frontLine, &tankLine, &rearLine, &relays, &hold);
        QLineSeries laterFront, laterTank, laterRear;
        // fill() puts only the first segment into the three lines; later ones are fetched by
        // index, here 1. Together the two segments must hold each bucket exactly once.
        section.fillLines(1, &laterFront, &laterTank, &laterRear);
        QVERIFY(frontLine.count() > 0 && laterFront.count() > 0);
        QCOMPARE(frontLine.count() + laterFront.count(), int(section.buckets().size()));
        const double gapFrom = frontLine.at(frontLine.count() - 1).x();
        const double gapTo = laterFront.at(0).x();
        // The x values are milliseconds. The gap is the eight hours less the short time logged
        // before the jump, so seven hours is a comfortable lower bound.
        QVERIFY(gapTo - gapFrom > 7 * 3600 * 1000.0);
        // The shading lies at the bottom across the gap.
        for (const QPointF &p : relays.points()) {
            // The shading is a single series over both stretches, so it cannot break as the lines
            // do and has to drop to the bottom of the scale.
            if (p.x() > gapFrom && p.x() < gapTo)
                QCOMPARE(p.y(), section.minPsi());
        }
        QVERIFY2(section.sparseText().startsWith(u"Kevés adat: ebből az időszakból csak "_s),
                 qPrintable(section.sparseText()));
        QVERIFY(section.sparseText().contains(u" perc "_s));

        // Ten minutes of one stretch: no break, nothing to say.
        section.setPeriod(0);
        QVERIFY(chartRead(section));
        QCOMPARE(section.lineSegmentCount(), 1);
        QVERIFY(section.sparseText().isEmpty());
    }

    void emptyWithoutAController()
    {
        AppRig rig;
        rig.advance(1000);
        LogSection section;
        section.setViewModel(rig.viewModelPointer());
        // The rig never logs in, so no reading arrives and the message asks the user to connect.
        QVERIFY(!section.hasSamples());
        QVERIFY(!section.live());
        QCOMPARE(section.emptyText(), u"Nincs adat. Csatlakozz a vezérlőhöz a nyomások naplózásához."_s);
        QVERIFY(!section.canStartTest());
    }

    void exportsThePeriodAsCsv()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->advance(10000);
        QTemporaryDir dir;
        PreparedSaveFileChooser chooser;
        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        QVERIFY(chartRead(section));
        // Samples alone are not enough: an export also needs a chooser to ask for the file.
        QVERIFY(!section.canExport());
        section.setSaveFileChooser(&chooser);
        QVERIFY(section.canExport());

        // Cancelled: nothing written.
        section.exportCsv();
        rig->settle();
        // No file has been prepared, so the chooser answers as a user who cancels, but it still
        // records the request and the suggested name.
        QCOMPARE(chooser.requestCount(), 1);
        QVERIFY(chooser.lastSuggestedName().endsWith(u".csv"_s));
        QVERIFY(section.exportStatus().isEmpty());

        const QString path = dir.filePath(u"napló.csv"_s);
        chooser.setPreparedFile(QUrl::fromLocalFile(path));
        section.exportCsv();
        // The chooser's answer has to be handled first, since it is what starts the write. Without
        // this, exported() could find nothing running and return too early.
        rig->settle();
        QVERIFY(exported(section));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        const QList<QByteArray> lines = csv.split('\n');
        QCOMPARE(lines.first(), QByteArray("time,front_psi,tank_psi,rear_psi,relays,hold"));
        QVERIFY(lines.size() >= 10);
        // No relay is on and no hold is active, so the row ends in four relay digits, 0000, and a
        // hold flag of 0.
        QVERIFY(lines.at(1).endsWith(",0000,0"));
        // The period shown, as the log holds it.
        const auto from = qint64(section.fromMs() / 1000);
        const auto to = qint64(section.toMs() / 1000);
        // The section's bounds are milliseconds and the log takes whole seconds. The clock has not
        // been advanced since the export, so the period is still the one that was written.
        QCOMPARE(csv, PressureCsv::format(rig->viewModel().pressureHistory()->samples(from, to)));
        QCOMPARE(section.exportStatus(), u"Elmentve: "_s + QDir::toNativeSeparators(path));

        // A place that cannot be written is said so.
        section.writeCsv(QUrl::fromLocalFile(dir.filePath(u"nincs/ilyen/mappa.csv"_s)));
        // writeCsv() is called directly, past the chooser. The parent folders do not exist and are
        // not created, so the write has to fail.
        QVERIFY(exported(section));
        QCOMPARE(section.exportStatus(), u"A mentés nem sikerült."_s);
    }

    // An export held in the pool's queue: the section says it is saving and
    // its button cancels; a cancelled export writes nothing and says so.
    void anExportCanBeCancelled()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        rig->advance(10000);
        QTemporaryDir dir;
        PreparedSaveFileChooser chooser;
        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        section.setSaveFileChooser(&chooser);
        QVERIFY(chartRead(section));
        const QString path = dir.filePath(u"napló.csv"_s);
        chooser.setPreparedFile(QUrl::fromLocalFile(path));

        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore held;
        // With the only worker blocked, the export stays queued and the saving state lasts until
        // the release below.
        pool->start([&held] { held.acquire(); });
        section.exportCsv();
        rig->settle();
        QVERIFY(section.exporting());
        QVERIFY(!section.canExport());
        QCOMPARE(section.exportStatus(), u"Mentés folyamatban…"_s);
        QCOMPARE(section.exportButtonText(), u"MÉGSE"_s);
        // The section is free again at once, although the cancelled job is still waiting in the
        // pool.
        section.cancelExport();
        QVERIFY(!section.exporting());
        QVERIFY(section.canExport());
        QCOMPARE(section.exportButtonText(), u"EXPORTÁLÁS CSV-BE"_s);
        held.release();
        // The cancelled job has to pass through the pool before the folder is checked, otherwise
        // the test would prove only that it had not run yet.
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
        rig->settle();
        QCOMPARE(section.exportStatus(), u"A mentés megszakítva."_s);
        QVERIFY(!QFile::exists(path));
        // Hidden files are listed too, so a temporary file left behind by the cancelled write
        // would be found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        // The next export goes through.
        section.exportCsv();
        rig->settle();
        QVERIFY(exported(section));
        QVERIFY(section.exportStatus().startsWith(u"Elmentve: "_s));
        QVERIFY(QFile::exists(path));
    }

    void testWordsFollowTheTest()
    {
        auto rig = std::make_unique<AppRig>();
        QVERIFY(rig->logIn());
        LogSection section;
        section.setViewModel(rig->viewModelPointer());
        QVERIFY(chartRead(section));
        QVERIFY(section.canStartTest());
        QCOMPARE(section.testStatusText(), u"Válaszd ki a próba hosszát."_s);
        // Choice 1 is the fifteen-minute test and 0, used further down, the five-minute one. A
        // request only asks for confirmation; measuring begins with confirmTest().
        section.requestTest(1);
        QVERIFY(section.confirming());
        QVERIFY(section.testStatusText().contains(u"15 percig"_s));
        section.confirmTest();
        QVERIFY(section.testUnderWay());
        rig->advance(60000);
        // One of the fifteen minutes has passed, which leaves 14:00.
        QCOMPARE(section.testStatusText(), u"Mérés folyamatban, még 14:00"_s);
        QCOMPARE(section.testTone(), AppTheme::Tone::Info);
        // Starting a hold while the test is measuring aborts it, and the status text names the
        // hold as the reason.
        rig->viewModel().holdPreset(0);
        rig->advance(100);
        QVERIFY(section.testOver());
        QCOMPARE(section.testStatusText(), u"Megszakítva: nyomástartás indult"_s);
        QCOMPARE(section.testTone(), AppTheme::Tone::Error);
        // An aborted test counts as over but has no results, so testOver() alone does not mean
        // that there are rows to show.
        QVERIFY(section.testRows().isEmpty());
        section.dismissTest();
        QVERIFY(!section.testOver());
    }

    void finishedTestRows()
    {
        SimulatorSettings settings;
        // Only the front axle leaks: 6 psi an hour is 0.5 psi over the five-minute test.
        settings.leakPsiPerHour = {6.f, 0.f, 0.f};
        AppRig rig(true, settings);
        QVERIFY(rig.logIn());
        LogSection section;
        section.setViewModel(rig.viewModelPointer());
        section.requestTest(0);
        section.confirmTest();
        // The extra second and a half lets the test pass its end and produce its results.
        rig.advance(5 * 60 * 1000 + 1500);
        const QVariantList rows = section.testRows();
        QCOMPARE(rows.size(), 3);
        const QVariantMap front = rows.at(0).toMap();
        QCOMPARE(front.value(u"label"_s).toString(), u"ELSŐ TENGELY"_s);
        QCOMPARE(front.value(u"verdict"_s).toString(), u"SZIVÁRGÁS"_s);
        // The rate is scaled up from a short measurement, so only the whole psi is fixed and the
        // decimals are left open.
        QVERIFY(front.value(u"rate"_s).toString().startsWith(u"6."_s));
        QCOMPARE(front.value(u"tone"_s).value<AppTheme::Tone>(), AppTheme::Tone::Error);
        // The rear axle has no leak set, so its opposite verdict shows that each row is judged by
        // its own sensor.
        QCOMPARE(rows.at(2).toMap().value(u"verdict"_s).toString(), u"NINCS SZIVÁRGÁS"_s);
        QCOMPARE(section.testStatusText(), u"Véget ért a 5 perces próba."_s);
    }
};

// Qt Charts builds on the Graphics View framework and needs a QApplication, which this macro
// creates when Qt Widgets is linked in.
QTEST_MAIN(tst_LogSection)
#include "tst_LogSection.moc"
