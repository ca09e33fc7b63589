// Renders the main screen in three states to PNG files:
//   main-disconnected.png  no controller remembered, nothing connected
//   main-hold.png          logged in, the automatic hold running on a preset
//   pin-sheet.png          a remembered controller without PIN asks for one
// Usage: airride_screenshots [output folder]   (default: screenshots)

#include "AppRig.h"
#include "app/MainViewModel.h"
#include "app/shell/QmlPlugins.h"
#include "app/shell/ZarvekAirRideApp.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Real milliseconds, unlike the two spans below, which go to rig.advance() as virtual time.
constexpr int kSettleMs = 1200;
constexpr qint64 kLoginMs = 3000;
constexpr qint64 kHoldMs = 6000;

// Lets the window's own animations (sheet slide-in, pulses) run in real time.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Seeding comes before the app is built, so the app starts with the remembered controllers in its
// stores. Driving comes after show(), and the real-time wait comes last, so the grab finds the
// window's animations at rest. Returns false when the window cannot be built, the grab is empty or
// the file cannot be written.
bool shoot(const QString &path, const std::function<void(AppRig &)> &seed,
           const std::function<void(AppRig &, MainViewModel &)> &drive)
{
    // Declared before the app, so the app is destroyed first, while the parts it was built from
    // still exist.
    AppRig rig(false);
    seed(rig);
    ZarvekAirRideApp app(
        AppParts{rig.clock(), rig.central(), rig.keyValues(), rig.credentials(), rig.documents(), rig.images(),
                 rig.photoPicker()});
    if (!app.show()) {
        std::fprintf(stderr, "the window could not be built\n");
        return false;
    }
    drive(rig, *app.viewModel());
    runEventsFor(kSettleMs);
    const QImage image = app.window()->grabWindow();
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QDir out(folder);
    // Combined with &=, which does not short-circuit: after one failed picture the others are
    // still tried, and the exit code is 1.
    bool ok = true;

    ok &= shoot(out.filePath(QStringLiteral("main-disconnected.png")), [](AppRig &) {},
                [](AppRig &rig, MainViewModel &) { rig.advance(1000); });

    ok &= shoot(
        out.filePath(QStringLiteral("main-hold.png")),
        [](AppRig &rig) { rig.seedSavedDevice(0, rig.controllerPin(0)); },
        [](AppRig &rig, MainViewModel &viewModel) {
            // The login needs its virtual time before a hold can be asked for; no real waiting
            // happens here.
            rig.advance(kLoginMs);
            viewModel.holdPreset(1);
            rig.advance(kHoldMs);
            // A wrong state only warns: the picture is still written and the exit code stays as it
            // was.
            if (!viewModel.isAuthenticated() || !viewModel.holdState().active)
                std::fprintf(stderr, "warning: the hold is not running\n");
        });

    ok &= shoot(
        out.filePath(QStringLiteral("pin-sheet.png")), [](AppRig &rig) { rig.seedSavedDevice(0, std::nullopt); },
        [](AppRig &rig, MainViewModel &viewModel) {
            rig.advance(kLoginMs);
            if (!viewModel.showPinDialog())
                std::fprintf(stderr, "warning: the PIN sheet is not open\n");
        });

    return ok ? 0 : 1;
}
