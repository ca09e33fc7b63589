/*
 * Turns received text lines into relay, calibration, hold and PIN changes and answers with text
 * lines while a session is open. receive() offers a line to handleLogin() first and, once logged
 * in, passes other lines to handleCommand(), which tries the relay, calibration and hold handlers
 * before STATUS and SET_PIN. Beside the commands, scheduled tasks step the air model from
 * m_relays, let an active hold choose new relays, store the air and, during a login, stream the
 * values. Hand commands and the hold share m_relays and change it through applyRelays().
 */
#include "ControllerSimulator.h"

#include <QRegularExpression>

#include <cmath>

namespace {
// The first two also set the resolution of the calibration that is kept, since setCalibration()
// rounds to them; the last two affect printing only.
constexpr int kZeroDecimals = 4;
constexpr int kSlopeDecimals = 3;
constexpr int kPsiDecimals = 1;
constexpr int kVoltDecimals = 3;

QString number(float value, int decimals)
{
    // QString::number always writes the C locale's "." whatever the process locale.
    return QString::number(double(value), 'f', decimals);
}

/// The value as it reads back from its own printed form.
float printed(float value, int decimals)
{
    // Rounding goes through the text itself: 37.5004 with three decimals prints as "37.500" and
    // reads back as 37.5.
    return number(value, decimals).toFloat();
}

// Qt also parses "inf" and "nan" as numbers. They would spread into slopes and hold targets, so
// they are refused like text that is no number.
std::optional<float> readNumber(QStringView text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Accepts exactly one character, so "3", "01" and an empty field give none.
std::optional<int> readSensor(QStringView text)
{
    if (text.size() != 1 || text[0] < u'0' || text[0] > u'2')
        return std::nullopt;
    return text[0].unicode() - u'0';
}
} // namespace

ControllerSimulator::ControllerSimulator(Scheduler &scheduler, ControllerNvStore &store,
                                         const SimulatorSettings &settings, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_store(store)
    , m_settings(settings)
    , m_air(settings)
    , m_hold(settings.holdDeadbandPsi, settings.holdTimeout.count())
    , m_pin(store.pin().value_or(settings.factoryPin))
    , m_calibrations(store.calibrations().value_or(defaultCalibrations()))
{
    // Restored before the tasks are set up, so tick() works on the stored air. With none stored,
    // m_air stays as the settings made it.
    if (const std::optional<ControllerNvStore::Air> air = store.air())
        m_air.restore(air->psi, air->secondsAgo);
    m_scheduler.repeat(this, kPhysicsStep, [this] { tick(); });
    // Only the air is stored periodically: SET_PIN stores the PIN at once, and the calibration is
    // stored on CAL_SAVE alone.
    m_scheduler.repeat(this, kAirStoreInterval, [this] { m_store.setAir(m_air.pressures()); });
}

ControllerSimulator::~ControllerSimulator()
{
    m_store.setAir(m_air.pressures());
}

float ControllerSimulator::measuredPressure(int sensor) const
{
    // The hold regulates on this value, so the working calibration decides where it settles. With
    // zeroV 0.5 and psiPerV 37.5, a signal of 2.5 V reads as (2.5 - 0.5) * 37.5 = 75 psi. A failed
    // converter is not considered here; tick() and streamValues() check for it first.
    const SensorCal &cal = m_calibrations.at(sensor);
    return (m_air.voltage(sensor) - cal.zeroV) * cal.psiPerV;
}

void ControllerSimulator::receive(const QString &command)
{
    if (!m_sessionOpen)
        return;
    const QString text = command.trimmed();
    // handleLogin() returns true for a wrong login too, so no login line reaches the command
    // handlers. Other lines before a login are dropped without an answer.
    if (handleLogin(text) || !m_loggedIn)
        return;
    handleCommand(text);
}

QStringList ControllerSimulator::commandsInWrite(const QByteArray &value)
{
    QStringList commands;
    // A final newline leaves an empty last piece: "R1:ON\r\nSTATUS\n" splits into "R1:ON\r",
    // "STATUS" and "", which gives two commands.
    for (QByteArray line : value.split('\n')) {
        // Done before the check for empty lines, so that a bare CR LF counts as empty.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            commands.append(QString::fromUtf8(line));
    }
    return commands;
}

void ControllerSimulator::setSessionOpen(bool open)
{
    if (open == m_sessionOpen)
        return;
    m_sessionOpen = open;
    if (open)
        return;
    // The session is already marked closed and the login ends first, so releasing the relays below
    // sends no line.
    logOut();
    // Nobody holds a button any more; the automatic hold keeps running.
    if (!m_hold.isActive())
        applyRelays({});
}

void ControllerSimulator::setConverterFailed(bool failed)
{
    // Only the flag changes here: an active hold is stopped by the next tick(), and the stream
    // shows the error at its next turn.
    m_converterFailed = failed;
}

void ControllerSimulator::send(const QString &line)
{
    if (m_sessionOpen)
        emit lineOut(line);
}

bool ControllerSimulator::handleLogin(const QString &command)
{
    static const QString kAuth = QStringLiteral("AUTH:");
    static const QString kMaster = QStringLiteral("AUTH_MASTER:");
    if (command.startsWith(kAuth)) {
        if (command.mid(kAuth.size()) == m_pin) {
            logIn();
            send(QStringLiteral("AUTH_OK"));
        } else {
            // A wrong login also ends a login that was in force, and with it the streams.
            logOut();
            send(QStringLiteral("AUTH_FAIL"));
        }
        return true;
    }
    if (command.startsWith(kMaster)) {
        if (command.mid(kMaster.size()) == m_settings.masterPassword) {
            logIn();
            send(QStringLiteral("MASTER_AUTH_OK"));
        } else {
            logOut();
            send(QStringLiteral("MASTER_AUTH_FAIL"));
        }
        return true;
    }
    return false;
}

void ControllerSimulator::handleCommand(const QString &command)
{
    static const QRegularExpression kPin(QStringLiteral("^SET_PIN:(.*)$"));
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{%1}$").arg(kPinLength));
    // A handler returns true for a line of its own kind even when it ignores bad arguments. What
    // nobody claims, and is neither STATUS nor SET_PIN, gets no answer.
    if (handleRelay(command) || handleCalibration(command) || handleHold(command))
        return;
    if (command == QLatin1String("STATUS")) {
        send(statusLine());
    } else if (const auto match = kPin.match(command); match.hasMatch()) {
        // A PIN the app could never type again would lock the owner out.
        const QString pin = match.captured(1);
        if (!kDigits.match(pin).hasMatch()) {
            send(QStringLiteral("PIN_INVALID"));
            return;
        }
        m_pin = pin;
        m_store.setPin(pin);
        send(QStringLiteral("PIN_SET"));
    }
}

bool ControllerSimulator::handleRelay(const QString &command)
{
    static const QRegularExpression kRelay(QStringLiteral("^R(1|2|3|4|13|24):(ON|OFF)$"));
    const auto match = kRelay.match(command);
    if (!match.hasMatch())
        return false;
    // Changing a copy lets applyRelays() compare old and new state and report a command for two
    // relays as one change.
    std::array<bool, 4> relays = m_relays;
    if (m_hold.isActive()) {
        // The driver takes over: the hold's valves close with this command.
        m_hold.stop();
        relays = {};
        send(QStringLiteral("H:0"));
    }
    const bool on = match.captured(2) == QLatin1String("ON");
    // Each digit is one relay: "13" sets indices 0 and 2. The pattern admits only 1 to 4, which
    // keeps the index inside the array.
    for (QChar digit : match.captured(1))
        relays[digit.unicode() - u'1'] = on;
    applyRelays(relays);
    return true;
}

bool ControllerSimulator::handleCalibration(const QString &command)
{
    // The third group is captured only after a second colon, which tells "CAL_ZERO:1" from
    // "CAL_SPAN:1:50". The sensor field may be any text here; readSensor() checks it.
    static const QRegularExpression kCommand(QStringLiteral("^CAL_(ZERO|SPAN|RESET):([^:]*)(?::(.*))?$"));
    if (command == QLatin1String("CAL_GET")) {
        for (int sensor = 0; sensor < AirSystem::kSensorCount; ++sensor)
            send(calibrationLine(sensor));
        return true;
    }
    if (command == QLatin1String("CAL_SAVE")) {
        m_store.setCalibrations(m_calibrations);
        send(QStringLiteral("CAL_SAVED"));
        return true;
    }
    const auto match = kCommand.match(command);
    if (!match.hasMatch())
        return false;
    const QString kind = match.captured(1);
    const std::optional<int> sensor = readSensor(match.capturedView(2));
    const bool hasArgument = match.hasCaptured(3);
    // SPAN must have an argument, ZERO and RESET must not. A line that breaks this is claimed but
    // not answered.
    if (!sensor || hasArgument != (kind == QLatin1String("SPAN")))
        return true;
    const SensorCal cal = m_calibrations.at(*sensor);
    const float volts = m_air.voltage(*sensor);
    // RESET needs no signal, so unlike ZERO and SPAN it works with a failed converter.
    if (kind == QLatin1String("RESET")) {
        setCalibration(*sensor, SensorCal::kDefaultZeroV, SensorCal::kDefaultPsiPerV);
    } else if (kind == QLatin1String("ZERO")) {
        if (!m_converterFailed)
            setCalibration(*sensor, volts, cal.psiPerV);
    } else {
        // The new slope makes the present voltage read as the reference: with zeroV 0.5 and 2.5 V
        // measured, 75 psi gives 75 / (2.5 - 0.5) = 37.5 psi per volt.
        const std::optional<float> reference = readNumber(match.capturedView(3));
        if (!reference)
            return true;
        // No signal above the zero point (or no converter) gives no slope:
        // the calibration stays and is reported unchanged.
        if (!m_converterFailed && *reference > 0 && volts - cal.zeroV >= kMinSpanVolts)
            setCalibration(*sensor, cal.zeroV, *reference / (volts - cal.zeroV));
    }
    send(calibrationLine(*sensor));
    return true;
}

bool ControllerSimulator::handleHold(const QString &command)
{
    static const QString kHold = QStringLiteral("HOLD:");
    if (command == QLatin1String("HOLD_GET")) {
        send(holdLine());
        return true;
    }
    if (command == QLatin1String("HOLD:OFF")) {
        // Forgets an earlier error as well, so HOLD_GET answers "H:0" from now on.
        m_holdError = false;
        stopHold(QStringLiteral("H:0"));
        return true;
    }
    if (!command.startsWith(kHold))
        return false;
    // Exactly two finite numbers are needed, front then rear, as in "HOLD:60,50"; anything else is
    // ignored without an answer.
    const QStringList targets = command.mid(kHold.size()).split(u',');
    const std::optional<float> front = targets.size() == 2 ? readNumber(targets[0]) : std::nullopt;
    const std::optional<float> rear = targets.size() == 2 ? readNumber(targets[1]) : std::nullopt;
    if (!front || !rear)
        return true;
    if (m_converterFailed) {
        m_holdError = true;
        stopHold(QStringLiteral("H:E"));
        return true;
    }
    m_holdError = false;
    m_hold.start(*front, *rear, m_scheduler.elapsedMs());
    // Replaces whatever was set by hand; from here tick() keeps the relays in step with the hold.
    applyRelays(m_hold.relays());
    send(holdLine());
    return true;
}

void ControllerSimulator::logIn()
{
    // A repeated login keeps the running streams instead of adding a second pair.
    if (m_loggedIn)
        return;
    m_loggedIn = true;
    m_streamTask = m_scheduler.repeat(this, kStreamInterval, [this] { streamValues(); });
    m_relayReportTask = m_scheduler.repeat(this, kRelayReportInterval, [this] { send(relayLine()); });
}

void ControllerSimulator::logOut()
{
    m_loggedIn = false;
    m_streamTask.cancel();
    m_relayReportTask.cancel();
}

void ControllerSimulator::tick()
{
    // The air moves with the relays as they stood before this step, so a change the hold makes
    // below takes effect in the next one.
    m_air.setValves(m_relays);
    m_air.step(std::chrono::duration<float>(kPhysicsStep).count());
    if (!m_hold.isActive())
        return;
    if (m_converterFailed) {
        // Regulating blind could empty or overfill the bags.
        m_holdError = true;
        stopHold(QStringLiteral("H:E"));
        return;
    }
    const bool ok = m_hold.update(measuredPressure(AirSystem::kFront), measuredPressure(AirSystem::kRear),
                                  m_scheduler.elapsedMs());
    if (!ok) {
        // Remembered because the line below is sent once, and is lost without a session; HOLD_GET
        // can still tell the error later.
        m_holdError = true;
        stopHold(QStringLiteral("H:E"));
        return;
    }
    applyRelays(m_hold.relays());
}

void ControllerSimulator::streamValues()
{
    if (m_converterFailed) {
        send(QStringLiteral("P:ERR"));
        return;
    }
    QStringList psi, volts;
    for (int sensor = 0; sensor < AirSystem::kSensorCount; ++sensor) {
        psi.append(number(measuredPressure(sensor), kPsiDecimals));
        volts.append(number(m_air.voltage(sensor), kVoltDecimals));
    }
    send(QStringLiteral("P:") + psi.join(u','));
    send(QStringLiteral("V:") + volts.join(u','));
}

void ControllerSimulator::applyRelays(const std::array<bool, 4> &relays)
{
    // tick() comes here at every step of a hold, so without this check the same relay line would
    // go out 20 times a second.
    if (relays == m_relays)
        return;
    m_relays = relays;
    if (m_loggedIn)
        send(relayLine());
}

void ControllerSimulator::stopHold(const QString &line)
{
    // Callers set m_holdError to match the line first, as holdLine() answers from it later. A
    // relay change is reported before the line itself.
    m_hold.stop();
    applyRelays({});
    send(line);
}

void ControllerSimulator::setCalibration(int sensor, float zeroV, float psiPerV)
{
    // Keep exactly what the "CAL:" line tells, so both sides agree.
    m_calibrations[sensor] = SensorCal{printed(zeroV, kZeroDecimals), printed(psiPerV, kSlopeDecimals)};
}

QString ControllerSimulator::relayLine() const
{
    // One digit per relay, R1 first: with R1 and R3 energised the line is "R:1010".
    QString line = QStringLiteral("R:");
    for (bool on : m_relays)
        line.append(on ? u'1' : u'0');
    return line;
}

QString ControllerSimulator::calibrationLine(int sensor) const
{
    const SensorCal &cal = m_calibrations.at(sensor);
    return QStringLiteral("CAL:%1:%2,%3")
        .arg(sensor)
        .arg(number(cal.zeroV, kZeroDecimals), number(cal.psiPerV, kSlopeDecimals));
}

QString ControllerSimulator::holdLine() const
{
    // With targets of 60 and 50 psi this gives "H:1,60.0,50.0". The error flag counts only while
    // no hold is active.
    if (m_hold.isActive())
        return QStringLiteral("H:1,%1,%2")
            .arg(number(m_hold.frontTarget(), kPsiDecimals), number(m_hold.rearTarget(), kPsiDecimals));
    return m_holdError ? QStringLiteral("H:E") : QStringLiteral("H:0");
}

QString ControllerSimulator::statusLine() const
{
    return QStringLiteral("STATUS:ADS=%1,HOLD=%2,COMP=%3")
        .arg(m_converterFailed ? QStringLiteral("ERR") : QStringLiteral("OK"),
             m_hold.isActive() ? QStringLiteral("ON") : QStringLiteral("OFF"),
             m_air.compressorRunning() ? QStringLiteral("ON") : QStringLiteral("OFF"));
}
