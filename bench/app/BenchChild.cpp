/*
 * Shows one window in its own process and measures what it costs to start, idle, move and stay out
 * of sight. run() builds the application and the window for a kind, attaches a FrameMeter and
 * leaves the rest to callbacks: the first swapped frame starts a chain of timers, where each step
 * measures and then calls the next, until one quits the event loop. The meter is fed from the
 * render thread, while the chain runs on the GUI thread. The real stores must have been filled by
 * seedRealStores() before a process opens them.
 */
#include "BenchChild.h"

#include "app/MainViewModel.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/PreparedPhotoPicker.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/QtScheduler.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/TemporaryDocumentsDirectory.h"
#include "shell/DarkAppearance.h"
#include "shell/FlatSceneRendering.h"
#include "shell/ZarvekAirRideApp.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QUrl kMinimalUrl(QStringLiteral("qrc:/AirRide/Bench/MinimalWindow.qml"));
const QUrl kPulseUrl(QStringLiteral("qrc:/AirRide/Bench/PulseWindow.qml"));
constexpr int kLoginTimeoutMs = 15000;
constexpr int kMinimalWaitMs = 1500;
constexpr int kSettleMs = 1000;
constexpr int kMoveStepMs = 1000;
// Running out does not end the run: the measurement goes ahead and its _at_rest line says 0.
constexpr int kRestTimeoutMs = 5000;
// Hidden and minimised: long enough for any frame still asked for to show.
constexpr int kHiddenMs = 3000;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// User plus system time of the whole process, render thread included, so the difference of two
// calls can exceed the wall time between them.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the kernel's high-water mark, which does not fall when memory is released. A line "VmHWM:
// 81234 kB" loses its six-character label, is trimmed and split, and gives 81234; a missing file
// or line gives -1.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void report(const char *key, double value)
{
    std::printf("%s=%.4f\n", key, value);
    // Output into a pipe is buffered in blocks, so without the flush the parent would see lines
    // late.
    std::fflush(stdout);
}

/// Frames and their cost (synchronisation to swap, on the render thread).
class FrameMeter
{
public:
    // Direct connections run both lambdas on the thread that emits, which keeps the time stamps
    // free of any wait for the GUI thread's event loop.
    explicit FrameMeter(QQuickWindow *window)
    {
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window, [this] { m_syncStart = nowNs(); },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                m_busyNs += nowNs() - m_syncStart;
                ++m_frames;
            },
            Qt::DirectConnection);
    }

    // Frames are counted from construction on; this only moves the zero point. m_syncStart is left
    // alone, so a frame already under way counts with its full cost.
    void start()
    {
        m_frames = 0;
        m_busyNs = 0;
        m_startNs = nowNs();
        m_startCpu = cpuSeconds();
    }

    // With 600 frames and 1.2 CPU seconds over 10 s this gives fps 60, cpu_pct 12 and
    // cpu_ms_per_frame 2. Without a single frame the per-frame figures are 0 instead of a division
    // by zero.
    void reportAs(const char *prefix) const
    {
        const double wallS = double(nowNs() - m_startNs) / 1e9;
        const int frames = m_frames;
        const auto key = [prefix](const char *name) { return QByteArray(prefix) + '_' + name; };
        report(key("frames").constData(), frames);
        report(key("fps").constData(), frames / wallS);
        report(key("frame_ms").constData(), frames ? double(m_busyNs) / 1e6 / frames : 0.0);
        const double cpuS = cpuSeconds() - m_startCpu;
        report(key("cpu_pct").constData(), 100.0 * cpuS / wallS);
        // Without vsync (a virtual X server) frame rates differ; per frame compares fairly.
        report(key("cpu_ms_per_frame").constData(), frames ? 1000.0 * cpuS / frames : 0.0);
    }

private:
    std::atomic<qint64> m_syncStart{0};
    std::atomic<qint64> m_busyNs{0};
    std::atomic<int> m_frames{0};
    qint64 m_startNs = 0;
    double m_startCpu = 0;
};

/// The app over the streaming simulated controllers, on memory stores; with
/// a remembered controller and its PIN it logs in by itself.
struct AppUnderTest
{
    // Order matters: central and fleet are built from members above them, and app comes last so
    // that it is destroyed before the parts it was given.
    QtScheduler scheduler;
    SimulatedCentral central{scheduler};
    SimulatedControllerFleet fleet{central, scheduler};
    MemoryKeyValueStore keyValues;
    MemoryCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    PreparedPhotoPicker photoPicker;
    std::unique_ptr<ZarvekAirRideApp> app;

    explicit AppUnderTest(bool remembered)
    {
        if (remembered) {
            {
                // Writes to the same keyValues and credentials the app is built on below, and goes
                // out of scope before that. The record carries the simulated controller's own id
                // and PIN.
                DeviceStore store(keyValues, credentials, documents, images);
                store.upsert(SavedDevice::newlyPaired(fleet.controllerId(0), fleet.peripheral(0).name(),
                                                      fleet.controller(0).pin()));
            }
            fleet.peripheral(0).setKnownToSystem(true);
        }
        app = std::make_unique<ZarvekAirRideApp>(
            AppParts{scheduler, central, keyValues, credentials, documents, images, photoPicker});
    }
};

/// The app as it starts on the desktop, on the real stores: a settings file
/// with remembered controllers and their PINs in the keyring.
struct AppOnRealStores
{
    QtScheduler scheduler;
    SimulatedCentral central{scheduler};
    SimulatedControllerFleet fleet{central, scheduler};
    QSettingsKeyValueStore keyValues;
    SecretServiceCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    PreparedPhotoPicker photoPicker;
    std::unique_ptr<ZarvekAirRideApp> app;

    explicit AppOnRealStores(const QString &settingsFile) : keyValues(settingsFile)
    {
        app = std::make_unique<ZarvekAirRideApp>(
            AppParts{scheduler, central, keyValues, credentials, documents, images, photoPicker});
    }
};

} // namespace

// Controller 7 gets an id ending in 000000000007, PIN 1007 and the name Autó 7, so no two share an
// id.
QList<SavedDevice> BenchChild::rememberedControllers(int count)
{
    QList<SavedDevice> devices;
    for (int i = 0; i < count; ++i) {
        SavedDevice d =
            SavedDevice::newlyPaired(QStringLiteral("6E400001-B5A3-F393-E0A9-%1").arg(i, 12, 10, QLatin1Char('0')),
                                     QStringLiteral("Zarvek Air Ride"), QString::number(1000 + i));
        d.carName = QStringLiteral("Autó %1").arg(i);
        devices.append(d);
    }
    return devices;
}

bool BenchChild::seedRealStores(const QString &settingsFile, int count)
{
    QSettingsKeyValueStore keyValues(settingsFile);
    SecretServiceCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    DeviceStore store(keyValues, credentials, documents, images);
    store.setSavedDevices(rememberedControllers(count));
    store.persist();
    if (!store.finishCredentialWork(std::chrono::minutes(5)))
        return false;
    // Asks the keyring itself, not the store, for each PIN, so true means that they can be read
    // back as written.
    for (const SavedDevice &d : store.savedDevices()) {
        if (credentials.read(DeviceStore::kStorageKey, d.id).value() != d.savedPin)
            return false;
    }
    return true;
}

// Returns 2 when no window comes up or a real-store kind is given another phase than "start", 3
// when the login times out, otherwise the event loop's own code, which is 0 after quit().
int BenchChild::run(int argc, char *argv[], const QString &kind, const QString &phase)
{
    // Taken before the application object exists, so load_ms includes building it.
    const qint64 mainNs = nowNs();
    const bool isApp = kind == QLatin1String("app");
    const bool isDisconnected = kind == QLatin1String("disconnected");
    const bool onRealStores = kind.startsWith(QLatin1String("real:"));
    const bool isPulse = kind == QLatin1String("pulse");
    // Covers pulse too, and a kind that matches nothing else gets the minimal window.
    const bool isMinimal = !isApp && !isDisconnected && !onRealStores;
    // The app runs on a QApplication as its main does (its chart needs one);
    // the minimal window on the QGuiApplication a plain Qt Quick window takes.
    std::unique_ptr<QGuiApplication> application = !isMinimal ? std::make_unique<QApplication>(argc, argv)
                                                              : std::make_unique<QGuiApplication>(argc, argv);

    // Declared after application, so they are destroyed before it. Only one of the three is
    // filled, and window merely borrows from it.
    std::unique_ptr<AppUnderTest> app;
    std::unique_ptr<AppOnRealStores> realApp;
    std::unique_ptr<QQmlApplicationEngine> minimal;
    QQuickWindow *window = nullptr;
    if (onRealStores) {
        if (phase != QLatin1String("start"))
            return 2;
        realApp = std::make_unique<AppOnRealStores>(kind.mid(5));
        if (!realApp->app->show())
            return 2;
        window = realApp->app->window();
    } else if (isApp || isDisconnected) {
        app = std::make_unique<AppUnderTest>(isApp);
        if (!app->app->show())
            return 2;
        window = app->app->window();
    } else {
        // Built the way the app builds its window.
        DarkAppearance::apply();
        FlatSceneRendering::apply();
        minimal = std::make_unique<QQmlApplicationEngine>();
        minimal->load(isPulse ? kPulseUrl : kMinimalUrl);
        if (minimal->rootObjects().isEmpty())
            return 2;
        window = qobject_cast<QQuickWindow *>(minimal->rootObjects().constFirst());
    }
    if (!window)
        return 2;
    const qint64 loadedNs = nowNs();

    FrameMeter meter(window);

    QTimer mover;
    bool up = true;
    // Releases one direction before switching on the other. The first tick switches allUp on, the
    // next allDown. It needs app, which stays null for the real stores and the minimal windows;
    // only measureMove starts it, and only kind "app" gets there.
    QObject::connect(&mover, &QTimer::timeout, [&] {
        BleManager *link = app->app->viewModel()->bleManager();
        link->switchRelays(up ? DriveControl::allDown : DriveControl::allUp, false);
        link->switchRelays(up ? DriveControl::allUp : DriveControl::allDown, true);
        up = !up;
    });

    const auto finish = [&] {
        report("peak_kb", double(peakResidentKb()));
        QGuiApplication::quit();
    };
    // Measures \a ms under \a prefix, then goes on with \a next.
    const auto measure = [&](const char *prefix, int ms, std::function<void()> next) {
        meter.start();
        // next and prefix are copied because measure() has returned when the timer fires; prefix
        // is a bare pointer, so its text must outlive the wait, as a string literal does.
        QTimer::singleShot(ms, window, [&meter, prefix, next] {
            meter.reportAs(prefix);
            next();
        });
    };

    // The steps are defined last to first, as each names the one that follows. They refer to
    // locals of run(), which stay alive while exec() is running.
    std::function<void()> measureMinimised = [&] {
        window->showMinimized();
        QTimer::singleShot(kSettleMs, window, [&] {
            // A virtual X server without a window manager leaves a minimised
            // window on screen; only a window that is gone can be judged.
            report("minimised_exposed", window->isExposed() ? 1 : 0);
            measure("minimised", kHiddenMs, finish);
        });
    };
    std::function<void()> measureHidden = [&] {
        window->hide();
        QTimer::singleShot(kSettleMs, window, [&] {
            measure("hidden", kHiddenMs, [&] {
                window->show();
                QTimer::singleShot(kSettleMs, window, measureMinimised);
            });
        });
    };
    std::function<void()> measureMove = [&] {
        mover.start(kMoveStepMs);
        measure("move", kMeasureMs, [&] {
            mover.stop();
            QTimer::singleShot(kSettleMs, window, measureHidden);
        });
    };
    // Nothing changes once the screen has come to rest: its still layer has
    // grabbed the content, a while after the last change (login, search).
    const auto whenAtRest = [&](const char *prefix, std::function<void()> next) {
        auto *still = window->findChild<QQuickItem *>(QStringLiteral("stillLayer"));
        // A window without such an item is measured at once and prints no _at_rest line.
        if (!still) {
            next();
            return;
        }
        auto *poll = new QTimer(window);
        const qint64 since = nowNs();
        QObject::connect(poll, &QTimer::timeout, window, [=] {
            const bool settled = still->property("settled").toBool();
            // The cast matters: 5000 ms times 1000000 is 5000000000 ns, more than a 32-bit int
            // holds.
            if (!settled && nowNs() - since < qint64(kRestTimeoutMs) * 1000000)
                return;
            poll->stop();
            // The timer is running this very lambda, so deleting it has to wait for the event
            // loop; stopping it first keeps next() from being called twice.
            poll->deleteLater();
            report((QByteArray(prefix) + "_at_rest").constData(), settled ? 1 : 0);
            next();
        });
        poll->start(20);
    };
    // Kind "app" goes on from here through move, hidden and minimised to finish; the others end
    // after this one measurement.
    const std::function<void()> measureIdle = [&] {
        if (isApp)
            whenAtRest("stream", [&] { measure("stream", kMeasureMs, measureMove); });
        else
            whenAtRest("idle", [&] { measure("idle", kMeasureMs, finish); });
    };

    std::atomic<bool> firstFrame{true};
    // Written on the render thread before afterFirstFrame is queued, so the value is there when
    // the GUI thread reads it.
    std::atomic<qint64> firstFrameNs{0};
    const std::function<void()> afterFirstFrame = [&] {
        if (phase == QLatin1String("start")) {
            // Where the start-up goes: building the window, then its first frame.
            report("load_ms", double(loadedNs - mainNs) / 1e6);
            report("render_ms", double(firstFrameNs - loadedNs) / 1e6);
            report("peak_kb", double(peakResidentKb()));
            QGuiApplication::quit();
            return;
        }
        if (!isApp) {
            // The disconnected app past its start-up search, which finds nothing to connect.
            const int wait = isMinimal ? kMinimalWaitMs : int(MainViewModel::kStartupReconnectDelay.count()) + 1000;
            QTimer::singleShot(wait + kSettleMs, window, measureIdle);
            return;
        }
        auto *poll = new QTimer(window);
        const qint64 since = nowNs();
        // poll and since are copied, as they are locals of a call that ends at once; the rest
        // belongs to run(). Nothing here asks for a login: the app makes it from the remembered
        // PIN.
        QObject::connect(poll, &QTimer::timeout, window, [&, poll, since] {
            if (app->app->viewModel()->link().authenticated()) {
                poll->stop();
                poll->deleteLater();
                QTimer::singleShot(kSettleMs, window, measureIdle);
            } else if (nowNs() - since > qint64(kLoginTimeoutMs) * 1000000) {
                std::fprintf(stderr, "no login within %d ms\n", kLoginTimeoutMs);
                QGuiApplication::exit(3);
            }
        });
        poll->start(50);
    };

    // The first frame is on screen when its buffers are swapped: say so from
    // the render thread at once, so a busy GUI thread does not delay the mark
    // (for either window), and carry on in the GUI thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (!firstFrame.exchange(false))
                return;
            firstFrameNs = nowNs();
            std::printf("first_frame\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(window, afterFirstFrame, Qt::QueuedConnection);
        },
        Qt::DirectConnection);

    return QGuiApplication::exec();
}
