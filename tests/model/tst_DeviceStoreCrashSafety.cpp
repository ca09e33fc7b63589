/*
 * Runs a separate writer process for many rounds against one file in one temporary folder, killing
 * it each round and checking what the next one finds there. The two sides talk in lines on
 * standard output: a "stored" line with the list found at start, then a "persisted" line with a
 * generation number per write. The highest generation known to be written is carried from round to
 * round, so each start is judged against the kill before it.
 */
#include "CrashSafetyLists.h"

#include "model/RecordJson.h"

#include "StrictWarnings.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 200;
constexpr int kMaxPersistsBeforeKill = 3;
// Changes of the folder to wait for: the lock file, QSaveFile's temporary
// file, the rename and the lock's removal each change it.
constexpr int kMaxFolderChangesBeforeKill = 4;
constexpr int kOutputTimeoutMs = 30000;

} // namespace

// A writer process persisting in a loop is killed with SIGKILL at random
// moments; the stored list must always read back whole, as the list of the
// last finished persist or of the one under way.
class tst_DeviceStoreCrashSafety : public QObject
{
    Q_OBJECT

private:
    // The timeout applies to each wait for more output, not to the whole line. An empty result
    // means that no full line came, because of silence or because the writer ended.
    static std::optional<QByteArray> readLine(QProcess &process)
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(kOutputTimeoutMs))
                return std::nullopt;
        }
        return process.readLine().trimmed();
    }

    // "persisted 12" gives 12; other text, or a number that does not parse, gives -1, which never
    // equals an expected next generation.
    static int persistedGeneration(const QByteArray &line)
    {
        bool ok = false;
        const int generation = line.startsWith("persisted ") ? line.mid(10).toInt(&ok) : -1;
        return ok ? generation : -1;
    }

private slots:
    void init() { failOnAnyWarning(); }

    void killedWriterLeavesAWholeList()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"airride.conf"_s);
        // Every failure message carries the seed, so the random choices of a failed run can be
        // repeated, though not the exact timing of the kill.
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int lastPersisted = 0;
        int newListFound = 0;
        QFileSystemWatcher watcher({dir.path()});
        QSignalSpy folderChanged(&watcher, &QFileSystemWatcher::directoryChanged);

        for (int round = 0; round < kRounds; ++round) {
            const QByteArray context = "round " + QByteArray::number(round) + ", seed " + QByteArray::number(seed);
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(QStringLiteral(STORE_CRASH_WRITER), {file});
            QVERIFY2(writer.waitForStarted(), context.constData());

            const auto first = readLine(writer);
            QVERIFY2(first && first->startsWith("stored "), context.constData());
            const QByteArray stored = first->mid(7);
            if (stored == "-") {
                QVERIFY2(lastPersisted == 0, context.constData()); // nothing finished yet
            } else {
                const auto list = RecordJson::decodeList(QByteArray::fromBase64(stored));
                QVERIFY2(list, context.constData());
                const int generation = CrashSafetyLists::generationOf(*list);
                // A kill can land after the file is replaced but before its line is printed. With
                // 7 as the last known generation, 7 and 8 pass, while 6 would mean a finished
                // write was lost.
                QVERIFY2(generation == lastPersisted || generation == lastPersisted + 1,
                         (context + ": generation " + QByteArray::number(generation) + " after "
                          + QByteArray::number(lastPersisted))
                             .constData());
                newListFound += generation == lastPersisted + 1 ? 1 : 0;
                lastPersisted = generation;
            }

            const int persists = random.bounded(kMaxPersistsBeforeKill + 1);
            for (int i = 0; i < persists; ++i) {
                const auto line = readLine(writer);
                QVERIFY2(line, context.constData());
                const int generation = persistedGeneration(*line);
                QCOMPARE(generation, lastPersisted + 1);
                lastPersisted = generation;
            }
            // Half of the kills aim at the file operations of the next persist.
            if (random.bounded(2) == 1) {
                folderChanged.clear();
                // The upper bound is exclusive, so this waits for 1 to 4 changes; on a timeout the
                // kill goes ahead anyway.
                const int changes = 1 + random.bounded(kMaxFolderChangesBeforeKill);
                while (folderChanged.count() < changes && folderChanged.wait(kOutputTimeoutMs)) {}
            }
            writer.kill();
            QVERIFY2(writer.waitForFinished(kOutputTimeoutMs), context.constData());
            // A writer that ended by itself would fail here, as the round would not have tested a
            // kill.
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            // Lines written before the kill landed.
            for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
                if (persistedGeneration(line) == lastPersisted + 1)
                    ++lastPersisted;
            }
        }
        // The list's own file is subtracted; the rest is only reported and does not fail the test.
        const int leftovers = int(QDir(dir.path()).entryList(QDir::Files).size()) - 1;
        qInfo("seed %u: the list under way was found stored %d times; %d files of interrupted writes left", seed,
              newListFound, leftovers);
    }
};

QTEST_GUILESS_MAIN(tst_DeviceStoreCrashSafety)
#include "tst_DeviceStoreCrashSafety.moc"
