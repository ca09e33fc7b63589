// The app against a minimal Qt Quick window (one Rectangle, same binary, same
// engine and style): cold start to the first frame, peak memory, and frame
// time and CPU over 10 s logged in to a streaming simulated controller, then
// 10 s with the car moving. Each figure is printed for both windows with the
// ratio app / minimal. Goals: start-up and peak memory at most 1.5x.
//
// Start-up is also measured on the real stores with 50 remembered
// controllers: a settings file and gnome-keyring, in a private D-Bus session
// the program starts for itself (never the user's keyring). Goal: at most
// 1.5x the minimal window.
//
// Run under a display, e.g.  xvfb-run -a -s "-screen 0 1280x1024x24" bench_app
// Every measured window is a child process (bench_app --child=KIND --phase=PHASE).

#include "BenchChild.h"
#include "PrivateKeyringSession.h"
#include "shell/QmlPlugins.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int kStartRuns = 5;
constexpr int kStartTimeoutMs = 30000;
constexpr int kRunTimeoutMs = 120000;
constexpr double kStartGoal = 1.5;
constexpr double kMemoryGoal = 1.5;
constexpr int kRememberedControllers = 50;

using Figures = QMap<QString, double>;

QString g_self;

Figures parseFigures(const QByteArray &output)
{
    Figures figures;
    for (const QByteArray &line : output.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            figures.insert(QString::fromLatin1(line.left(eq)), line.mid(eq + 1).toDouble());
    }
    return figures;
}

Figures runFigures(const QString &kind)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(g_self, {QStringLiteral("--child=") + kind, QStringLiteral("--phase=run")});
    if (!child.waitForFinished(kRunTimeoutMs) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s run failed (exit %d)\n", qPrintable(kind), child.exitCode());
        return {};
    }
    return parseFigures(child.readAllStandardOutput());
}

struct StartRun
{
    double firstFrameMs = 0;
    Figures figures;
};

std::optional<StartRun> coldStart(const QString &kind)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(g_self, {QStringLiteral("--child=") + kind, QStringLiteral("--phase=start")});
    std::optional<StartRun> run;
    while (!run && child.waitForReadyRead(kStartTimeoutMs)) {
        while (child.canReadLine()) {
            if (child.readLine().trimmed() == "first_frame") {
                run = StartRun{double(clock.nsecsElapsed()) / 1e6, {}};
                break;
            }
        }
    }
    child.waitForFinished(kStartTimeoutMs);
    if (run)
        run->figures = parseFigures(child.readAllStandardOutput());
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Comparison
{
    double app = 0;
    double minimal = 0;
    double ratio() const { return minimal > 0 ? app / minimal : 0; }
};

// Measured once, shared by the benchmarks below.
struct Results
{
    Comparison startMs;
    Comparison loadMs;
    Comparison renderMs;
    // The app on the real stores with kRememberedControllers, against the minimal window.
    Comparison realStoresStartMs;
    bool realStoresSeeded = false;
    Figures app;
    Figures minimal;

    Comparison figure(const QString &key) const { return {app.value(key), minimal.value(key)}; }

    static const Results &get()
    {
        static const Results results = [] {
            Results r;
            for (const QString &kind : {QStringLiteral("app"), QStringLiteral("minimal")}) {
                std::vector<double> start, load, render;
                for (int i = 0; i < kStartRuns; ++i) {
                    if (const auto run = coldStart(kind)) {
                        start.push_back(run->firstFrameMs);
                        load.push_back(run->figures.value(QStringLiteral("load_ms")));
                        render.push_back(run->figures.value(QStringLiteral("render_ms")));
                    }
                }
                const bool app = kind == QLatin1String("app");
                (app ? r.startMs.app : r.startMs.minimal) = median(start);
                (app ? r.loadMs.app : r.loadMs.minimal) = median(load);
                (app ? r.renderMs.app : r.renderMs.minimal) = median(render);
            }
            const QString settings = PrivateKeyringSession::folder() + QStringLiteral("/real-stores.ini");
            r.realStoresSeeded = BenchChild::seedRealStores(settings, kRememberedControllers);
            if (r.realStoresSeeded) {
                std::vector<double> start;
                for (int i = 0; i < kStartRuns; ++i) {
                    if (const auto run = coldStart(QStringLiteral("real:") + settings))
                        start.push_back(run->firstFrameMs);
                }
                r.realStoresStartMs = {median(start), r.startMs.minimal};
            }
            r.app = runFigures(QStringLiteral("app"));
            r.minimal = runFigures(QStringLiteral("minimal"));
            return r;
        }();
        return results;
    }
};

void publish(benchmark::State &state, const Comparison &c, double seconds, const char *unit)
{
    for (auto _ : state)
        state.SetIterationTime(seconds);
    state.counters[std::string("app_") + unit] = c.app;
    state.counters[std::string("minimal_") + unit] = c.minimal;
    state.counters["ratio"] = c.ratio();
}

void BM_ColdStartToFirstFrame(benchmark::State &state)
{
    const Results &r = Results::get();
    const Comparison c = r.startMs;
    publish(state, c, c.app / 1000, "ms");
    // Medians of the parts: main() to the window built, then to its first frame.
    state.counters["app_build_ms"] = r.loadMs.app;
    state.counters["minimal_build_ms"] = r.loadMs.minimal;
    state.counters["app_first_frame_ms"] = r.renderMs.app;
    state.counters["minimal_first_frame_ms"] = r.renderMs.minimal;
    state.counters["goal_met"] = c.ratio() > 0 && c.ratio() <= kStartGoal;
}

void BM_ColdStartRealStores(benchmark::State &state)
{
    const Results &r = Results::get();
    if (!r.realStoresSeeded) {
        state.SkipWithError("the keyring did not take the PINs (no Secret Service?)");
        return;
    }
    const Comparison c = r.realStoresStartMs;
    publish(state, c, c.app / 1000, "ms");
    state.counters["controllers"] = kRememberedControllers;
    state.counters["goal_met"] = c.ratio() > 0 && c.ratio() <= kStartGoal;
    std::printf("start-up to first frame, %d remembered controllers on the settings file and the keyring: "
                "%.1f ms, minimal window %.1f ms, ratio %.2f (goal <= %.1f: %s)\n",
                kRememberedControllers, c.app, c.minimal, c.ratio(), kStartGoal,
                c.ratio() > 0 && c.ratio() <= kStartGoal ? "met" : "NOT met");
}

void BM_PeakMemory(benchmark::State &state)
{
    const Comparison kb = Results::get().figure(QStringLiteral("peak_kb"));
    const Comparison mib{kb.app / 1024, kb.minimal / 1024};
    publish(state, mib, 0, "MiB");
    state.counters["goal_met"] = mib.ratio() > 0 && mib.ratio() <= kMemoryGoal;
}

void frameFigures(benchmark::State &state, const char *phase)
{
    const Results &r = Results::get();
    const QString p = QString::fromLatin1(phase);
    const Comparison frameMs = r.figure(p + QStringLiteral("_frame_ms"));
    publish(state, frameMs, frameMs.app / 1000, "frame_ms");
    const Comparison fps = r.figure(p + QStringLiteral("_fps"));
    state.counters["app_fps"] = fps.app;
    state.counters["minimal_fps"] = fps.minimal;
}

void cpuFigures(benchmark::State &state, const char *phase)
{
    const Results &r = Results::get();
    const QString p = QString::fromLatin1(phase);
    const Comparison cpu = r.figure(p + QStringLiteral("_cpu_pct"));
    publish(state, cpu, 0, "cpu_pct");
    const Comparison perFrame = r.figure(p + QStringLiteral("_cpu_ms_per_frame"));
    state.counters["app_cpu_ms_per_frame"] = perFrame.app;
    state.counters["minimal_cpu_ms_per_frame"] = perFrame.minimal;
    state.counters["ratio_per_frame"] = perFrame.ratio();
}

void BM_StreamingFrameTime(benchmark::State &state) { frameFigures(state, "stream"); }
void BM_StreamingCpu(benchmark::State &state) { cpuFigures(state, "stream"); }
void BM_CarMovingFrameTime(benchmark::State &state) { frameFigures(state, "move"); }
void BM_CarMovingCpu(benchmark::State &state) { cpuFigures(state, "move"); }

void registerBenchmarks()
{
    for (auto *b : {benchmark::RegisterBenchmark("ColdStartToFirstFrame", BM_ColdStartToFirstFrame),
                    benchmark::RegisterBenchmark("ColdStartToFirstFrame50RealStores", BM_ColdStartRealStores),
                    benchmark::RegisterBenchmark("PeakMemory", BM_PeakMemory),
                    benchmark::RegisterBenchmark("StreamingFrameTime", BM_StreamingFrameTime),
                    benchmark::RegisterBenchmark("StreamingCpu", BM_StreamingCpu),
                    benchmark::RegisterBenchmark("CarMovingFrameTime", BM_CarMovingFrameTime),
                    benchmark::RegisterBenchmark("CarMovingCpu", BM_CarMovingCpu)}) {
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

std::optional<QString> argValue(int argc, char *argv[], const char *name)
{
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, n) == 0)
            return QString::fromLocal8Bit(argv[i] + n);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const auto kind = argValue(argc, argv, "--child="))
        return BenchChild::run(argc, argv, *kind, argValue(argc, argv, "--phase=").value_or(QStringLiteral("run")));

    // The real-store start-up uses a keyring of its own, never the user's.
    if (!PrivateKeyringSession::enter(argc, argv))
        return 1;
    {
        QCoreApplication application(argc, argv);
        g_self = QCoreApplication::applicationFilePath();
        benchmark::Initialize(&argc, argv);
        registerBenchmarks();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    PrivateKeyringSession::leave();
    return 0;
}
