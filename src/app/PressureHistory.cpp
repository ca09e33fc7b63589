/*
 * Readings enter through record(), are gathered into samples by the downsampler and reach take(),
 * which appends each sample to the log, writes it and feeds the overnight check. sessionStarted()
 * fixes the end of the log in m_before, take() collects the quiet samples that follow in m_after,
 * and judgeOvernight() compares the two for each sensor. The log object is opened by log() for the
 * m_deviceId of that moment, so the old log has to be finished before the id changes.
 */
#include "PressureHistory.h"

#include "LeakText.h"
#include "LeakThreshold.h"
#include "model/PressureLog.h"
#include "model/StoreLog.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>

namespace {
// A new reading of the wall clock replaces the running one only when they
// part by more than this, so a login does not step the log back a second.
constexpr qint64 kClockSlackMs = 2000;
} // namespace

PressureHistory::PressureHistory(Scheduler &scheduler, QString logRoot, std::function<qint64()> unixSeconds,
                                 const LeakThreshold &threshold, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_logRoot(std::move(logRoot))
    , m_unixSeconds(unixSeconds ? std::move(unixSeconds) : [] { return QDateTime::currentSecsSinceEpoch(); })
    , m_threshold(threshold)
{
    // The anchor is the wall time at the scheduler's zero. At 1000 s with 400 ms elapsed it is
    // 999600; 500 ms later nowMs() gives 999600 + 900 = 1000500.
    m_anchorMs = m_unixSeconds() * 1000 - m_scheduler.elapsedMs();
    m_scheduler.repeat(this, kFlushInterval, [this] { flush(); });
    connect(&m_threshold, &LeakThreshold::changed, this, [this] {
        // Without a judged sensor there is nothing to judge anew, and a check still collecting
        // reads the new threshold when it finishes.
        const bool judged = std::any_of(m_overnight.begin(), m_overnight.end(), [](const auto &r) { return r; });
        if (judged && !m_checking)
            judgeOvernight();
    });
}

PressureHistory::~PressureHistory()
{
    // Sends the second under way to the log and writes it before the members go.
    setController(QString());
}

PressureLog &PressureHistory::log() const
{
    if (!m_log)
        m_log = std::make_unique<PressureLog>(PressureLog::folderFor(m_logRoot, m_deviceId), m_unixSeconds);
    return *m_log;
}

void PressureHistory::setController(const QString &deviceId)
{
    if (deviceId == m_deviceId)
        return;
    // Runs before the id changes, so the old controller's last second goes to its own log. The
    // downsampler is emptied even without a controller.
    if (const auto last = m_downsampler.flush(); last && !m_deviceId.isEmpty())
        take(*last);
    // take() skips its write while the disk refuses, so this is the last try for samples still
    // waiting in the old log.
    flush();
    m_log.reset();
    m_deviceId = deviceId;
    // With m_log already reset, this clears the flag without reporting that the log is written
    // again.
    setWriteFailing(false);
    m_checking = false;
    // Asked before the rates are cleared, since the text is made from them.
    const bool hadWarning = !overnightWarning().isEmpty();
    m_overnight = {};
    if (hadWarning)
        emit overnightChanged();
    emit deviceChanged();
}

void PressureHistory::record(const std::array<float, PressureSample::kSensorCount> &psi, quint8 relayMask,
                             bool holdActive)
{
    if (m_deviceId.isEmpty())
        return;
    if (const auto finished = m_downsampler.add(nowMs(), psi, relayMask, holdActive))
        take(*finished);
}

void PressureHistory::take(const PressureSample &sample)
{
    log().append(sample);
    // One write a second costs some 5 µs (bench_pressure_log), and a kill
    // then loses only the second under way. While the disk refuses, the
    // timer alone tries again.
    if (!m_writeFailing)
        flush();
    if (m_checking) {
        // A sample with activity ends the collection early and is left out; the check is then
        // judged on the quiet samples gathered so far.
        if (sample.isQuiet())
            m_after.push_back(sample);
        if (!sample.isQuiet() || int(m_after.size()) >= LeakEstimator::kOvernightSamples)
            finishOvernightCheck();
    }
    emit sampleRecorded(sample);
}

void PressureHistory::flush()
{
    // Does not open a log: without one the timer has nothing to write, and the flag stays as it
    // is.
    if (m_log)
        setWriteFailing(!m_log->flush());
}

void PressureHistory::setWriteFailing(bool failing)
{
    // Only a change passes, so a disk that keeps refusing is logged once and not at each try.
    if (failing == m_writeFailing)
        return;
    m_writeFailing = failing;
    if (failing)
        qCWarning(lcStore, "could not write the pressure log in %s; the samples wait and are tried again",
                  qPrintable(m_log ? m_log->folder() : m_logRoot));
    else if (m_log)
        qCInfo(lcStore, "the pressure log is written again");
    emit writeFailingChanged();
}

void PressureHistory::anchorClock()
{
    const qint64 anchor = m_unixSeconds() * 1000 - m_scheduler.elapsedMs();
    // With the anchor at 999600, a new one of 1001000 differs by 1400 and is ignored; 1003000
    // differs by 3400 and is taken.
    if (std::abs(anchor - m_anchorMs) > kClockSlackMs)
        m_anchorMs = anchor;
}

void PressureHistory::sessionStarted()
{
    if (m_deviceId.isEmpty())
        return;
    // Readings of a session before that did not end cleanly stay with it.
    if (const auto last = m_downsampler.flush())
        take(*last);
    anchorClock();
    // Enough to see activity in the seconds before the ones compared.
    m_before = log().newest(LeakEstimator::kOvernightSamples + int(LeakEstimator::kSettleSeconds));
    m_after.clear();
    // An empty log gives nothing to compare with, so no check starts.
    m_checking = !m_before.empty();
    m_warningDismissed = false;
}

void PressureHistory::sessionEnded()
{
    if (const auto last = m_downsampler.flush(); last && !m_deviceId.isEmpty())
        take(*last);
    // Cleared after the last sample, which may still complete the check; a check that is short of
    // samples is dropped unjudged.
    m_checking = false;
    flush();
}

void PressureHistory::finishOvernightCheck()
{
    m_checking = false;
    judgeOvernight();
}

void PressureHistory::judgeOvernight()
{
    // m_before and m_after stay after the verdict, so a changed threshold can judge the same
    // samples again.
    for (int sensor = 0; sensor < PressureSample::kSensorCount; ++sensor)
        m_overnight[sensor] = LeakEstimator::overnight(m_before, m_after, sensor, m_threshold.psiPerHour());
    emit overnightChanged();
}

void PressureHistory::removeLog(const QString &deviceId)
{
    if (deviceId == m_deviceId) {
        // The result is thrown away on purpose: logged later, this second would bring back part of
        // the deleted log.
        m_downsampler.flush();
        log().removeAll();
        m_checking = false;
        m_overnight = {};
        emit overnightChanged();
        return;
    }
    // A log object made for this one call; the active controller's log and check are not touched.
    PressureLog(PressureLog::folderFor(m_logRoot, deviceId), m_unixSeconds).removeAll();
}

std::vector<PressureSample> PressureHistory::samples(qint64 fromUnix, qint64 toUnix) const
{
    if (m_deviceId.isEmpty())
        return {};
    return log().read(fromUnix, toUnix);
}

PressureLog::Snapshot PressureHistory::snapshot(qint64 fromUnix, qint64 toUnix) const
{
    // Keeps the range asked for but holds no samples, and opens no log for an empty id.
    if (m_deviceId.isEmpty())
        return PressureLog::Snapshot{{}, {}, fromUnix, toUnix};
    return log().snapshot(fromUnix, toUnix);
}

QString PressureHistory::overnightWarning() const
{
    // Dismissing hides the text alone: overnightRates() still gives the rates, and the next
    // sessionStarted() lifts the dismissal.
    return m_warningDismissed ? QString() : LeakText::overnightWarning(m_overnight);
}

void PressureHistory::dismissOvernightWarning()
{
    m_warningDismissed = true;
    emit overnightChanged();
}
