// The pressure log: a week of one sample a second read back and cut down to
// the chart's points, and the appending of samples as the app does it.

#include "model/PressureDecimator.h"
#include "model/PressureLog.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
