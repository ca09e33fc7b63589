#pragma once

#include <QString>

/// The measured side of bench_app: a process that shows either the app's
/// window or the minimal window and reports on stdout, one "key=value" per line.
///
/// phase "start": prints "first_frame" as soon as the first frame is on
/// screen, then exits. phase "run": waits for the first frame (and, for the
/// app, the login to the streaming simulated controller), then measures
/// 10 s idle-streaming ("stream_*") and 10 s with the car moving ("move_*"),
/// and the peak resident memory ("peak_kb").
class BenchChild
{
public:
    static constexpr int kMeasureMs = 10000;

    /// \a kind is "app" or "minimal". Returns the process exit code.
    static int run(int argc, char *argv[], const QString &kind, const QString &phase);
};
