// Renders the main screen in three states to PNG files:
//   main-disconnected.png  no controller remembered, nothing connected
//   main-hold.png          logged in, the automatic hold running on a preset
//   pin-sheet.png          a remembered controller without PIN asks for one
//   menu-<n>-<section>.png the device menu at each of its seven sections,
//                          logged in to a controller, after a scan; with
//                          -360x640 the same in the smallest window
//   log-live.png           the log section following a simulated controller
//                          that was driven up and down and held
//   log-test-finished.png  the log section after a five-minute leak-down test
//                          on a controller whose front axle leaks 6 psi/h
//   main-leak-warning.png  the main screen after a night away from a
//                          controller whose front axle leaks
//   log-*-360x640.png, main-leak-warning-360x640.png  the same in the
//                          smallest window, the latter with the longest car name
//   main-long-names-<w>x<h>.png  logged in, holding, the longest car and
//                          preset names the fields accept, at four window sizes
//   menu-info-scrolled.png the info section scrolled under the header, at
//                          390x640 (-360x640: in the smallest window)
//   menu-long-names-<section>.png  the saved devices and the presets with
//                          the longest names, at 390x640 (-360x640 likewise)
//   sheet-<w>x<h>.png      the PIN sheet over the main screen after a
//                          refused PIN, on the simulated controllers
//   menu-refused-<w>x<h>.png  a pairing from the menu refused: the PIN sheet
//                          over the scan section
//   delete-alert-<w>x<h>.png  the delete alert over the saved controllers
//   change-pin-sheet-<w>x<h>.png  a saved controller's change-PIN sheet, with
//                          the master password's field
//   change-pin-not-kept-<w>x<h>.png  the change-PIN sheet after the locked
//                          keyring refused the new PIN
// Usage: airride_screenshots [output folder]   (default: screenshots)
// The texts are in the system's language, as in the app: LANGUAGE=en gives English.

#include "AppRig.h"
#include "app/LeakDownTest.h"
#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "app/PressureHistory.h"
#include "link/BleManager.h"
#include "model/Records.h"
#include "shell/QmlPlugins.h"
#include "shell/UiTranslation.h"
#include "shell/ZarvekAirRideApp.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kSettleMs = 1200;
constexpr qint64 kLoginMs = 3000;
constexpr qint64 kHoldMs = 6000;
constexpr qint64 kScanMs = 3000;
// The smallest window, as narrow as many phones.
constexpr QSize kSmallestWindow(360, 640);
constexpr QSize kSmallWindow(390, 640);
constexpr QSize kPhoneWindow(390, 844);
constexpr QSize kWideWindow(1280, 1000);

// Lets the window's own animations (sheet slide-in, pulses) run in real time.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool shoot(const QString &path, const std::function<void(AppRig &)> &seed,
           const std::function<void(AppRig &, MainViewModel &)> &drive,
           const std::function<void(QQuickWindow &)> &show = {}, QSize size = {},
           const SimulatorSettings &controllers = {})
{
    AppRig rig(false, controllers);
    seed(rig);
    ZarvekAirRideApp app(AppParts{rig.clock(), rig.central(), rig.keyValues(), rig.credentials(), rig.documents(),
                                  rig.images(), rig.photoPicker()});
    if (!app.show()) {
        std::fprintf(stderr, "the window could not be built\n");
        return false;
    }
    if (size.isValid())
        app.window()->resize(size);
    drive(rig, *app.viewModel());
    if (show)
        show(*app.window());
    runEventsFor(kSettleMs);
    const QImage image = app.window()->grabWindow();
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QQuickItem *openMenu(QQuickWindow &window, int section)
{
    QObject *route = window.findChild<QObject *>(QStringLiteral("appRoute"));
    QMetaObject::invokeMethod(route, "navigateToMenu");
    QObject *loader = window.findChild<QObject *>(QStringLiteral("routeLoader"));
    auto *menu = loader ? qvariant_cast<QQuickItem *>(loader->property("item")) : nullptr;
    if (!menu || !menu->setProperty("currentSection", section)) {
        std::fprintf(stderr, "warning: the menu did not open at section %d\n", section);
        return nullptr;
    }
    return menu;
}

// The view of the section the menu shows.
QObject *sectionView(QQuickItem *menu)
{
    QObject *section = menu ? menu->findChild<QObject *>(QStringLiteral("menuSection")) : nullptr;
    return section ? qvariant_cast<QObject *>(section->property("item")) : nullptr;
}

// Scrolls the section's list a third of the way down, so its content runs under the header.
void scrollSection(QQuickWindow &window, int section, const char *flickableName)
{
    QQuickItem *menu = openMenu(window, section);
    runEventsFor(200);
    auto *flickable = menu ? menu->findChild<QQuickItem *>(QLatin1String(flickableName)) : nullptr;
    if (!flickable) {
        std::fprintf(stderr, "warning: no %s to scroll\n", flickableName);
        return;
    }
    const qreal range = flickable->property("contentHeight").toReal() - flickable->height();
    if (range <= 0)
        std::fprintf(stderr, "warning: %s does not scroll\n", flickableName);
    flickable->setProperty("contentY", range / 3);
}

// Logged in, the longest car and preset names the fields accept, holding that preset.
void driveLongNames(AppRig &rig, MainViewModel &viewModel)
{
    rig.advance(kLoginMs);
    viewModel.setCarName(QString(SavedDevice::kMaxCarNameLength, QChar(u'W')));
    viewModel.savePreset(1, PressurePreset{1, QString(PressurePreset::kMaxNameLength, QChar(u'Ő')), 80, 70});
    rig.advance(200);
    viewModel.holdPreset(1);
    rig.advance(kHoldMs);
    if (!viewModel.link().authenticated() || !viewModel.link().holdState.active)
        std::fprintf(stderr, "warning: the hold is not running\n");
}

void seedLoggedIn(AppRig &rig)
{
    rig.seedSavedDevice(0, rig.controllerPin(0));
}

} // namespace

int main(int argc, char *argv[])
{
    UiTranslation translation;
    translation.load(QLocale::system().uiLanguages());
    QApplication application(argc, argv);
    translation.install();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QDir out(folder);
    bool ok = true;

    ok &= shoot(
        out.filePath(QStringLiteral("main-disconnected.png")), [](AppRig &) {},
        [](AppRig &rig, MainViewModel &) { rig.advance(1000); });

    ok &= shoot(
        out.filePath(QStringLiteral("main-hold.png")),
        [](AppRig &rig) { rig.seedSavedDevice(0, rig.controllerPin(0)); },
        [](AppRig &rig, MainViewModel &viewModel) {
            rig.advance(kLoginMs);
            viewModel.holdPreset(1);
            rig.advance(kHoldMs);
            if (!viewModel.link().authenticated() || !viewModel.link().holdState.active)
                std::fprintf(stderr, "warning: the hold is not running\n");
        });

    ok &= shoot(
        out.filePath(QStringLiteral("pin-sheet.png")), [](AppRig &rig) { rig.seedSavedDevice(0, std::nullopt); },
        [](AppRig &rig, MainViewModel &viewModel) {
            rig.advance(kLoginMs);
            if (!viewModel.loginFlow()->showPinDialog())
                std::fprintf(stderr, "warning: the PIN sheet is not open\n");
        });

    const QStringList sections{"devices", "scan", "appearance", "pressure", "autohold", "log", "info"};
    for (int shot = 0; shot < 2 * sections.size(); ++shot) {
        const int section = shot % sections.size();
        const bool smallest = shot >= sections.size();
        ok &= shoot(
            out.filePath(QStringLiteral("menu-%1-%2%3.png")
                             .arg(section + 1)
                             .arg(sections[section], smallest ? QStringLiteral("-360x640") : QString())),
            [](AppRig &rig) { rig.seedSavedDevice(0, rig.controllerPin(0)); },
            [section](AppRig &rig, MainViewModel &viewModel) {
                rig.advance(kLoginMs);
                viewModel.holdPreset(1);
                rig.advance(kHoldMs);
                if (section == 1) {
                    viewModel.bleManager()->startScan();
                    rig.advance(kScanMs);
                }
            },
            [section](QQuickWindow &window) { openMenu(window, section); }, smallest ? kSmallestWindow : QSize());
    }

    for (const QSize size : {kSmallestWindow, kSmallWindow, kPhoneWindow, kWideWindow}) {
        ok &= shoot(out.filePath(QStringLiteral("main-long-names-%1x%2.png").arg(size.width()).arg(size.height())),
                    seedLoggedIn, driveLongNames, {}, size);
    }

    for (const QSize size : {kSmallWindow, kSmallestWindow}) {
        const QString suffix = size == kSmallWindow ? QString()
                                                    : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        for (const auto &[section, name] : {std::pair{0, "devices"}, std::pair{4, "autohold"}}) {
            ok &= shoot(
                out.filePath(QStringLiteral("menu-long-names-%1%2.png").arg(QLatin1String(name), suffix)), seedLoggedIn,
                driveLongNames, [section = section](QQuickWindow &window) { openMenu(window, section); }, size);
        }

        ok &= shoot(
            out.filePath(QStringLiteral("menu-info-scrolled%1.png").arg(suffix)), [](AppRig &) {},
            [](AppRig &rig, MainViewModel &) { rig.advance(1000); },
            [](QQuickWindow &window) { scrollSection(window, 6, "infoFlickable"); }, size);
    }

    SimulatorSettings leaking;
    leaking.leakPsiPerHour = {6.0f, 0.0f, 0.0f};
    constexpr int kLogSection = 5;

    for (const QSize size : {kPhoneWindow, kSmallestWindow}) {
        const QString suffix = size == kPhoneWindow ? QString()
                                                    : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        ok &= shoot(
            out.filePath(QStringLiteral("log-live%1.png").arg(suffix)), seedLoggedIn,
            [](AppRig &rig, MainViewModel &viewModel) {
                rig.advance(kLoginMs + 60000);
                viewModel.bleManager()->switchRelays(DriveControl::allUp, true);
                rig.advance(4000);
                viewModel.bleManager()->switchRelays(DriveControl::allUp, false);
                rig.advance(60000);
                viewModel.bleManager()->switchRelays(DriveControl::frontDown, true);
                rig.advance(3000);
                viewModel.bleManager()->switchRelays(DriveControl::frontDown, false);
                rig.advance(40000);
                viewModel.holdPreset(1);
                rig.advance(60000);
                if (!viewModel.link().authenticated())
                    std::fprintf(stderr, "warning: not logged in\n");
            },
            [](QQuickWindow &window) { openMenu(window, kLogSection); }, size, leaking);

        ok &= shoot(
            out.filePath(QStringLiteral("log-test-finished%1.png").arg(suffix)), seedLoggedIn,
            [](AppRig &rig, MainViewModel &viewModel) {
                rig.advance(kLoginMs);
                viewModel.leakDownTest()->request(5);
                viewModel.leakDownTest()->confirm();
                rig.advance(5 * 60 * 1000 + 2000);
                if (viewModel.leakDownTest()->phase() != LeakDownTest::Phase::finished)
                    std::fprintf(stderr, "warning: the leak-down test did not finish\n");
            },
            [](QQuickWindow &window) {
                QQuickItem *menu = openMenu(window, kLogSection);
                runEventsFor(300);
                auto *flickable = menu ? menu->findChild<QQuickItem *>(QStringLiteral("logFlickable")) : nullptr;
                if (flickable)
                    flickable->setProperty("contentY", std::max(0.0, flickable->property("contentHeight").toReal()
                                                                         - flickable->height()));
            },
            size, leaking);

        // A session that ended eight hours ago, then the app opened again.
        ok &= shoot(
            out.filePath(QStringLiteral("main-leak-warning%1.png").arg(suffix)),
            [](AppRig &rig) {
                constexpr qint64 kNightMs = 8LL * 3600 * 1000;
                rig.setUnixSeconds(QDateTime::currentSecsSinceEpoch() - kNightMs / 1000);
                rig.start();
                rig.advance(MainViewModel::kStartupReconnectDelay.count() + 100);
                rig.scanForControllers();
                rig.viewModel().loginFlow()->connectToScanned(rig.scanned(0), rig.controllerPin(0), true);
                rig.advance(kLoginMs + 20000);
                rig.stop();
                rig.clock().advance(kNightMs);
            },
            [size](AppRig &rig, MainViewModel &viewModel) {
                rig.advance(kLoginMs + 15000);
                // In the smallest window, beside the longest car name.
                if (size == kSmallestWindow)
                    viewModel.setCarName(QString(SavedDevice::kMaxCarNameLength, QChar(u'W')));
                if (viewModel.pressureHistory()->overnightWarning().isEmpty())
                    std::fprintf(stderr, "warning: no leak warning\n");
            },
            {}, size, leaking);
    }

    // The modals over what they cover, at phones' and a desktop's size.
    for (const QSize size : {kSmallestWindow, kPhoneWindow, kWideWindow}) {
        const QString suffix = QStringLiteral("%1x%2.png").arg(size.width()).arg(size.height());
        const auto resize = [size](QQuickWindow &window) { window.resize(size); };

        ok &= shoot(
            out.filePath(QStringLiteral("sheet-") + suffix), [](AppRig &rig) { rig.seedSavedDevice(0, std::nullopt); },
            [](AppRig &rig, MainViewModel &viewModel) {
                rig.advance(kLoginMs);
                viewModel.loginFlow()->submitPin(QStringLiteral("1111"), true);
                rig.advance(kLoginMs);
                if (!viewModel.loginFlow()->showPinDialog() || !viewModel.loginFlow()->pinRefused())
                    std::fprintf(stderr, "warning: the PIN sheet does not show a refusal\n");
            },
            [resize](QQuickWindow &window) {
                resize(window);
                window.setProperty("simulated", true);
            });

        ok &= shoot(
            out.filePath(QStringLiteral("menu-refused-") + suffix), [](AppRig &) {},
            [](AppRig &rig, MainViewModel &viewModel) {
                rig.advance(1000);
                viewModel.bleManager()->startScan();
                rig.advance(kScanMs);
                viewModel.loginFlow()->connectToScanned(viewModel.scannedDevice(rig.controllerId(1)).value(),
                                                        QStringLiteral("1111"), true);
                rig.advance(kLoginMs);
                if (!viewModel.loginFlow()->showPinDialog() || !viewModel.loginFlow()->pinRefused())
                    std::fprintf(stderr, "warning: the pairing was not refused\n");
            },
            [resize](QQuickWindow &window) {
                resize(window);
                openMenu(window, 1);
            });

        QString deleteId;
        ok &= shoot(
            out.filePath(QStringLiteral("delete-alert-") + suffix),
            [](AppRig &rig) { rig.seedSavedDevice(0, rig.controllerPin(0)); },
            [&deleteId](AppRig &rig, MainViewModel &) {
                rig.advance(kLoginMs);
                deleteId = rig.controllerId(0);
            },
            [resize, &deleteId](QQuickWindow &window) {
                resize(window);
                QQuickItem *menu = openMenu(window, 0);
                QObject *devices = sectionView(menu);
                if (!devices || !QMetaObject::invokeMethod(devices, "deleteRequested", Q_ARG(QString, deleteId)))
                    std::fprintf(stderr, "warning: the delete alert did not open\n");
            });

        QString changeId;
        ok &= shoot(
            out.filePath(QStringLiteral("change-pin-sheet-") + suffix),
            [](AppRig &rig) { rig.seedSavedDevice(0, rig.controllerPin(0)); },
            [&changeId](AppRig &rig, MainViewModel &) {
                rig.advance(kLoginMs);
                changeId = rig.controllerId(0);
            },
            [resize, &changeId](QQuickWindow &window) {
                resize(window);
                QQuickItem *menu = openMenu(window, 0);
                QObject *devices = sectionView(menu);
                if (!devices || !QMetaObject::invokeMethod(devices, "changePinRequested", Q_ARG(QString, changeId))) {
                    std::fprintf(stderr, "warning: the change-PIN sheet did not open\n");
                    return;
                }
                // With the master password's field, the sheet's every line.
                QObject *form = menu->findChild<QObject *>(QStringLiteral("deviceChangePinForm"));
                if (!form || !form->setProperty("useMaster", true))
                    std::fprintf(stderr, "warning: the master password field did not show\n");
            });

        ok &= shoot(
            out.filePath(QStringLiteral("change-pin-not-kept-") + suffix),
            [](AppRig &rig) { rig.seedSavedDevice(0, rig.controllerPin(0)); },
            [&changeId](AppRig &rig, MainViewModel &vm) {
                rig.advance(kLoginMs);
                changeId = rig.controllerId(0);
                rig.credentials().setLocked(true);
                vm.loginFlow()->changePin(QStringLiteral("2468"));
                rig.advance(500);
            },
            [resize, &changeId](QQuickWindow &window) {
                resize(window);
                QQuickItem *menu = openMenu(window, 0);
                QObject *devices = sectionView(menu);
                if (!devices || !QMetaObject::invokeMethod(devices, "changePinRequested", Q_ARG(QString, changeId)))
                    std::fprintf(stderr, "warning: the change-PIN sheet did not open\n");
            });
    }

    return ok ? 0 : 1;
}
