/*
 * Drives PressureCsvWriter against a real PressureLog in a temporary folder and compares the file
 * on disk with what PressureCsv::format gives for the same samples. A test fills the log, takes a
 * snapshot of a stretch, hands it to start() and waits for finished(bool), which arrives through
 * the event loop. The spy is therefore made before start(), and the clock given to the log stands
 * later than the samples. One test blocks the global thread pool, so that cancelling happens while
 * the writes are still queued.
 */
#include "model/PressureCsv.h"
#include "model/PressureCsvWriter.h"
#include "model/PressureLog.h"

#include "StrictWarnings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kStart = 1'700'000'000;

// The fields are computed from the second, so a row out of place shows up in the text: kStart
// gives a first mean of 0, mask 0 and no hold, kStart + 1 gives 1, 1 and hold.
PressureSample sampleAt(qint64 unixSeconds)
{
    PressureSample s;
    s.unixSeconds = unixSeconds;
    s.mean = {float(unixSeconds % 100), 130.5f, 50.75f};
    s.relayMask = quint8(unixSeconds % 16);
    s.holdActive = unixSeconds % 3 == 0;
    return s;
}

QByteArray contentOf(const QString &path)
{
    // A file that cannot be opened yields "(none)", so it is not taken for an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

// The log's CSV written on a worker thread.
class tst_PressureCsvWriter : public QObject
{
    Q_OBJECT

    qint64 m_now = kStart + 3 * PressureLog::kSecondsPerDay;

private slots:
    void init() { failOnAnyWarning(); }

    // The seconds are appended in this order (flushed or kept in memory);
    // the file holds those of the stretch, oldest first.
    void writesTheStretchOldestFirst_data()
    {
        QTest::addColumn<QList<qint64>>("appended");
        QTest::addColumn<bool>("flushed");
        QList<qint64> inOrder;
        // Steps of 997 seconds give 174 samples over three day files. The first lies 20 seconds
        // before the stretch and must be left out, like those past its end.
        for (qint64 t = kStart - 20; t < kStart + 2 * PressureLog::kSecondsPerDay; t += 997)
            inOrder.append(t);
        QTest::newRow("in order over three days") << inOrder << true;
        // kStart + 30 and + 31 are appended last but belong before kStart + 977, the first of the
        // regular steps inside the stretch.
        QList<qint64> setBack = inOrder;
        // The clock set back an hour the second day.
        setBack.append({kStart + PressureLog::kSecondsPerDay + 5, kStart + 30, kStart + 31});
        QTest::newRow("clock set back") << setBack << true;
        QTest::newRow("not written yet") << QList<qint64>{kStart + 1, kStart + 2, kStart + 4} << false;
        QTest::newRow("nothing logged") << QList<qint64>{} << true;
    }
    void writesTheStretchOldestFirst()
    {
        QFETCH(QList<qint64>, appended);
        QFETCH(bool, flushed);
        QTemporaryDir dir;
        PressureLog log(dir.filePath(u"log"_s), [this] { return m_now; });
        for (qint64 t : appended)
            log.append(sampleAt(t));
        if (flushed)
            QVERIFY(log.flush());
        const qint64 from = kStart;
        // Both ends belong to the stretch, as the filter for the expected samples below shows.
        const qint64 to = kStart + PressureLog::kSecondsPerDay + 100;

        PressureCsvWriter writer;
        QSignalSpy finished(&writer, &PressureCsvWriter::finished);
        const QString path = dir.filePath(u"napló.csv"_s);
        writer.start(log.snapshot(from, to), path);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.takeFirst().at(0).toBool(), true);

        std::vector<PressureSample> expected;
        for (qint64 t : appended) {
            if (t >= from && t <= to)
                expected.push_back(sampleAt(t));
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto &a, const auto &b) { return a.unixSeconds < b.unixSeconds; });
        QCOMPARE(contentOf(path), PressureCsv::format(expected));
    }

    // A write is held in the pool's queue and cancelled: the file is as it
    // was and nothing is reported; a write started meanwhile is the one reported.
    void aCancelledWriteLeavesTheFileAsItWas()
    {
        QTemporaryDir dir;
        PressureLog log(dir.filePath(u"log"_s), [this] { return m_now; });
        for (qint64 t = kStart; t < kStart + 600; ++t)
            log.append(sampleAt(t));
        QVERIFY(log.flush());
        const QString path = dir.filePath(u"napló.csv"_s);
        const QString other = dir.filePath(u"másik.csv"_s);
        {
            QFile before(path);
            QVERIFY(before.open(QIODevice::WriteOnly));
            before.write("before\n");
        }

        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        // With one thread, taken by a task waiting on the semaphore, the writes below stay queued
        // until release(). No QVERIFY stands before the line that restores the count: a failed one
        // would return with the pool still narrowed and the task waiting on a local.
        pool->setMaxThreadCount(1);
        QSemaphore held;
        pool->start([&held] { held.acquire(); });
        PressureCsvWriter writer;
        QSignalSpy finished(&writer, &PressureCsvWriter::finished);
        writer.start(log.snapshot(kStart, kStart + 600), path);
        writer.cancel();
        writer.start(log.snapshot(kStart, kStart + 9), other);
        // This start replaces the queued write to the other file, which is then started again
        // below: four starts leave one report.
        writer.start(log.snapshot(kStart, kStart + 600), path);
        writer.cancel();
        writer.start(log.snapshot(kStart, kStart + 9), other);
        held.release();
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
        // Every write is over: their reports wait in the event queue.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.takeFirst().at(0).toBool(), true);
        QCOMPARE(contentOf(path), QByteArray("before\n"));
        // Seconds 0 to 9 are ten samples, both ends included; the file has one line break more
        // than that.
        QCOMPARE(contentOf(other).count('\n'), 11);
        // The log's own folder is no file and is not counted, so a third entry would be a leftover
        // of a cancelled write.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void aPlaceThatCannotBeWrittenIsSaid()
    {
        QTemporaryDir dir;
        PressureLog log(dir.filePath(u"log"_s), [this] { return m_now; });
        log.append(sampleAt(kStart));
        PressureCsvWriter writer;
        QSignalSpy finished(&writer, &PressureCsvWriter::finished);
        // The folders in this path do not exist; the failure is told through the same signal as a
        // success, with false.
        writer.start(log.snapshot(kStart, kStart + 10), dir.filePath(u"nincs/ilyen/mappa.csv"_s));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.takeFirst().at(0).toBool(), false);
    }
};

QTEST_GUILESS_MAIN(tst_PressureCsvWriter)
#include "tst_PressureCsvWriter.moc"
