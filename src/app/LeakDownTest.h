#pragma once

#include "LinkState.h"
#include "model/LeakEstimator.h"
#include "model/PressureSample.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <array>
#include <chrono>
#include <vector>

class BleManager;
class LeakThreshold;
class PressureHistory;
Q_MOC_INCLUDE("link/BleManager.h")

/// The leak-down test on demand: after a confirmation it turns the hold off
/// (when one runs), records the chosen minutes with no relay on and reports
/// each sensor's loss rate with its interval and a verdict. A drive press, a
/// hold, a relay switched on or the connection's end stops it, with the reason.
class LeakDownTest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LeakDownTest is made by the view model")

    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(int minutes READ minutes NOTIFY phaseChanged)
    Q_PROPERTY(AbortReason abortReason READ abortReason NOTIFY phaseChanged)
    /// 0 to 1 through the recording.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    /// Whole seconds left of the recording.
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY progressChanged)
    /// Once finished, per sensor (front, tank, rear): a map of sensor,
    /// lossPsiPerHour, marginPsiPerHour, samples and verdict (LeakVerdict as int);
    /// judged anew when the threshold changes.
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)

public:
    enum class Phase { idle, confirming, stoppingHold, running, finished, aborted };
    Q_ENUM(Phase)
    enum class AbortReason { none, drivePressed, holdStarted, relaySwitched, disconnected, holdDidNotStop, cancelled };
    Q_ENUM(AbortReason)

    static constexpr std::array kChoices{5, 15, 60};
    /// The hold must be reported off this soon after "HOLD:OFF".
    static constexpr std::chrono::milliseconds kHoldStopTimeout{10000};

    /// All must outlive the test. The link's state comes through
    /// linkDelivered(), as the screens and the pressure log see it.
    LeakDownTest(BleManager &link, PressureHistory &history, const LeakThreshold &threshold, Scheduler &scheduler,
                 QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    int minutes() const { return m_minutes; }
    AbortReason abortReason() const { return m_abortReason; }
    double progress() const;
    int secondsLeft() const;
    QVariantList results() const;
    std::array<LeakRate, PressureSample::kSensorCount> rates() const { return m_rates; }

    /// Asks to confirm a test of \a minutes (one of kChoices), while logged
    /// in and no test runs; nothing otherwise.
    Q_INVOKABLE void request(int minutes);
    /// The confirmation: the test starts.
    Q_INVOKABLE void confirm();
    /// Before the start: back to idle. Under way: stopped, as "cancelled".
    Q_INVOKABLE void cancel();
    /// A finished or stopped test's report is put away.
    Q_INVOKABLE void dismiss();

    /// The link's state, one turn late, as the view model delivers it.
    void linkDelivered(const LinkState &state);

signals:
    void phaseChanged();
    void progressChanged();
    void resultsChanged();

private:
    void setPhase(Phase phase);
    void abort(AbortReason reason);
    void startRecording();
    void finish();
    void judge();
    void onSample(const PressureSample &sample);
    void onConnectionStateChanged();
    void onHoldStateChanged();
    void onRelayStatesChanged();
    bool relaysOn() const;
    bool isUnderWay() const { return m_phase == Phase::stoppingHold || m_phase == Phase::running; }

    BleManager &m_link;
    LinkState m_state;
    PressureHistory &m_history;
    const LeakThreshold &m_threshold;
    Scheduler &m_scheduler;
    Phase m_phase = Phase::idle;
    AbortReason m_abortReason = AbortReason::none;
    int m_minutes = kChoices[0];
    qint64 m_startMs = 0;
    qint64 m_startUnix = 0;
    bool m_relaysQuiet = false;
    TaskHandle m_timer;
    TaskHandle m_ticker;
    std::vector<PressureSample> m_samples;
    std::array<LeakRate, PressureSample::kSensorCount> m_rates{};
};
