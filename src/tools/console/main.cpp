// airride-console: looks at a controller from a terminal. Connects through
// the link, logs in, prints every controller line and every change of the
// link's state, and sends the commands typed on standard input.

#include "AirRideVersion.h"
#include "platform/AppDataDocumentsDirectory.h"
#include "platform/BlueZCentral.h"
#include "platform/QtScheduler.h"
#include "platform/UnixSignalBridge.h"
#include "radio/Radio.h"
#include "tools/ConsoleScan.h"
#include "tools/ConsoleSession.h"
#include "tools/PinPrompt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

// Time for the released relays' OFF writes to leave before the process ends.
constexpr int kReleaseGraceMs = 300;

// Hands each line typed on standard input to \a onLine; \a onEnd at end of input.
void readLines(QObject *owner, const std::function<void(const QString &)> &onLine, const std::function<void()> &onEnd)
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    // Holds the unfinished line between reads and is shared because the handler outlives this
    // call. Reads of "ab" and then "c\nd" hand over "abc" and keep "d".
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [=] {
        char buffer[4096];
        // The notifier fires when input is there, so this one read does not block the event loop;
        // a second read in the same call could.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // Input at its end stays readable, so an enabled notifier would fire again and again
            // and call onEnd() each time.
            notifier->setEnabled(false);
            onEnd();
            return;
        }
        pending->append(buffer, n);
        // One read can bring several lines, so the search starts over after each removal. Text is
        // decoded only once its line is whole, which keeps a UTF-8 character split between two
        // reads intact.
        for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
            onLine(QString::fromUtf8(pending->left(end)));
            pending->remove(0, end + 1);
        }
    });
}

} // namespace

// Checks the options, opens the radio and then runs either a scan or an interactive session. The
// checks made here return 2, as does a missing PIN; a scan returns 0 when it listed a controller
// and 1 when it listed none.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The app's names, so both find the simulated controllers' memory in one folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Zarvek"));
    QCoreApplication::setApplicationName(QStringLiteral("zarvek-airride"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Looks at an air-ride controller: prints its lines and the "
                                                    "link's state, sends the commands typed on standard input."));
    parser.addHelpOption();
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and quit."));
    const QCommandLineOption pin(QStringLiteral("pin"),
                                 QStringLiteral("Log in with this PIN (every user of the machine sees it in the "
                                                "process list: prefer --ask-pin)."),
                                 QStringLiteral("PIN"));
    const QCommandLineOption askPin(QStringLiteral("ask-pin"),
                                    QStringLiteral("Log in with a PIN asked for without echo on a terminal, or "
                                                   "read from the first line of standard input."));
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("Controller identifier (default: the first one found)."),
                                    QStringLiteral("ID"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Quit after N seconds (default: at end of input)."),
                                     QStringLiteral("N"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder of the simulated controllers' memory "
                                                    "(default: the app's, under simulator/)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption simulator(QStringLiteral("simulator"),
                                       QStringLiteral("Use the built-in simulated controllers even when the machine "
                                                      "has a Bluetooth adapter."));
    const QCommandLineOption scan(QStringLiteral("scan"),
                                  QStringLiteral("List the controllers in range with their identifiers and signal "
                                                 "strength for 10 s, then quit."));
    const QCommandLineOption adapter(QStringLiteral("adapter"),
                                     QStringLiteral("Use only this Bluetooth adapter, waiting for it to be plugged in "
                                                    "and switched on (default: the first one switched on)."),
                                     QStringLiteral("hciN"));
    parser.addOptions({version, pin, askPin, device, seconds, dataDir, simulator, scan, adapter});
    // Ends the program itself for --help and for unknown options, so the code below sees only
    // options it knows.
    parser.process(app);
    if (parser.isSet(version)) {
        std::printf("airride-console %s\n", kAirRideVersion);
        return 0;
    }
    if (parser.isSet(pin) && parser.isSet(askPin)) {
        std::fprintf(stderr, "--pin and --ask-pin exclude each other\n");
        return 2;
    }

    const QString adapterName = parser.value(adapter);
    // isSet() is tested as well because the value is also empty when the option is absent, and
    // that has to stay allowed.
    if (parser.isSet(adapter) && !BlueZCentral::isAdapterName(adapterName)) {
        std::fprintf(stderr, "--adapter needs an adapter name as BlueZ gives it, such as hci1\n");
        return 2;
    }
    if (parser.isSet(adapter) && parser.isSet(simulator)) {
        std::fprintf(stderr, "--adapter and --simulator exclude each other\n");
        return 2;
    }

    // Starts as true because toInt() does not run without --seconds. A runSeconds of 0 stands for
    // no time limit, whether by default or typed as 0.
    bool secondsOk = true;
    const int runSeconds = parser.isSet(seconds) ? parser.value(seconds).toInt(&secondsOk) : 0;
    if (!secondsOk || runSeconds < 0) {
        std::fprintf(stderr, "--seconds needs a whole number of seconds\n");
        return 2;
    }

    // Declared before the radio and the session so that it is destroyed after them; the session
    // needs both its scheduler and its central until its own end.
    QtScheduler scheduler;
    const QString memoryFolder = parser.isSet(dataDir)
                                     ? parser.value(dataDir)
                                     : AppDataDocumentsDirectory().path() + QStringLiteral("/simulator");
    const std::unique_ptr<Radio> radio = Radio::open(parser.isSet(simulator), scheduler, memoryFolder, {}, adapterName);
    BleCentral &central = radio->central();
    const auto print = [](const QString &line) {
        std::fputs(qPrintable(line + u'\n'), stdout);
        // Standard output to a pipe is buffered in blocks, so without the flush a reading program
        // would get the lines late.
        std::fflush(stdout);
    };

    // A scan sends no commands, so it returns before the PIN, input and relay handling below.
    if (parser.isSet(scan)) {
        ConsoleScan scanner(central, scheduler);
        QObject::connect(&scanner, &ConsoleScan::output, &app, print);
        QObject::connect(&scanner, &ConsoleScan::finished, &app,
                         [](int count) { QCoreApplication::exit(count > 0 ? 0 : 1); });
        scanner.start();
        return app.exec();
    }

    ConsoleSession::Options options;
    if (parser.isSet(pin)) {
        options.pin = parser.value(pin);
        std::fprintf(stderr, "note: a PIN given with --pin shows in the process list; --ask-pin keeps it out\n");
    }
    if (parser.isSet(askPin)) {
        // Has to come before readLines(), which takes input in large blocks. With piped input the
        // first line is the PIN, and the lines after it are still there as commands. Waiting here
        // holds nothing up, as the event loop is not running yet.
        options.pin = PinPrompt::read();
        // An empty answer is refused like a missing one, so no login is tried with an empty PIN.
        if (!options.pin || options.pin->isEmpty()) {
            std::fprintf(stderr, "no PIN given\n");
            return 2;
        }
    }
    if (parser.isSet(device))
        options.deviceId = parser.value(device);
    ConsoleSession session(central, scheduler, options);
    QObject::connect(&session, &ConsoleSession::output, &app, print);

    // Every way out lets go of the relays first, so no valve stays open.
    bool finishing = false;
    const auto finish = [&session, &app, &finishing] {
        // End of input, the time limit and a signal can each call this. The exchange sets the flag
        // and returns its old value, so only the first call releases relays and schedules the end.
        if (std::exchange(finishing, true))
            return;
        const int released = session.releaseRelays();
        // The OFF writes need the event loop for a moment longer. With none written, the zero
        // timer still lets the calling handler return before the program quits.
        QTimer::singleShot(released > 0 ? kReleaseGraceMs : 0, &app, &QCoreApplication::quit);
    };
    UnixSignalBridge quitSignals;
    int endingSignal = 0;
    QObject::connect(&quitSignals, &UnixSignalBridge::received, &app, [&endingSignal](int signalNumber) {
        // The first signal decides the exit status: Ctrl-C followed by SIGTERM during the grace
        // time still gives 130.
        if (endingSignal == 0)
            endingSignal = signalNumber;
    });
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, finish);

    readLines(
        &app, [&session](const QString &line) { session.send(line); },
        [runSeconds, finish] {
            // With a time limit, the end of input does not end the run: piped commands can be
            // followed by N seconds of watching the controller.
            if (runSeconds == 0)
                finish();
        });
    if (runSeconds > 0)
        QTimer::singleShot(runSeconds * 1000, &app, finish);

    // Comes after the output, input and signal connections because it can print at once, and a
    // line emitted before them would be lost. The time limit is already set, so it includes the
    // scan and the login.
    session.start();
    const int status = app.exec();
    // Ended by a signal, as a shell expects: 128 + its number (130 for Ctrl-C).
    return endingSignal ? 128 + endingSignal : status;
}
