// The pressure log: a week of one sample a second read back and cut down to
// the chart's points, and the appending of samples as the app does it.
//
// After the benchmarks, the week opened as the log section opens it (read on
// a worker into the chart's buckets) against a floor: one pass over the day
// files decoding each record into an array of buckets, nothing else; and the
// longest the GUI thread went without turning its event loop meanwhile; the
// same block while the week is exported as CSV (on a worker), against the
// export done on the calling thread as it used to be.

#include "model/PressureChartReader.h"
#include "model/PressureChartSeries.h"
#include "model/PressureCsv.h"
#include "model/PressureCsvWriter.h"
#include "model/PressureDecimator.h"
#include "model/PressureLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kStart = 1'700'000'000;
constexpr qint64 kWeek = 7 * PressureLog::kSecondsPerDay;
// About the chart's width in pixels on a large window.
constexpr int kChartPoints = 1200;

// The wall clock as the log sees it: the end of the week written.
qint64 weekEnd()
{
    return kStart + kWeek;
}

PressureSample sampleAt(qint64 t)
{
    PressureSample s;
    s.unixSeconds = t;
    const float f = 60.0f + float(t % 97) / 10.0f;
    s.mean = {f, 130.0f, f - 10};
    s.min = {f - 0.2f, 129.8f, f - 10.2f};
    s.max = {f + 0.2f, 130.2f, f - 9.8f};
    s.relayMask = t % 600 < 5 ? 1 : 0;
    return s;
}

struct WeekOfLog
{
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("controller"));

    WeekOfLog()
    {
        PressureLog log(folder, weekEnd);
        for (qint64 t = kStart; t < kStart + kWeek; ++t) {
            log.append(sampleAt(t));
            if (log.pendingCount() >= 4096)
                log.flush();
        }
        log.flush();
    }
};

void BM_OpenWeekInChart(benchmark::State &state)
{
    static WeekOfLog week;
    size_t samples = 0;
    for (auto _ : state) {
        PressureLog log(week.folder, weekEnd);
        const auto all = log.read(kStart, kStart + kWeek);
        samples = all.size();
        const auto points = PressureDecimator::decimate(all, kStart, kStart + kWeek, kChartPoints);
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["samples"] = double(samples);
    state.SetItemsProcessed(state.iterations() * qint64(samples));
}
BENCHMARK(BM_OpenWeekInChart)->Unit(benchmark::kMillisecond);

// The samples of one write: one (each second as it ends, as the app writes
// them) or two (a write every two seconds, as it did before).
void BM_AppendAndFlush(benchmark::State &state)
{
    QTemporaryDir dir;
    qint64 t = kStart;
    PressureLog log(dir.filePath(QStringLiteral("controller")), [&t] { return t; });
    const int perWrite = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < perWrite; ++i)
            log.append(sampleAt(t++));
        log.flush();
    }
    state.SetItemsProcessed(state.iterations() * perWrite);
}
BENCHMARK(BM_AppendAndFlush)->Arg(1)->Arg(2);

// The log section's buckets: a week's width, the log section's count.
constexpr int kSectionBuckets = 600;
constexpr qint64 kWeekWidth = kWeek / kSectionBuckets;

// The least a single pass can do: each day file read whole, each record
// decoded and folded into its bucket.
size_t readAndDecimateOnce(const QString &folder)
{
    struct Sum
    {
        std::array<double, PressureSample::kSensorCount> mean{};
        std::array<float, PressureSample::kSensorCount> min{}, max{};
        int count = 0;
        bool relay = false;
    };
    std::vector<Sum> sums(kSectionBuckets + 1);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.plog")}, QDir::Files);
    for (const QString &name : files) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (qsizetype at = 0; at + PressureLog::kRecordBytes <= bytes.size(); at += PressureLog::kRecordBytes) {
            const auto s = PressureLog::decode(bytes.constData() + at);
            if (!s || s->unixSeconds < kStart || s->unixSeconds > weekEnd())
                continue;
            Sum &b = sums[size_t((s->unixSeconds - kStart) / kWeekWidth)];
            for (int i = 0; i < PressureSample::kSensorCount; ++i) {
                b.mean[i] += s->mean[i];
                b.min[i] = b.count ? std::min(b.min[i], s->min[i]) : s->min[i];
                b.max[i] = b.count ? std::max(b.max[i], s->max[i]) : s->max[i];
            }
            b.relay = b.relay || s->relayMask != 0;
            ++b.count;
        }
    }
    return size_t(std::count_if(sums.begin(), sums.end(), [](const Sum &b) { return b.count > 0; }));
}

void BM_WeekFloor(benchmark::State &state)
{
    static WeekOfLog week;
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndDecimateOnce(week.folder));
}
BENCHMARK(BM_WeekFloor)->Unit(benchmark::kMillisecond);

struct AsyncOpen
{
    double wallMs = 0;
    double longestBlockMs = 0;
    qint64 bytesHeld = 0;
    size_t buckets = 0;
};

// As the log section does it: the snapshot here, the read on a worker, the
// buckets taken here; a timer notes every turn of this thread's event loop.
AsyncOpen openWeekAsTheSectionDoes(const QString &folder)
{
    AsyncOpen result;
    PressureLog log(folder, weekEnd);
    PressureChartReader reader;
    QEventLoop loop;
    QElapsedTimer sinceTurn;
    QTimer turns;
    // A short interval, not zero: a spinning loop would take a core from the worker.
    turns.setInterval(1);
    turns.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        result.longestBlockMs = std::max(result.longestBlockMs, double(sinceTurn.nsecsElapsed()) / 1e6);
        sinceTurn.start();
    });
    QObject::connect(&reader, &PressureChartReader::finished, [&](const PressureChartSeries &series) {
        QElapsedTimer taking;
        taking.start();
        result.buckets = series.buckets().size();
        result.bytesHeld = series.bytesHeld();
        result.longestBlockMs = std::max(result.longestBlockMs, double(taking.nsecsElapsed()) / 1e6);
        loop.quit();
    });
    QElapsedTimer wall;
    wall.start();
    sinceTurn.start();
    PressureChartSeries series(kWeekWidth);
    series.setWindow(kStart, weekEnd());
    reader.start(log.snapshot(kStart, weekEnd()), series);
    turns.start();
    loop.exec();
    result.wallMs = double(wall.nsecsElapsed()) / 1e6;
    return result;
}

void BM_OpenWeekOffTheGuiThread(benchmark::State &state)
{
    static WeekOfLog week;
    AsyncOpen last;
    for (auto _ : state)
        last = openWeekAsTheSectionDoes(week.folder);
    state.counters["longest_block_ms"] = last.longestBlockMs;
    state.counters["held_KB"] = double(last.bytesHeld) / 1024;
}
BENCHMARK(BM_OpenWeekOffTheGuiThread)->Unit(benchmark::kMillisecond);

// Notes the longest this thread goes without turning its event loop while
// it runs until quit().
class BlockMeter
{
public:
    BlockMeter()
    {
        // A short interval, not zero: a spinning loop would take a core from the worker.
        m_turns.setInterval(1);
        m_turns.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_turns, &QTimer::timeout, [this] {
            m_longestMs = std::max(m_longestMs, double(m_sinceTurn.nsecsElapsed()) / 1e6);
            m_sinceTurn.start();
        });
        m_sinceTurn.start();
    }
    void run()
    {
        m_turns.start();
        m_loop.exec();
    }
    void quit() { m_loop.quit(); }
    double longestMs() const { return m_longestMs; }

private:
    QEventLoop m_loop;
    QElapsedTimer m_sinceTurn;
    QTimer m_turns;
    double m_longestMs = 0;
};

struct AsyncExport
{
    double wallMs = 0;
    double longestBlockMs = 0;
    bool written = false;
};

// As the log section does it: the snapshot here, the read and the write on a worker.
AsyncExport exportWeekAsTheSectionDoes(const QString &folder, const QString &path)
{
    AsyncExport result;
    PressureLog log(folder, weekEnd);
    PressureCsvWriter writer;
    BlockMeter meter;
    QObject::connect(&writer, &PressureCsvWriter::finished, [&](bool written) {
        result.written = written;
        meter.quit();
    });
    QElapsedTimer wall;
    wall.start();
    writer.start(log.snapshot(kStart, weekEnd()), path);
    meter.run();
    result.wallMs = double(wall.nsecsElapsed()) / 1e6;
    result.longestBlockMs = meter.longestMs();
    return result;
}

// The export as it was: read, formatted and written on the calling thread.
bool exportWeekHere(const QString &folder, const QString &path)
{
    PressureLog log(folder, weekEnd);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(PressureCsv::format(log.read(kStart, weekEnd()))) >= 0
           && file.commit();
}

void BM_ExportWeekOffTheGuiThread(benchmark::State &state)
{
    static WeekOfLog week;
    const QString path = week.dir.filePath(QStringLiteral("week.csv"));
    AsyncExport last;
    for (auto _ : state)
        last = exportWeekAsTheSectionDoes(week.folder, path);
    if (!last.written)
        state.SkipWithError("the CSV was not written");
    state.counters["longest_block_ms"] = last.longestBlockMs;
    state.counters["csv_MB"] = double(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_ExportWeekOffTheGuiThread)->Unit(benchmark::kMillisecond);

void BM_ExportWeekOnTheCallingThread(benchmark::State &state)
{
    static WeekOfLog week;
    const QString path = week.dir.filePath(QStringLiteral("week.csv"));
    for (auto _ : state) {
        if (!exportWeekHere(week.folder, path))
            state.SkipWithError("the CSV was not written");
    }
}
BENCHMARK(BM_ExportWeekOnTheCallingThread)->Unit(benchmark::kMillisecond);

// The goals as ratios: the best of a few tries of each, interleaved.
void printWeekGoals()
{
    static WeekOfLog week;
    constexpr int kTries = 7;
    double floorMs = 1e9, openMs = 1e9, longest = 0;
    AsyncOpen last;
    for (int i = 0; i < kTries; ++i) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(readAndDecimateOnce(week.folder));
        floorMs = std::min(floorMs, double(t.nsecsElapsed()) / 1e6);
        last = openWeekAsTheSectionDoes(week.folder);
        openMs = std::min(openMs, last.wallMs);
        longest = std::max(longest, last.longestBlockMs);
    }
    std::printf("week opened in the chart: %.1f ms, single-pass floor %.1f ms: %.2fx (goal <= 1.5x)\n", openMs, floorMs,
                openMs / floorMs);
    std::printf("GUI thread's longest block while it opens: %.2f ms (goal <= 16 ms)\n", longest);
    std::printf("samples held for the chart: %.1f KB in %zu points (the samples themselves are not kept)\n",
                double(last.bytesHeld) / 1024, last.buckets);

    const QString path = week.dir.filePath(QStringLiteral("week.csv"));
    double exportMs = 1e9, hereMs = 1e9, exportLongest = 0;
    bool written = true;
    for (int i = 0; i < kTries; ++i) {
        const AsyncExport e = exportWeekAsTheSectionDoes(week.folder, path);
        written = written && e.written;
        exportMs = std::min(exportMs, e.wallMs);
        exportLongest = std::max(exportLongest, e.longestBlockMs);
        QElapsedTimer t;
        t.start();
        written = exportWeekHere(week.folder, path) && written;
        hereMs = std::min(hereMs, double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("week exported as CSV: %.1f ms on a worker, %.1f ms on the calling thread%s\n", exportMs, hereMs,
                written ? "" : " (a write FAILED)");
    std::printf("GUI thread's longest block while it exports: %.2f ms (goal <= 16 ms)\n", exportLongest);
}

} // namespace

int main(int argc, char **argv)
{
    // The worker's result comes back through this thread's event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printWeekGoals();
    return 0;
}
