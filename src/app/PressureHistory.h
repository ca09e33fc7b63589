#pragma once

#include "model/LeakEstimator.h"
#include "model/PressureDownsampler.h"
#include "model/PressureLog.h"
#include "model/PressureSample.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LeakThreshold;

/// The active controller's pressure log: records its readings one sample a
/// second, writes each second as it ends, reads them back for the chart and
/// the export, and runs the overnight check when the controller logs in
/// (the loss since the log ended, if it ended with nothing switched on).
///
/// The log is opened on first use, never while the window is being built.
class PressureHistory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PressureHistory is made by the view model")

    /// The controller whose log this is; empty without one.
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceChanged)
    /// "Lehetséges szivárgás: …" after a login that found a loss over the
    /// threshold; empty otherwise.
    Q_PROPERTY(QString overnightWarning READ overnightWarning NOTIFY overnightChanged)
    /// The log cannot be written now (a full disk, a read-only folder or
    /// file): the samples wait in memory and are tried again every
    /// kFlushInterval.
    Q_PROPERTY(bool writeFailing READ writeFailing NOTIFY writeFailingChanged)
    /// Unix time now, seconds, as the log counts it.
    Q_PROPERTY(qint64 nowUnixSeconds READ nowUnixSeconds)

public:
    /// Each finished second is written at once (a kill loses the second under
    /// way); this often, a write the disk refused is tried again.
    static constexpr std::chrono::milliseconds kFlushInterval{2000};
    static inline const QString kFolderName = QStringLiteral("pressure-log");

    /// Logs go under \a logRoot; \a unixSeconds is the wall clock, read at
    /// start and at each login, and \a scheduler's clock moves it between.
    /// The overnight check is judged anew when \a threshold changes; it
    /// must outlive the history.
    PressureHistory(Scheduler &scheduler, QString logRoot, std::function<qint64()> unixSeconds,
                    const LeakThreshold &threshold, QObject *parent = nullptr);
    ~PressureHistory() override;

    QString deviceId() const { return m_deviceId; }
    bool writeFailing() const { return m_writeFailing; }
    qint64 nowMs() const { return m_anchorMs + m_scheduler.elapsedMs(); }
    qint64 nowUnixSeconds() const { return nowMs() / 1000; }

    /// The log of \a deviceId takes the readings from now on; empty: none.
    void setController(const QString &deviceId);
    /// One reading of the active controller, now.
    void record(const std::array<float, PressureSample::kSensorCount> &psi, quint8 relayMask, bool holdActive);
    /// The controller logged in: the clock is read anew and the overnight
    /// check compares the first readings with the end of the log.
    void sessionStarted();
    /// The connection ended: the second under way goes to the log.
    void sessionEnded();
    /// Deletes the log of \a deviceId, also the active one.
    void removeLog(const QString &deviceId);
    /// Writes what waits; also done every kFlushInterval.
    void flush();

    /// The active controller's samples from \a fromUnix to \a toUnix, oldest first.
    std::vector<PressureSample> samples(qint64 fromUnix, qint64 toUnix) const;
    /// The same, to be read on another thread (PressureLog::readEach()).
    PressureLog::Snapshot snapshot(qint64 fromUnix, qint64 toUnix) const;

    /// The overnight check's rate per sensor, where it judged one.
    std::array<std::optional<LeakRate>, PressureSample::kSensorCount> overnightRates() const { return m_overnight; }
    QString overnightWarning() const;
    Q_INVOKABLE void dismissOvernightWarning();

signals:
    void deviceChanged();
    void overnightChanged();
    void writeFailingChanged();
    /// A finished second of the active controller, as it goes to the log.
    void sampleRecorded(const PressureSample &sample);

private:
    PressureLog &log() const;
    void take(const PressureSample &sample);
    void anchorClock();
    void finishOvernightCheck();
    void judgeOvernight();
    void setWriteFailing(bool failing);

    Scheduler &m_scheduler;
    QString m_logRoot;
    std::function<qint64()> m_unixSeconds;
    const LeakThreshold &m_threshold;
    qint64 m_anchorMs = 0;
    QString m_deviceId;
    mutable std::unique_ptr<PressureLog> m_log;
    PressureDownsampler m_downsampler;

    // The overnight check of the session under way.
    bool m_checking = false;
    std::vector<PressureSample> m_before;
    std::vector<PressureSample> m_after;
    std::array<std::optional<LeakRate>, PressureSample::kSensorCount> m_overnight;
    bool m_warningDismissed = false;
    bool m_writeFailing = false;
};
