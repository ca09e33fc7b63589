// The desktop app as main() assembles it, on the simulated controllers: logs
// in to controller 01, holds its front-up arrow with the mouse and runs the
// event loop until it ends. Prints, one line each and at once:
//   "wrote <command>"   for every command controller 01 receives,
//   "held"              once the relay is on,
//   "quit requested"    when the platform asks the app to end,
//   "ended <code> relays <R1R2R3R4>" after the app is gone (1 = on).

#include "VisibleItem.h"
#include "app/MainViewModel.h"
#include "model/DeviceStore.h"
#include "platform/QuitSignals.h"
#include "radio/Radio.h"
#include "shell/DesktopPlatform.h"
#include "shell/QmlPlugins.h"
#include "shell/ZarvekAirRideApp.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedControllerFleet.h"
#include "sim/SimulatedPeripheral.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    // An orphan never holds a relay on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Zarvek"));
    QGuiApplication::setApplicationName(QStringLiteral("zarvek-airride"));

    DesktopPlatform platform(true);
    const AppParts parts = platform.parts();
    if (!parts.quitSignals)
        return 3;
    SimulatedControllerFleet &fleet = *platform.radio().fleet();
    SimulatedPeripheral &peripheral = fleet.peripheral(0);
    {
        // Remembered by an earlier run, which also made the system know it.
        DeviceStore store(parts.keyValues, parts.credentials, parts.documents, parts.images);
        store.upsert(SavedDevice::newlyPaired(fleet.controllerId(0), peripheral.name(), fleet.controller(0).pin()));
        peripheral.setKnownToSystem(true);
    }
    // The controller switches a relay when it hears the command, a trip over
    // the air after the press: told once, as it happens.
    bool held = false;
    QObject::connect(&peripheral, &SimulatedPeripheral::written, [&](const QByteArray &bytes, BleWriteType) {
        say("wrote " + bytes.trimmed());
        if (!held && fleet.controller(0).relays()[0]) {
            held = true;
            say("held");
        }
    });
    // Connected before the app's own handler, so it is told first.
    QObject::connect(parts.quitSignals, &QuitSignals::quitRequested, [] { say("quit requested"); });

    int code = 0;
    {
        ZarvekAirRideApp app(parts);
        if (!app.show())
            return 2;
        bool pressed = false;
        MainViewModel *vm = app.viewModel();
        QObject::connect(vm, &MainViewModel::linkChanged, vm, [&] {
            if (pressed || !vm->link().authenticated())
                return;
            QQuickItem *arrow = findVisible(app.window()->contentItem(), QStringLiteral("frontUpButton"));
            if (!arrow)
                return;
            pressed = true;
            const QPointF centre = arrow->mapToScene(QPointF(arrow->width() / 2, arrow->height() / 2));
            QTest::mousePress(app.window(), Qt::LeftButton, {}, centre.toPoint());
        });
        code = QGuiApplication::exec();
    }
    // What the app wrote last is with the radio, as a system's Bluetooth
    // daemon sends what an app handed it after the app is gone; the
    // controller hears it a trip later.
    QDeadlineTimer inTheAir(10 * SimulatedCentral::kRadioLatencies.write);
    while (fleet.controller(0).relays()[0] && !inTheAir.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QByteArray relays;
    for (const bool on : fleet.controller(0).relays())
        relays += on ? '1' : '0';
    say("ended " + QByteArray::number(code) + " relays " + relays);
    return code;
}
