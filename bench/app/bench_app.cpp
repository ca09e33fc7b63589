// The app against a minimal Qt Quick window (one Rectangle and one perpetual
// opacity pulse, same binary, same engine, style and renderer settings):
// cold start to the first frame, peak memory, and frame time and CPU over
// 10 s idle on the main screen, disconnected and logged in to a streaming
// simulated controller with nothing changing, then 10 s with the car moving
// (medians of three interleaved runs). Each figure is printed for both
// windows with the ratio app / minimal. Goals:
// start-up and peak memory at most 1.5x; idle CPU per frame at most 1.5x;
// with the car moving no more frames than the animation clock ticks (the
// minimal window's frame rate); no frame while the window is hidden or
// minimised.
//
// Against the one-pulse window (one small rounded rectangle breathing on a
// dark window, the least a window with one slow pulse costs): idle CPU per
// wall second, disconnected and logged in, at most 0.75x; the car moving at
// most 2x its CPU per frame.
//
// The path of a controller's "P:" line through the link and the view model
// (no QML) is measured in this process, against the link alone. Goal: at
// least 2 M lines/s.
//
// Start-up is also measured on the real stores with 50 remembered
// controllers: a settings file and gnome-keyring, in a private D-Bus session
// the program starts for itself (never the user's keyring). Goal: at most
// 1.5x the minimal window.
//
// Run under a display, e.g.  xvfb-run -a -s "-screen 0 1280x1024x24" bench_app
// Every measured window is a child process (bench_app --child=KIND --phase=PHASE).

#include "BenchChild.h"
#include "PressureLinePath.h"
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
// The frame figures vary by about a tenth from run to run: the median of three.
constexpr int kFrameRuns = 3;
constexpr int kStartTimeoutMs = 30000;
constexpr int kRunTimeoutMs = 120000;
constexpr double kStartGoal = 1.5;
constexpr double kMemoryGoal = 1.5;
constexpr int kRememberedControllers = 50;
constexpr double kIdleGoal = 1.5;
constexpr double kIdleToPulseGoal = 0.75;
constexpr double kMovingToPulseGoal = 2.0;
// A 10 s count can catch one frame more or less than the clock at its ends.
constexpr double kFrameRateGoal = 1.02;
constexpr double kLineRateGoal = 2e6;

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

// Each figure's median over the runs that gave it.
Figures medianFigures(const std::vector<Figures> &runs)
{
    QMap<QString, std::vector<double>> values;
    for (const Figures &run : runs)
        for (auto it = run.cbegin(); it != run.cend(); ++it)
            values[it.key()].push_back(it.value());
    Figures figures;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        figures.insert(it.key(), median(it.value()));
    return figures;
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
    Figures disconnected;
    Figures minimal;
    Figures pulse;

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
            // Interleaved, so a slow spell of the machine weighs on all four alike.
            std::vector<Figures> app, disconnected, minimal, pulse;
            for (int i = 0; i < kFrameRuns; ++i) {
                app.push_back(runFigures(QStringLiteral("app")));
                pulse.push_back(runFigures(QStringLiteral("pulse")));
                disconnected.push_back(runFigures(QStringLiteral("disconnected")));
                minimal.push_back(runFigures(QStringLiteral("minimal")));
            }
            r.app = medianFigures(app);
            r.disconnected = medianFigures(disconnected);
            r.minimal = medianFigures(minimal);
            r.pulse = medianFigures(pulse);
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

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

// The app's frames in \a phase against the minimal window's idle pulse.
Comparison idleComparison(const Figures &app, const char *phase, const char *figure)
{
    const Figures &minimal = Results::get().minimal;
    return {app.value(QString::fromLatin1(phase) + u'_' + QString::fromLatin1(figure)),
            minimal.value(QStringLiteral("idle_") + QString::fromLatin1(figure))};
}

void idleCpu(benchmark::State &state, const Figures &app, const char *phase, const char *what)
{
    const Comparison perFrame = idleComparison(app, phase, "cpu_ms_per_frame");
    const Comparison fps = idleComparison(app, phase, "fps");
    const Comparison frameMs = idleComparison(app, phase, "frame_ms");
    publish(state, perFrame, perFrame.app / 1000, "cpu_ms_per_frame");
    state.counters["app_fps"] = fps.app;
    state.counters["minimal_fps"] = fps.minimal;
    state.counters["app_render_ms"] = frameMs.app;
    state.counters["minimal_render_ms"] = frameMs.minimal;
    const bool met = perFrame.ratio() > 0 && perFrame.ratio() <= kIdleGoal;
    state.counters["goal_met"] = met;
    std::printf("idle, %s: %.2f ms CPU per frame at %.1f fps, minimal window with one pulse %.2f ms at %.1f fps, "
                "ratio %.2f (goal <= %.1f: %s)\n",
                what, perFrame.app, fps.app, perFrame.minimal, fps.minimal, perFrame.ratio(), kIdleGoal, verdict(met));

    // CPU seconds per wall second against the one-pulse window's.
    const Comparison perSecond{app.value(QString::fromLatin1(phase) + QStringLiteral("_cpu_pct")) / 100,
                               Results::get().pulse.value(QStringLiteral("idle_cpu_pct")) / 100};
    const bool floorMet = perSecond.ratio() > 0 && perSecond.ratio() <= kIdleToPulseGoal;
    state.counters["app_cpu_per_s"] = perSecond.app;
    state.counters["pulse_cpu_per_s"] = perSecond.minimal;
    state.counters["ratio_to_pulse"] = perSecond.ratio();
    state.counters["pulse_goal_met"] = floorMet;
    std::printf("idle, %s: %.3f CPU s per wall s at %.1f fps, one-pulse window %.3f at %.1f fps, "
                "ratio %.2f (goal <= %.2f: %s)\n",
                what, perSecond.app, fps.app, perSecond.minimal, Results::get().pulse.value(QStringLiteral("idle_fps")),
                perSecond.ratio(), kIdleToPulseGoal, verdict(floorMet));
}

void BM_IdleDisconnected(benchmark::State &state)
{
    idleCpu(state, Results::get().disconnected, "idle", "disconnected");
}

void BM_IdleLoggedIn(benchmark::State &state)
{
    idleCpu(state, Results::get().app, "stream", "logged in, nothing changing");
}

void BM_CarMovingFrameRate(benchmark::State &state)
{
    const Comparison fps = idleComparison(Results::get().app, "move", "fps");
    const Comparison perFrame = idleComparison(Results::get().app, "move", "cpu_ms_per_frame");
    publish(state, fps, 0, "fps");
    state.counters["app_cpu_ms_per_frame"] = perFrame.app;
    state.counters["minimal_cpu_ms_per_frame"] = perFrame.minimal;
    const bool met = fps.ratio() > 0 && fps.ratio() <= kFrameRateGoal;
    state.counters["goal_met"] = met;
    std::printf("car moving: %.1f fps against the animation clock's %.1f (the minimal window's pulse), "
                "ratio %.3f (goal <= %.2f: %s); %.2f ms CPU per frame\n",
                fps.app, fps.minimal, fps.ratio(), kFrameRateGoal, verdict(met), perFrame.app);
    const Comparison toPulse{perFrame.app, Results::get().pulse.value(QStringLiteral("idle_cpu_ms_per_frame"))};
    const bool pulseMet = toPulse.ratio() > 0 && toPulse.ratio() <= kMovingToPulseGoal;
    state.counters["pulse_cpu_ms_per_frame"] = toPulse.minimal;
    state.counters["ratio_to_pulse"] = toPulse.ratio();
    state.counters["pulse_goal_met"] = pulseMet;
    std::printf("car moving: %.2f ms CPU per frame, one-pulse window %.2f ms, ratio %.2f (goal <= %.1f: %s)\n",
                toPulse.app, toPulse.minimal, toPulse.ratio(), kMovingToPulseGoal, verdict(pulseMet));
}

void BM_HiddenAndMinimised(benchmark::State &state)
{
    const Figures &app = Results::get().app;
    const double hidden = app.value(QStringLiteral("hidden_frames"), -1);
    const double minimised = app.value(QStringLiteral("minimised_frames"), -1);
    const bool minimisedGone = app.value(QStringLiteral("minimised_exposed"), 1) == 0;
    for (auto _ : state)
        state.SetIterationTime(0);
    state.counters["hidden_frames"] = hidden;
    state.counters["minimised_frames"] = minimised;
    state.counters["minimised_exposed"] = !minimisedGone;
    const bool met = hidden == 0 && (!minimisedGone || minimised == 0);
    state.counters["goal_met"] = met;
    std::printf("hidden: %.0f frames in %d s (goal 0: %s); minimised: %s\n", hidden, 3, verdict(hidden == 0),
                minimisedGone ? qPrintable(
                    QStringLiteral("%1 frames (goal 0: %2)").arg(minimised).arg(QLatin1String(verdict(minimised == 0))))
                              : "the display has no window manager to take the window away, not measured");
}

double g_linkAloneLinesPerSecond = 0;

// Lines per second over the benchmark's own run of turns.
double linePath(benchmark::State &state, bool withViewModel)
{
    PressureLinePath path(withViewModel);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        path.turn();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!path.mirrorsLastLine())
        state.SkipWithError("the last line's values did not arrive");
    const double lines = double(state.iterations()) * PressureLinePath::kLinesPerTurn;
    state.SetItemsProcessed(int64_t(lines));
    state.counters["lines_per_turn"] = PressureLinePath::kLinesPerTurn;
    return seconds > 0 ? lines / seconds : 0;
}

void BM_PressureLineLinkAlone(benchmark::State &state)
{
    g_linkAloneLinesPerSecond = linePath(state, false);
}

double g_viewModelLinesPerSecond = 0;

void BM_PressureLineLinkAndViewModel(benchmark::State &state)
{
    g_viewModelLinesPerSecond = linePath(state, true);
    state.counters["goal_met"] = g_viewModelLinesPerSecond >= kLineRateGoal;
}

// Once, after the runs: the library calls a benchmark several times to size it.
void printLineRates()
{
    if (g_viewModelLinesPerSecond <= 0)
        return;
    const bool met = g_viewModelLinesPerSecond >= kLineRateGoal;
    std::printf("\"P:\" lines through the link and the view model, %d a turn: %.2f M/s, the link alone %.2f M/s "
                "(goal >= %.1f M/s: %s)\n",
                PressureLinePath::kLinesPerTurn, g_viewModelLinesPerSecond / 1e6, g_linkAloneLinesPerSecond / 1e6,
                kLineRateGoal / 1e6, verdict(met));
}

void registerBenchmarks()
{
    for (auto *b : {benchmark::RegisterBenchmark("ColdStartToFirstFrame", BM_ColdStartToFirstFrame),
                    benchmark::RegisterBenchmark("ColdStartToFirstFrame50RealStores", BM_ColdStartRealStores),
                    benchmark::RegisterBenchmark("PeakMemory", BM_PeakMemory),
                    benchmark::RegisterBenchmark("IdleDisconnected", BM_IdleDisconnected),
                    benchmark::RegisterBenchmark("IdleLoggedIn", BM_IdleLoggedIn),
                    benchmark::RegisterBenchmark("CarMovingFrameRate", BM_CarMovingFrameRate),
                    benchmark::RegisterBenchmark("HiddenAndMinimised", BM_HiddenAndMinimised)}) {
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("PressureLineLinkAlone", BM_PressureLineLinkAlone)->MinTime(1.0);
    benchmark::RegisterBenchmark("PressureLineLinkAndViewModel", BM_PressureLineLinkAndViewModel)->MinTime(1.0);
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
    if (!PrivateKeyringSession::enter())
        return 1;
    {
        QCoreApplication application(argc, argv);
        g_self = QCoreApplication::applicationFilePath();
        benchmark::Initialize(&argc, argv);
        registerBenchmarks();
        benchmark::RunSpecifiedBenchmarks();
        printLineRates();
        benchmark::Shutdown();
    }
    return 0;
}
