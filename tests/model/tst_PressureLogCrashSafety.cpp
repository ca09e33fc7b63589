#include "PressureLogCrashSamples.h"

#include "model/PressureLog.h"

#include "StrictWarnings.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
constexpr int kRounds = 150;
constexpr int kMaxFlushesBeforeKill = 40;
constexpr int kOutputTimeoutMs = 30000;
} // namespace

// A writer process appending in a loop is killed with SIGKILL at random
// moments; the log must always read back as an unbroken run of whole
// samples ending at or after the last flush the writer reported, with the
// older days dropped by retention only.
class tst_PressureLogCrashSafety : public QObject
{
    Q_OBJECT

private:
    static std::optional<qint64> flushedNumber(const QByteArray &line)
    {
        bool ok = false;
        const qint64 k = line.startsWith("flushed ") ? line.mid(8).trimmed().toLongLong(&ok) : -1;
        return ok ? std::optional(k) : std::nullopt;
    }

private slots:
    void init() { failOnAnyWarning(); }

    void killedWriterLeavesAWholeLog()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"controller"_s);
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        qint64 lastFlushed = -1;
        const qint64 retainedSpan = PressureLog::kRetentionDays * PressureLog::kSecondsPerDay;

        for (int round = 0; round < kRounds; ++round) {
            const QByteArray context = "round " + QByteArray::number(round) + ", seed " + QByteArray::number(seed);
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(QStringLiteral(PRESSURE_LOG_CRASH_WRITER), {folder});
            QVERIFY2(writer.waitForStarted(), context.constData());
            const int flushes = random.bounded(kMaxFlushesBeforeKill + 1);
            int seen = 0;
            while (seen < flushes) {
                if (!writer.canReadLine() && !writer.waitForReadyRead(kOutputTimeoutMs))
                    break;
                while (writer.canReadLine()) {
                    if (const auto k = flushedNumber(writer.readLine()))
                        lastFlushed = std::max(lastFlushed, *k), ++seen;
                }
            }
            writer.kill();
            QVERIFY2(writer.waitForFinished(kOutputTimeoutMs), context.constData());
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
                if (const auto k = flushedNumber(line))
                    lastFlushed = std::max(lastFlushed, *k);
            }

            const PressureLog log(folder);
            const auto samples = log.read(0, std::numeric_limits<qint64>::max() / 2);
            if (lastFlushed < 0)
                continue;
            QVERIFY2(!samples.empty(), context.constData());
            const qint64 newest = PressureLogCrashSamples::numberOf(samples.back());
            // What was reported flushed is there; at most the write under way more.
            QVERIFY2(newest >= lastFlushed && newest <= lastFlushed + 3, context.constData());
            for (size_t i = 0; i < samples.size(); ++i) {
                const qint64 k = PressureLogCrashSamples::numberOf(samples.front()) + qint64(i);
                // As stored: hundredths of a psi.
                const auto expected = PressureLog::decode(
                    PressureLog::encode(PressureLogCrashSamples::make(k)).constData());
                QVERIFY2(expected && samples[i] == *expected,
                         (context + ": sample " + QByteArray::number(k)).constData());
            }
            // Retention drops whole days only: a little more than a week stays.
            const qint64 span = samples.back().unixSeconds - samples.front().unixSeconds;
            QVERIFY2(span <= retainedSpan + PressureLog::kSecondsPerDay, context.constData());
            lastFlushed = newest;
        }
        qInfo("seed %u: %lld samples written", seed, static_cast<long long>(lastFlushed + 1));
    }
};

QTEST_GUILESS_MAIN(tst_PressureLogCrashSafety)
#include "tst_PressureLogCrashSafety.moc"
