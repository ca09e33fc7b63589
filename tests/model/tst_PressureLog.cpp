/*
 * Checks PressureLog from the record bytes up to whole folders of day files. The samples pass
 * through append(), which holds them in memory, and flush(), which puts them in one file per day;
 * read(), newest() and snapshot() then have to join both sources. Many tests close a log in an
 * inner block, change the files behind its back and open a second log on the same folder, as a
 * restart would. Time comes from m_now through clock(), so a test moves the wall clock by
 * assigning to it, and retention and the handling of samples stamped ahead follow.
 */
#include "model/PressureLog.h"

#include "StrictWarnings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// With 86,400 seconds to a day this is second 80,000 of day 19675, so 6,400 seconds are left
// before the next day file. The tests that append up to 100 samples from here stay within one
// file.
constexpr qint64 kStart = 1'700'000'000;

// The lowest and highest front readings lie 1 either side of the mean. The values used are whole
// hundredths, the step in which readings are stored, so 60.25 comes back from a record unchanged
// and samples can be compared for equality.
PressureSample sampleAt(qint64 unixSeconds, float front = 60.25f, quint8 relays = 0, bool hold = false)
{
    PressureSample s;
    s.unixSeconds = unixSeconds;
    s.mean = {front, 130.5f, 50.75f};
    s.min = {front - 1, 129.f, 50.f};
    s.max = {front + 1, 131.f, 51.5f};
    s.relayMask = relays;
    s.holdActive = hold;
    return s;
}

QString dayFile(const QString &folder, qint64 unixSeconds)
{
    // The file is named after the number of days since 1970: kStart gives 19675.plog. The division
    // truncates towards zero, so the name fits times from 1970 on, which is what the callers pass.
    return QDir(folder).filePath(QString::number(unixSeconds / PressureLog::kSecondsPerDay) + u".plog"_s);
}

} // namespace

class tst_PressureLog : public QObject
{
    Q_OBJECT

    // The wall clock the logs see; a test moves it.
    qint64 m_now = kStart;
    std::function<qint64()> clock()
    {
        // The lambda reads m_now at each call, so moving it also moves the time for logs that are
        // already open.
        return [this] { return m_now; };
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        // One object runs the tests one after the other, and many of them move the clock; without
        // this a test would begin at the time the last one left.
        m_now = kStart;
    }

    void recordRoundTrips_data()
    {
        QTest::addColumn<PressureSample>("sample");
        QTest::newRow("quiet") << sampleAt(kStart);
        QTest::newRow("relays and hold") << sampleAt(kStart, 80.5f, 0b1010, true);
        QTest::newRow("negative reading") << sampleAt(kStart, -3.25f);
        // A negative second has to survive the record, so the stored time is signed.
        QTest::newRow("before 1970") << sampleAt(-5);
    }
    void recordRoundTrips()
    {
        QFETCH(PressureSample, sample);
        const QByteArray bytes = PressureLog::encode(sample);
        QCOMPARE(bytes.size(), PressureLog::kRecordBytes);
        const auto back = PressureLog::decode(bytes.constData());
        QVERIFY(back);
        QCOMPARE(*back, sample);
    }

    void outOfRangeReadingsAreClamped()
    {
        // The front mean is far beyond what a record can hold and the front minimum is no number;
        // the record must still decode.
        PressureSample s = sampleAt(kStart, 1e6f);
        s.min[0] = std::numeric_limits<float>::quiet_NaN();
        const auto back = PressureLog::decode(PressureLog::encode(s).constData());
        QVERIFY(back);
        // 327.67 is 32767 hundredths, the largest value a signed 16-bit number holds.
        QCOMPARE(back->mean[0], 327.67f);
        QCOMPARE(back->min[0], 0.f);
    }

    void damagedRecordIsSkipped()
    {
        QByteArray bytes = PressureLog::encode(sampleAt(kStart)) + PressureLog::encode(sampleAt(kStart + 1))
                           + PressureLog::encode(sampleAt(kStart + 2));
        // One flipped bit inside the second of three records. That record has to be noticed as
        // damaged and dropped, and the third still found after it.
        bytes[PressureLog::kRecordBytes + 12] = char(bytes[PressureLog::kRecordBytes + 12] ^ 0x40);
        const auto samples = PressureLog::decodeAll(bytes);
        QCOMPARE(samples.size(), size_t(2));
        QCOMPARE(samples[0].unixSeconds, kStart);
        QCOMPARE(samples[1].unixSeconds, kStart + 2);
    }

    void nothingOnDiskBeforeUse()
    {
        QTemporaryDir dir;
        const QString folder = PressureLog::folderFor(dir.path(), u"{3F2A1C00-0001}"_s);
        {
            // Opening and closing a log that got no sample must not create its folder.
            PressureLog log(folder, clock());
        }
        QVERIFY(!QFileInfo::exists(folder));
    }

    void folderNameIsADigest_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::newRow("uuid") << u"{3F2A1C00-0001-4B7E-9A10-5A1D00000001}"_s;
        QTest::newRow("path-like") << u"../../etc/passwd"_s;
        QTest::newRow("empty") << QString();
    }
    void folderNameIsADigest()
    {
        QFETCH(QString, deviceId);
        // The folder must lie directly under the root whatever the id holds, so the slashes and
        // dots of a path-like id may not reach the name. An empty id still gets a name of 32 hex
        // digits, and one more character gives another folder.
        const QString folder = PressureLog::folderFor(u"/root/logs"_s, deviceId);
        QCOMPARE(QFileInfo(folder).path(), u"/root/logs"_s);
        QVERIFY(QFileInfo(folder).fileName().contains(QRegularExpression(u"^[0-9a-f]{32}$"_s)));
        QVERIFY(folder != PressureLog::folderFor(u"/root/logs"_s, deviceId + u"x"_s));
    }

    void flushedSamplesReadBackInRange()
    {
        QTemporaryDir dir;
        m_now = kStart + 10;
        PressureLog log(dir.filePath(u"c"_s), clock());
        for (int i = 0; i < 10; ++i)
            log.append(sampleAt(kStart + i, 60.f + i));
        QVERIFY(log.flush());
        log.append(sampleAt(kStart + 10, 70.f)); // pending only
        // Both ends count: seconds 3 to 9 come from the file and second 10 from memory, eight in
        // all.
        const auto samples = log.read(kStart + 3, kStart + 10);
        QCOMPARE(samples.size(), size_t(8));
        QCOMPARE(samples.front().mean[0], 63.f);
        QCOMPARE(samples.back().mean[0], 70.f);
        // A second log on the folder sees the ten flushed samples but not the one that is pending
        // in the first.
        PressureLog again(dir.filePath(u"c"_s), clock());
        QCOMPARE(again.read(kStart, kStart + 100).size(), size_t(10));
    }

    // The reading a worker does hands over what read() returns, across
    // days, pieces, damage at a piece's end and samples not written yet.
    void readEachHandsOverWhatReadReturns_data()
    {
        QTest::addColumn<qint64>("damageAt");
        QTest::newRow("whole") << qint64(-1);
        QTest::newRow("damage across a piece's end") << qint64(8191 * PressureLog::kRecordBytes);
    }
    void readEachHandsOverWhatReadReturns()
    {
        QFETCH(qint64, damageAt);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        // The next day boundary after kStart. Samples run from 20,000 seconds before it to 20,000
        // after, so two day files of 20,000 records each are read.
        const qint64 midnight = (kStart / PressureLog::kSecondsPerDay + 1) * PressureLog::kSecondsPerDay;
        const qint64 first = midnight - 20000;
        m_now = midnight + 20000;
        {
            PressureLog log(folder, clock());
            for (qint64 t = first; t < m_now; ++t)
                log.append(sampleAt(t, float(t % 50)));
            QVERIFY(log.flush());
        }
        if (damageAt >= 0) {
            QFile file(dayFile(folder, first));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // The 13 bytes go in between two records, so no record is lost, but those after them
            // no longer start at a multiple of the record size. The longer content overwrites the
            // old file fully.
            bytes.insert(damageAt, QByteArray(13, '\x5a'));
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        PressureLog log(folder, clock());
        log.append(sampleAt(m_now, 5.f)); // pending only
        const qint64 from = first + 100;
        const auto want = log.read(from, m_now);
        // One sample for each second, the pending one included: 40,000 - 100 + 1 = 39,901, with or
        // without the damage.
        QCOMPARE(qint64(want.size()), m_now - from + 1);
        const PressureLog::Snapshot snapshot = log.snapshot(from, m_now);
        QCOMPARE(snapshot.files.size(), size_t(2));
        std::vector<PressureSample> got;
        QVERIFY(PressureLog::readEach(snapshot, [&got](const PressureSample &s) { got.push_back(s); }));
        QVERIFY(got == want);
        got.clear();
        // The third argument asks whether to stop. Answering true at once must give false as the
        // result and hand over no sample.
        QVERIFY(!PressureLog::readEach(
            snapshot, [&got](const PressureSample &s) { got.push_back(s); }, [] { return true; }));
        QVERIFY(got.empty());
    }

    void newestReadsOnlyTheTail()
    {
        QTemporaryDir dir;
        // Across a day boundary, with one sample pending.
        const qint64 midnight = (kStart / PressureLog::kSecondsPerDay + 1) * PressureLog::kSecondsPerDay;
        m_now = midnight + 3;
        PressureLog log(dir.filePath(u"c"_s), clock());
        // Five samples before midnight and three from it on are flushed, and a ninth stays in
        // memory.
        for (qint64 t = midnight - 5; t < midnight + 3; ++t)
            log.append(sampleAt(t));
        QVERIFY(log.flush());
        log.append(sampleAt(midnight + 3));
        // The last six are midnight - 2 to midnight + 3, oldest first, taken from both files and
        // memory. Asking for 100 gives the nine there are.
        const auto last = log.newest(6);
        QCOMPARE(last.size(), size_t(6));
        QCOMPARE(last.front().unixSeconds, midnight - 2);
        QCOMPARE(last.back().unixSeconds, midnight + 3);
        QCOMPARE(log.newest(100).size(), size_t(9));
    }

    void tornTailIsCutBeforeTheNextAppend()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        m_now = kStart + 3;
        {
            PressureLog log(folder, clock());
            log.append(sampleAt(kStart));
            // There is no flush() here: closing the log at the end of the block has to write the
            // samples.
            log.append(sampleAt(kStart + 1));
        }
        // A write killed half way.
        QFile file(dayFile(folder, kStart));
        QVERIFY(file.open(QIODevice::Append));
        // The first 13 bytes of a record, less than a whole one. Reading must pass over them, and
        // the next append must not land behind them.
        file.write(PressureLog::encode(sampleAt(kStart + 2)).left(13));
        file.close();
        PressureLog log(folder, clock());
        QCOMPARE(log.read(kStart, kStart + 10).size(), size_t(2));
        log.append(sampleAt(kStart + 3));
        QVERIFY(log.flush());
        // Exactly three records: had the torn bytes stayed, the file would be 13 bytes longer.
        QCOMPARE(QFileInfo(file.fileName()).size(), 3 * PressureLog::kRecordBytes);
        const auto samples = log.read(kStart, kStart + 10);
        QCOMPARE(samples.size(), size_t(3));
        QCOMPARE(samples.back().unixSeconds, kStart + 3);
    }

    // Bytes inserted in the middle of a day (a bad sector, another writer):
    // the records after them are whole, and the next append keeps them.
    void damageInTheMiddleCutsNoRecord()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        m_now = kStart + 3;
        {
            PressureLog log(folder, clock());
            for (int i = 0; i < 3; ++i)
                log.append(sampleAt(kStart + i));
        }
        QFile file(dayFile(folder, kStart));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The file is now three records and 13 bytes long. Cutting it down to a multiple of the
        // record size, as for a torn tail, would take the last 13 bytes off the third record and
        // lose it, so the length alone may not decide what is cut.
        bytes.insert(PressureLog::kRecordBytes, QByteArray(13, '\x5a'));
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        PressureLog log(folder, clock());
        log.append(sampleAt(kStart + 3));
        QVERIFY(log.flush());
        const auto samples = log.read(kStart, kStart + 10);
        QCOMPARE(samples.size(), size_t(4));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(samples[size_t(i)].unixSeconds, kStart + i);
    }

    // A day file that is no run of records (here larger than the whole cap)
    // is set aside, read by no one, and pushes no real day out.
    void unreadableDayIsSetAside_data()
    {
        QTest::addColumn<int>("garbageDay");
        QTest::newRow("today") << 0;
        QTest::newRow("an earlier day") << -2;
    }
    void unreadableDayIsSetAside()
    {
        QFETCH(int, garbageDay);
        constexpr int kPerDay = 100;
        // Room for three full days of 100 records. The two real days fill two thirds of it, so
        // they go only if the garbage is counted too.
        constexpr qint64 kCap = 3 * kPerDay * PressureLog::kRecordBytes;
        constexpr qint64 kDay = PressureLog::kSecondsPerDay;
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        {
            PressureLog log(folder, clock(), kCap);
            for (const int day : {-3, -1}) {
                // The clock is moved to just after the samples of the day, so that none is stamped
                // ahead of it.
                m_now = kStart + day * kDay + kPerDay;
                for (int i = 0; i < kPerDay; ++i)
                    log.append(sampleAt(kStart + day * kDay + i));
                QVERIFY(log.flush());
            }
        }
        const QString garbagePath = dayFile(folder, kStart + garbageDay * kDay);
        QFile garbage(garbagePath);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        QByteArray noise;
        while (noise.size() < 4 * kCap)
            noise += "not a pressure record, ";
        QCOMPARE(garbage.write(noise), noise.size());
        garbage.close();

        m_now = kStart + 10;
        // Must be set before the log is opened and used, as init() makes warnings fail the test;
        // the test also fails if this warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"does not read as records; it is kept aside"_s));
        PressureLog log(folder, clock(), kCap);
        log.append(sampleAt(kStart + 5));
        QVERIFY(log.flush());
        const auto kept = log.read(0, m_now);
        // Both earlier days of 100 and the new sample. In the "today" row that sample belongs to
        // the very day whose file was garbage, so a fresh file has to take its place.
        QCOMPARE(int(kept.size()), 2 * kPerDay + 1);
        QCOMPARE(kept.front().unixSeconds, kStart - 3 * kDay);
        QCOMPARE(kept.back().unixSeconds, kStart + 5);
        QCOMPARE(QFileInfo(garbagePath + PressureLog::kUnreadableSuffix).size(), noise.size());
    }

    // The disk refuses the write (here the folder, or the day file, is taken
    // by something else: as root no permission refuses a write): the samples
    // wait, are read with the rest, and go to disk once it takes them.
    void refusedWriteIsKeptForTheNextFlush_data()
    {
        QTest::addColumn<bool>("dayFileReplaced");
        QTest::newRow("folder is a file") << false;
        QTest::newRow("day file is a folder") << true;
    }
    void refusedWriteIsKeptForTheNextFlush()
    {
        QFETCH(bool, dayFileReplaced);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        // The obstacle is either a plain file where the folder should be, or a folder where the
        // day file should be; the second case also creates the log's folder.
        const QString obstacle = dayFileReplaced ? dayFile(folder, kStart) : folder;
        if (dayFileReplaced) {
            QVERIFY(QDir().mkpath(obstacle));
        } else {
            QFile file(obstacle);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_now = kStart + 3;
        PressureLog log(folder, clock());
        for (int i = 0; i < 3; ++i)
            log.append(sampleAt(kStart + i));
        QVERIFY(!log.flush());
        QCOMPARE(log.pendingCount(), 3);
        QCOMPARE(log.read(kStart, kStart + 10).size(), size_t(3));
        // A second refusal may neither drop the waiting samples nor take them in twice.
        QVERIFY(!log.flush());
        QCOMPARE(log.pendingCount(), 3);

        // rmdir() removes empty folders only, so this also fails if something was written inside
        // the obstacle.
        QVERIFY(dayFileReplaced ? QDir().rmdir(obstacle) : QFile::remove(obstacle));
        log.append(sampleAt(kStart + 3));
        QVERIFY(log.flush());
        QCOMPARE(log.pendingCount(), 0);
        // Read through a fresh log, so the four samples must come from the disk and not from the
        // memory of the first.
        QCOMPARE(PressureLog(folder, clock()).read(kStart, kStart + 10).size(), size_t(4));
    }

    // The day file being appended to is moved away (or replaced) under the
    // open log: the next records go to the file now at its name, not after
    // the moved one where nobody reads them.
    void dayFileMovedAwayIsOpenedAnew()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        m_now = kStart + 2;
        PressureLog log(folder, clock());
        log.append(sampleAt(kStart));
        QVERIFY(log.flush());
        // On Linux an open file follows its rename and goes on taking writes, so the log has to
        // notice that the name no longer leads to the file it holds.
        QVERIFY(QFile::rename(dayFile(folder, kStart), dir.filePath(u"moved"_s)));
        log.append(sampleAt(kStart + 1));
        QVERIFY(log.flush());
        const auto samples = PressureLog(folder, clock()).read(kStart, kStart + 10);
        // The new file holds the second sample alone; the first went away with the moved file.
        QCOMPARE(samples.size(), size_t(1));
        QCOMPARE(samples.front().unixSeconds, kStart + 1);
    }

    void oldDaysAreDropped()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        PressureLog log(folder, clock());
        for (int day = 0; day < 10; ++day) {
            m_now = kStart + day * PressureLog::kSecondsPerDay;
            log.append(sampleAt(m_now));
            QVERIFY(log.flush());
        }
        const qint64 last = kStart + 9 * PressureLog::kSecondsPerDay;
        const auto kept = log.read(0, last);
        QCOMPARE(int(kept.size()), PressureLog::kRetentionDays);
        // The current day counts as one of the days kept, hence the minus one.
        QCOMPARE(kept.front().unixSeconds, last - (PressureLog::kRetentionDays - 1) * PressureLog::kSecondsPerDay);
    }

    // A wall clock that was ahead: for a whole session, or only when the
    // session began (set right under way). No day of the week before is
    // deleted; what was stamped ahead of a clock that was right is not written.
    void aClockAheadDeletesNoDay_data()
    {
        QTest::addColumn<bool>("clockWasAhead");
        QTest::newRow("ahead for a session") << true;
        QTest::newRow("set right under way") << false;
    }
    void aClockAheadDeletesNoDay()
    {
        QFETCH(bool, clockWasAhead);
        constexpr qint64 kDay = PressureLog::kSecondsPerDay;
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        const qint64 today = kStart;
        {
            PressureLog log(folder, clock());
            for (int back = PressureLog::kRetentionDays - 1; back >= 0; --back) {
                // One sample a day, oldest first, with the clock moving along: the folder then
                // holds as many days as retention allows, the last being today.
                m_now = today - back * kDay;
                log.append(sampleAt(m_now));
                QVERIFY(log.flush());
            }
        }
        const qint64 ahead = today + 3 * kDay;
        {
            // In both rows the samples are stamped three days ahead. The rows differ in whether
            // the clock agrees with them, in which case they are written, or stands at today, in
            // which case flush() succeeds without writing them.
            m_now = clockWasAhead ? ahead : today;
            PressureLog log(folder, clock());
            for (int i = 0; i < 15; ++i)
                log.append(sampleAt(ahead + i));
            QVERIFY(log.flush());
        }
        m_now = today + 60;
        PressureLog log(folder, clock());
        log.append(sampleAt(m_now));
        QVERIFY(log.flush());
        const auto kept = log.read(0, m_now);
        // The full set of daily samples and the one just added. The read ends at m_now, so the
        // samples three days ahead are not part of this count.
        QCOMPARE(int(kept.size()), PressureLog::kRetentionDays + 1);
        QCOMPARE(kept.front().unixSeconds, today - (PressureLog::kRetentionDays - 1) * kDay);
        QCOMPARE(log.read(ahead, ahead + kDay).size(), size_t(clockWasAhead ? 15 : 0));
    }

    void sizeCapDropsTheOldestDays()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        constexpr int kPerDay = 100;
        // Room for two days of 100 samples. Four days are written, so the first two have to go.
        PressureLog log(folder, clock(), 2 * kPerDay * PressureLog::kRecordBytes);
        for (int day = 0; day < 4; ++day) {
            m_now = kStart + day * PressureLog::kSecondsPerDay + kPerDay;
            for (int i = 0; i < kPerDay; ++i)
                log.append(sampleAt(kStart + day * PressureLog::kSecondsPerDay + i));
            QVERIFY(log.flush());
        }
        qint64 bytes = 0;
        for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files))
            bytes += f.size();
        QVERIFY(bytes <= 2 * kPerDay * PressureLog::kRecordBytes);
        const auto kept = log.read(0, kStart + 10 * PressureLog::kSecondsPerDay);
        QVERIFY(kept.front().unixSeconds >= kStart + 2 * PressureLog::kSecondsPerDay);
        // The newest day must be complete, up to its sample number 99: the cap takes from the old
        // end.
        QCOMPARE(kept.back().unixSeconds, kStart + 3 * PressureLog::kSecondsPerDay + kPerDay - 1);
    }

    void removeAllDeletesTheFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"c"_s);
        m_now = kStart + 1;
        PressureLog log(folder, clock());
        log.append(sampleAt(kStart));
        QVERIFY(log.flush());
        QVERIFY(QFileInfo::exists(folder));
        // Left pending on purpose: removeAll() has to forget what is in memory as well as what is
        // on disk, or the read below would find this sample.
        log.append(sampleAt(kStart + 1));
        log.removeAll();
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(log.read(0, kStart * 2).empty());
    }
};

QTEST_GUILESS_MAIN(tst_PressureLog)
#include "tst_PressureLog.moc"
