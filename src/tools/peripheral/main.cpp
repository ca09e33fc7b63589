// airride-peripheral: the simulated controller as a real Bluetooth LE
// peripheral on a BlueZ adapter, so the app on a phone or another computer
// can pair with it without a car. Prints every command received, every line
// sent and every change of the link, one per line.

#include "AirRideVersion.h"
#include "platform/AppDataDocumentsDirectory.h"
#include "platform/BlueZPeripheral.h"
#include "platform/QtScheduler.h"
#include "platform/UnixSignalBridge.h"
#include "sim/ControllerSimulator.h"
#include "sim/FileControllerNvStore.h"
#include "sim/SimulatedControllerFleet.h"
#include "sim/SimulatorSettings.h"
#include "tools/PeripheralSession.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

// BlueZ answers the unregistrations at once; a stuck daemon must not keep us.
constexpr int kStopGraceMs = 3000;

} // namespace

// Exit codes are 0 after --version or a normal stop, 1 when the adapter cannot be used or fails
// later, and 2 for an option value refused here. Everything lives on this stack frame until exec()
// returns.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The app's names, so the default memory folder is the app's simulator folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Zarvek"));
    QCoreApplication::setApplicationName(QStringLiteral("zarvek-airride"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the simulated air-ride controller as a Bluetooth LE "
                                                    "peripheral: prints each command received (< …), each line "
                                                    "sent (> …) and each change of the link."));
    parser.addHelpOption();
    // Declared by hand because Qt's own version option prints the application version, which is
    // not set here.
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and quit."));
    const QCommandLineOption adapter(QStringLiteral("adapter"),
                                     QStringLiteral("Bluetooth adapter (default: BlueZ's first powered one)."),
                                     QStringLiteral("hciN"));
    const QString defaultName = SimulatedControllerFleet::kNamePrefix + QStringLiteral("01");
    const QCommandLineOption name(QStringLiteral("name"),
                                  QStringLiteral("Advertised name (default: %1).").arg(defaultName),
                                  QStringLiteral("NAME"), defaultName);
    const QCommandLineOption leak(QStringLiteral("simulator-leak"),
                                  QStringLiteral("Slow leak of the front axle, the tank and the rear axle in psi "
                                                 "per hour."),
                                  QStringLiteral("FRONT,TANK,REAR"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Quit after N seconds (default: at SIGTERM or SIGINT)."),
                                     QStringLiteral("N"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder of the controller's memory, its PIN and calibration "
                                                    "(default: the app's, under simulator/)."),
                                     QStringLiteral("DIR"));
    parser.addOptions({version, adapter, name, leak, seconds, dataDir});
    // process() deals with --help and unknown options itself by ending the program, so the code
    // below sees only a well-formed command line.
    parser.process(app);
    if (parser.isSet(version)) {
        std::printf("airride-peripheral %s\n", kAirRideVersion);
        return 0;
    }

    // Starts true because toInt() runs only when the option is given. 0 stands for no time limit,
    // so "--seconds 0" acts like leaving it out, while "abc" clears the flag and is refused.
    bool secondsOk = true;
    const int runSeconds = parser.isSet(seconds) ? parser.value(seconds).toInt(&secondsOk) : 0;
    if (!secondsOk || runSeconds < 0) {
        std::fprintf(stderr, "--seconds needs a whole number of seconds\n");
        return 2;
    }
    const QString localName = parser.value(name);
    // The limit counts UTF-8 bytes, not characters: an "é" takes two. An explicitly empty name is
    // refused too.
    if (localName.isEmpty() || localName.toUtf8().size() > BlueZPeripheral::kMaxNameBytes) {
        std::fprintf(stderr, "--name needs 1 to %d bytes\n", BlueZPeripheral::kMaxNameBytes);
        return 2;
    }
    SimulatorSettings settings;
    if (parser.isSet(leak)) {
        // An empty optional means the text could not be parsed. Without the option the settings
        // keep their default leak.
        const std::optional<std::array<float, 3>> rates = SimulatorSettings::parseLeakPsiPerHour(parser.value(leak));
        if (!rates) {
            std::fprintf(stderr, "--simulator-leak needs three rates that are not negative, e.g. 6,0,0\n");
            return 2;
        }
        settings.leakPsiPerHour = *rates;
    }

    // Order matters from here: each object is passed to later ones, and C++ destroys locals in
    // reverse, so the session goes first and the scheduler last.
    QtScheduler scheduler;
    // A given folder is used as typed, with no subfolder added.
    const QString memoryFolder = parser.isSet(dataDir)
                                     ? parser.value(dataDir)
                                     : AppDataDocumentsDirectory().path() + QStringLiteral("/simulator");
    FileControllerNvStore memory(memoryFolder, QStringLiteral("peripheral-controller.json"));
    ControllerSimulator simulator(scheduler, memory, settings);
    BlueZPeripheral peripheral(scheduler, localName);
    PeripheralSession session(peripheral, simulator);
    // Connected before start() so that no line put out while starting is lost.
    QObject::connect(&session, &PeripheralSession::output, &app, [](const QString &line) {
        std::fputs(qPrintable(line + u'\n'), stdout);
        // A piped stdout is block-buffered, so without the flush a reader would get lines late.
        std::fflush(stdout);
    });

    // This returns directly because QCoreApplication::exit() has no effect before exec() runs.
    if (!peripheral.start(parser.value(adapter))) {
        std::fprintf(stderr, "%s\n", qPrintable(peripheral.error()));
        return 1;
    }
    session.announceAdapter();
    // Covers failures once the event loop runs, when exit(1) makes exec() return 1.
    QObject::connect(&peripheral, &BlueZPeripheral::failed, &app, [](const QString &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        QCoreApplication::exit(1);
    });

    // Every way out unregisters from BlueZ first.
    QObject::connect(&peripheral, &BlueZPeripheral::stopped, &app, &QCoreApplication::quit);
    // Both a signal and the time limit can call this, so stop() may be called twice. The reference
    // captures hold because it runs inside exec().
    const auto finish = [&peripheral, &app] {
        // Whichever comes first ends the loop: the stopped signal or this timer after 3000 ms.
        QTimer::singleShot(kStopGraceMs, &app, &QCoreApplication::quit);
        peripheral.stop();
    };
    UnixSignalBridge quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, finish);
    // Without this check, 0 would stop the program as soon as the loop starts.
    if (runSeconds > 0)
        QTimer::singleShot(runSeconds * 1000, &app, finish);
    // Returns 0 after quit().
    return app.exec();
}
