#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>

/// The measured side of bench_app: a process that shows either the app's
/// window or the minimal window and reports on stdout, one "key=value" per line.
///
/// phase "start": prints "first_frame" as soon as the first frame is on
/// screen, then exits. phase "run": waits for the first frame, then
/// measures for 10 s: the app logged in to the streaming simulated
/// controller with nothing changing ("stream_*"), then with the car moving
/// ("move_*"), then 3 s hidden ("hidden_*") and minimised ("minimised_*");
/// the disconnected app and the minimal and pulse windows idle ("idle_*"). Each ends
/// with the peak resident memory ("peak_kb").
class BenchChild
{
public:
    static constexpr int kMeasureMs = 10000;

    /// \a kind is "app", "disconnected" (the app with no controller
    /// remembered), "minimal", "pulse" (the one-pulse floor), or "real:" +
    /// a settings file: the app on
    /// that file and the session's keyring (phase "start" only). Returns the
    /// process exit code.
    static int run(int argc, char *argv[], const QString &kind, const QString &phase);

    /// \a count remembered controllers, each with a PIN.
    static QList<SavedDevice> rememberedControllers(int count);
    /// Writes them to \a settingsFile and their PINs to the keyring; false
    /// when the keyring did not take them.
    static bool seedRealStores(const QString &settingsFile, int count);
};
