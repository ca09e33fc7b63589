/*
 * Runs the leak-down test as a chain of phases: request() and confirm() lead to recording,
 * directly or by way of stopping a hold, and the recording ends in finish() or abort(). Two inputs
 * can stop it: signals taken straight from the link and the pressure history, and the link state
 * handed to linkDelivered(). While recording, onSample() gathers samples, which judge() turns into
 * one rate per sensor. setPhase() makes the phase changes and tells QML, so other fields must be
 * set before it is called.
 */
#include "LeakDownTest.h"

#include "LeakThreshold.h"
#include "PressureHistory.h"
#include "link/BleManager.h"

#include <QVariantMap>

#include <algorithm>

namespace {
constexpr std::chrono::milliseconds kProgressInterval{1000};
}

LeakDownTest::LeakDownTest(BleManager &link, PressureHistory &history, const LeakThreshold &threshold,
                           Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_link(link), m_history(history), m_threshold(threshold), m_scheduler(scheduler)
{
    // Which control was pressed does not matter, and switching off is ignored.
    connect(&m_link, &BleManager::relaysSwitched, this, [this](DriveControl, bool on) {
        if (on && isUnderWay())
            abort(AbortReason::drivePressed);
    });
    connect(&m_link, &BleManager::holdRequested, this, [this] {
        if (isUnderWay())
            abort(AbortReason::holdStarted);
    });
    connect(&m_history, &PressureHistory::sampleRecorded, this, &LeakDownTest::onSample);
    // The report on the screen follows the threshold; the samples are kept for that.
    connect(&m_threshold, &LeakThreshold::changed, this, [this] {
        // A test still recording needs nothing here, since finish() reads the threshold then in
        // force.
        if (m_phase == Phase::finished) {
            judge();
            emit resultsChanged();
        }
    });
    // Another controller's log is no place for this one's test.
    connect(&m_history, &PressureHistory::deviceChanged, this, [this] {
        if (isUnderWay())
            abort(AbortReason::disconnected);
    });
}

double LeakDownTest::progress() const
{
    if (m_phase == Phase::finished)
        return 1;
    if (m_phase != Phase::running)
        return 0;
    // With 5 minutes chosen and 75000 ms gone this gives 75000 / 300000 = 0.25. The clamp covers a
    // finish timer that fires late.
    const double total = m_minutes * 60000.0;
    return std::clamp(double(m_scheduler.elapsedMs() - m_startMs) / total, 0.0, 1.0);
}

int LeakDownTest::secondsLeft() const
{
    if (m_phase != Phase::running)
        return m_phase == Phase::finished ? 0 : m_minutes * 60;
    // Rounded up, so the last millisecond still shows 1 second: (1 + 999) / 1000 = 1. An overrun
    // shows 0.
    const qint64 left = m_minutes * 60000LL - (m_scheduler.elapsedMs() - m_startMs);
    return int(std::max<qint64>(0, (left + 999) / 1000));
}

QVariantList LeakDownTest::results() const
{
    QVariantList list;
    // m_rates keeps the previous test's values through a new or aborted one; this check keeps them
    // out of the report.
    if (m_phase != Phase::finished)
        return list;
    for (int sensor = 0; sensor < PressureSample::kSensorCount; ++sensor) {
        const LeakRate &r = m_rates[size_t(sensor)];
        list.append(QVariantMap{{QStringLiteral("sensor"), sensor},
                                {QStringLiteral("lossPsiPerHour"), r.lossPsiPerHour},
                                {QStringLiteral("marginPsiPerHour"), r.marginPsiPerHour},
                                {QStringLiteral("samples"), r.samples},
                                {QStringLiteral("verdict"), int(r.verdict)}});
    }
    return list;
}

void LeakDownTest::request(int minutes)
{
    // Allowed while confirming, finished or aborted too; the new choice then replaces the old one
    // or its report.
    if (isUnderWay() || m_state.connectionState != BleConnectionState::authenticated)
        return;
    if (std::find(kChoices.begin(), kChoices.end(), minutes) == kChoices.end())
        return;
    m_minutes = minutes;
    m_abortReason = AbortReason::none;
    setPhase(Phase::confirming);
}

void LeakDownTest::confirm()
{
    if (m_phase != Phase::confirming)
        return;
    // The connection may have gone while the question was open, as onConnectionStateChanged() acts
    // only on a test under way.
    if (m_state.connectionState != BleConnectionState::authenticated) {
        abort(AbortReason::disconnected);
        return;
    }
    if (!m_state.holdState.active) {
        startRecording();
        return;
    }
    // From here onHoldStateChanged() starts the recording once the hold is delivered as inactive;
    // the timer only handles that not happening in time.
    setPhase(Phase::stoppingHold);
    m_link.holdOff();
    m_timer = m_scheduler.schedule(this, kHoldStopTimeout, [this] {
        if (m_phase == Phase::stoppingHold)
            abort(AbortReason::holdDidNotStop);
    });
}

void LeakDownTest::cancel()
{
    // Nothing has been sent or recorded yet, so there is no reason to report.
    if (m_phase == Phase::confirming)
        setPhase(Phase::idle);
    else if (isUnderWay())
        abort(AbortReason::cancelled);
}

void LeakDownTest::dismiss()
{
    if (m_phase == Phase::finished || m_phase == Phase::aborted) {
        m_abortReason = AbortReason::none;
        setPhase(Phase::idle);
    }
}

void LeakDownTest::startRecording()
{
    // The handle still holds the hold timeout when coming from stoppingHold; it is reused below
    // for the length of the test.
    m_timer.cancel();
    m_samples.clear();
    // Progress runs on the scheduler's clock, samples are admitted by their unix second. If the
    // history's clock reads 1000 now, the first sample accepted is stamped 1001.
    m_startMs = m_scheduler.elapsedMs();
    // The second under way began before the test.
    m_startUnix = m_history.nowUnixSeconds() + 1;
    m_relaysQuiet = !relaysOn();
    // The start time must be set by now, because the signals sent here make readers call
    // progress() and secondsLeft().
    setPhase(Phase::running);
    m_timer = m_scheduler.schedule(this, std::chrono::minutes(m_minutes), [this] { finish(); });
    m_ticker = m_scheduler.repeat(this, kProgressInterval, [this] { emit progressChanged(); });
}

void LeakDownTest::finish()
{
    if (m_phase != Phase::running)
        return;
    m_ticker.cancel();
    // Judged before the phase changes, so whoever reads results() on the signal gets the new
    // rates.
    judge();
    setPhase(Phase::finished);
}

// Leaves the samples untouched, so the same recording can be judged again with another threshold.
void LeakDownTest::judge()
{
    for (int sensor = 0; sensor < PressureSample::kSensorCount; ++sensor)
        m_rates[size_t(sensor)] = LeakEstimator::fit(m_samples, sensor, m_threshold.psiPerHour());
}

// The reason is set before the phase, whose signal announces both. Later causes find the test no
// longer under way, so the first reason stands.
void LeakDownTest::abort(AbortReason reason)
{
    m_timer.cancel();
    m_ticker.cancel();
    m_samples.clear();
    m_abortReason = reason;
    setPhase(Phase::aborted);
}

void LeakDownTest::setPhase(Phase phase)
{
    // Progress, seconds left and results all depend on the phase, hence all three signals.
    m_phase = phase;
    emit phaseChanged();
    emit progressChanged();
    emit resultsChanged();
}

void LeakDownTest::onSample(const PressureSample &sample)
{
    if (m_phase == Phase::running && sample.unixSeconds >= m_startUnix)
        m_samples.push_back(sample);
}

void LeakDownTest::linkDelivered(const LinkState &state)
{
    // Stored first, since the handlers read m_state. The connection goes first, so its loss is the
    // reason given even if a relay changed in the same delivery. The hold precedes the relays, so
    // a recording started here already has m_relaysQuiet set when they are checked.
    m_state = state;
    onConnectionStateChanged();
    onHoldStateChanged();
    onRelayStatesChanged();
}

void LeakDownTest::onConnectionStateChanged()
{
    const BleConnectionState state = m_state.connectionState;
    // A manual scan keeps the connection.
    if (isUnderWay() && state != BleConnectionState::authenticated && state != BleConnectionState::scanning)
        abort(AbortReason::disconnected);
}

void LeakDownTest::onHoldStateChanged()
{
    if (m_phase == Phase::stoppingHold && !m_state.holdState.active)
        startRecording();
    else if (m_phase == Phase::running && m_state.holdState.active)
        abort(AbortReason::holdStarted);
}

void LeakDownTest::onRelayStatesChanged()
{
    // Reports of on, off, on after the start: the first is let pass, the second sets
    // m_relaysQuiet, the third aborts.
    if (m_phase != Phase::running)
        return;
    // A relay the stopped hold left on is reported off a moment later; one
    // switched on after that is someone driving.
    if (!relaysOn())
        m_relaysQuiet = true;
    else if (m_relaysQuiet)
        abort(AbortReason::relaySwitched);
}

bool LeakDownTest::relaysOn() const
{
    // An empty list counts as no relay on.
    const QList<bool> relays = m_state.relayStates;
    return std::any_of(relays.begin(), relays.end(), [](bool on) { return on; });
}
