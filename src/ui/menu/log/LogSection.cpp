/*
 * Turns the logged pressures of a chosen period into chart points, scales and line breaks, exports
 * that period as CSV, and passes on the leak-down test's state and commands. reload() takes a
 * snapshot and either reads it at once or hands it to the reader, whose result comes back through
 * delivered(); live samples come in through onSample(). These paths lead to rebuild(), which
 * derives the scales, the time axis and the line stretches from m_series and the window m_from to
 * m_to, then emits chartChanged. Samples that arrive during a read wait in m_arrived.
 */
#include "LogSection.h"

#include "LogText.h"
#include "app/LeakDownTest.h"
#include "app/LeakText.h"
#include "app/PressureHistory.h"
#include "link/BleManager.h"
#include "model/PressureCsv.h"
#include "platform/SaveFileChooser.h"

#include <QDateTime>
#include <QDir>

#include <QtCharts/QXYSeries>

#include <algorithm>
#include <cmath>

namespace {
// The scale moves in steps of this, with a margin, so a reading's noise
// does not make the chart jump.
constexpr double kScaleStepPsi = 10;
// Top of the scale while there is no point to take one from.
constexpr double kDefaultMaxPsi = 150;
} // namespace

LogSection::LogSection(QObject *parent) : QObject(parent)
{
    connect(&m_reader, &PressureChartReader::finished, this, &LogSection::delivered);
    // The signal tells only whether the file was written, so the path for the message comes from
    // m_exportPath, kept by writeCsv().
    connect(&m_csvWriter, &PressureCsvWriter::finished, this, [this](bool written) {
        m_exporting = false;
        m_exportStatus = written ? LogText::exported(QDir::toNativeSeparators(m_exportPath)) : LogText::exportFailed();
        emit exportChanged();
    });
}

void LogSection::setViewModel(MainViewModel *viewModel)
{
    // Drops just the connections made for the previous view model; the reader, writer and chooser
    // connections stay.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_viewModel = viewModel;
    if (m_viewModel) {
        PressureHistory *h = history();
        m_connections.append(connect(h, &PressureHistory::sampleRecorded, this, &LogSection::onSample));
        m_connections.append(connect(h, &PressureHistory::deviceChanged, this, &LogSection::reload));
        m_connections.append(connect(h, &PressureHistory::writeFailingChanged, this, &LogSection::writeNoticeChanged));
        m_connections.append(connect(test(), &LeakDownTest::phaseChanged, this, &LogSection::testChanged));
        m_connections.append(connect(test(), &LeakDownTest::progressChanged, this, &LogSection::testChanged));
        m_connections.append(connect(test(), &LeakDownTest::resultsChanged, this, &LogSection::testChanged));
        m_connections.append(
            connect(m_viewModel.data(), &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
                // Of the link's changes only the connection state matters here: canStartTest,
                // testStatusText, live and emptyText depend on the login.
                if (!(parts & LinkState::Part::connectionState))
                    return;
                emit testChanged();
                emit chartChanged();
            }));
    }
    // The chart, export, test and notice values all hang on the view model, so each group is
    // announced anew; reload() covers the chart and the export.
    emit viewModelChanged();
    emit writeNoticeChanged();
    reload();
    emit testChanged();
}

// Null without a view model, as with test(), so callers check before use.
PressureHistory *LogSection::history() const
{
    return m_viewModel ? m_viewModel->pressureHistory() : nullptr;
}

LeakDownTest *LogSection::test() const
{
    return m_viewModel ? m_viewModel->leakDownTest() : nullptr;
}

void LogSection::setPeriod(int period)
{
    // Keeps m_period a valid index into kPeriodSeconds and kTimeTickSeconds, which are read
    // elsewhere without a check.
    if (period < 0 || period >= int(kPeriodSeconds.size()))
        return;
    m_period = period;
    reload();
}

QStringList LogSection::periodTitles() const
{
    return LogText::periodTitles();
}

QStringList LogSection::testLengthTitles() const
{
    return LogText::testLengthTitles();
}

void LogSection::reload()
{
    // A read under way is for a period or a controller no longer shown.
    m_reader.cancel();
    m_arrived.clear();
    const qint64 period = kPeriodSeconds[size_t(m_period)];
    // Seconds per point: 1 for ten minutes, 6 for an hour, 144 for a day, 1008 for a week.
    m_series = PressureChartSeries(std::max<qint64>(1, period / kChartBuckets));
    PressureHistory *h = history();
    if (h) {
        m_to = h->nowUnixSeconds();
        m_from = m_to - period;
    }
    m_series.setWindow(m_from, m_to);
    PressureLog::Snapshot snapshot = h ? h->snapshot(m_from, m_to) : PressureLog::Snapshot{};
    if (snapshot.files.empty()) {
        // Nothing on disk: what waits in memory is read here.
        PressureLog::readEach(snapshot, [this](const PressureSample &s) { m_series.add(s); });
        m_loading = false;
        rebuild();
        return;
    }
    // A week is some 600 000 records: read and cut down to the chart's
    // points off this thread.
    m_reader.start(std::move(snapshot), m_series);
    // The points are cleared along with this, so hasSamples turns false: the page shows the
    // loading text and the export is off until delivered() runs.
    m_loading = true;
    m_buckets.clear();
    m_segmentStarts.clear();
    emit chartChanged();
    emit exportChanged();
}

void LogSection::delivered(const PressureChartSeries &series)
{
    m_loading = false;
    m_series = series;
    // The window may have moved on in onSample() while the read ran, so the delivered series gets
    // the present one.
    m_series.setWindow(m_from, m_to);
    // The read may have found the newest of them on disk already.
    const qint64 read = m_series.newestUnixSeconds();
    for (const PressureSample &s : m_arrived) {
        if (s.unixSeconds > read)
            m_series.add(s);
    }
    m_arrived.clear();
    rebuild();
}

void LogSection::onSample(const PressureSample &sample)
{
    // The right edge never moves back: a sample with an older time leaves the window where it is.
    m_to = std::max(m_to, sample.unixSeconds);
    m_from = m_to - kPeriodSeconds[size_t(m_period)];
    if (m_loading) {
        // m_series is replaced when the read is delivered, so a sample added to it now would be
        // lost.
        m_arrived.push_back(sample);
        return;
    }
    m_series.setWindow(m_from, m_to);
    m_series.add(sample);
    // A point stands for this many seconds: a longer period is drawn anew
    // once a point's worth has come, not every second.
    const qint64 pointSeconds = std::max<qint64>(1, kPeriodSeconds[size_t(m_period)] / kChartBuckets);
    // On a day's chart, built at second 1000, the next redraw comes with the first sample from
    // second 1144 on. The samples between are already in m_series.
    if (sample.unixSeconds - m_builtAt < pointSeconds)
        return;
    rebuild();
}

void LogSection::rebuild()
{
    m_builtAt = m_to;
    m_buckets = m_series.buckets();
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto &b : m_buckets) {
        for (int i = 0; i < PressureSample::kSensorCount; ++i) {
            low = std::min(low, double(b.min[i]));
            high = std::max(high, double(b.max[i]));
        }
    }
    // Without points low and high are still infinite and give no scale.
    if (m_buckets.empty()) {
        m_minPsi = 0;
        m_maxPsi = kDefaultMaxPsi;
    } else {
        // Readings from 33 to 141 give 20 to 160 here: rounded outwards to tens, then one step
        // more on each side. The lower end stops at 0.
        m_minPsi = std::max(0.0, std::floor(low / kScaleStepPsi) * kScaleStepPsi - kScaleStepPsi);
        m_maxPsi = std::ceil(high / kScaleStepPsi) * kScaleStepPsi + kScaleStepPsi;
    }
    // Whole steps on the tick interval, so the ticks come out round.
    // About four to seven ticks over the scale, on round numbers.
    const double range = m_maxPsi - m_minPsi;
    // A range of 140 takes the step of 50, and the two lines below then widen 20 to 160 into 0 to
    // 200.
    m_psiStep = range <= 60 ? 10 : range <= 120 ? 20 : 50;
    m_minPsi = std::floor(m_minPsi / m_psiStep) * m_psiStep;
    m_maxPsi = std::ceil(m_maxPsi / m_psiStep) * m_psiStep;

    m_segmentStarts.clear();
    for (size_t i = 0; i < m_buckets.size(); ++i) {
        // The test for 0 comes first because isGap() looks at the bucket before.
        if (i == 0 || isGap(i))
            m_segmentStarts.push_back(i);
    }

    // Round times in local time: the step is counted from local midnight.
    const qint64 step = kTimeTickSeconds[size_t(m_period)];
    const qint64 offset = QDateTime::fromSecsSinceEpoch(m_to).offsetFromUtc();
    const auto floorTo = [step, offset](qint64 t) {
        const qint64 local = t + offset;
        // With a step of 14400 and an offset of 7200, t = 50000 is 57200 local; the remainder
        // 14000 goes, leaving 43200 (noon), which is 36000 in UTC. Adding step before the second
        // remainder keeps it from being negative.
        return local - (local % step + step) % step - offset;
    };
    m_axisFrom = floorTo(m_from);
    m_axisTo = floorTo(m_to);
    // An end already on a tick stays; otherwise the axis runs on to the next one, so the newest
    // point lies within it.
    if (m_axisTo < m_to)
        m_axisTo += step;
    emit chartChanged();
    emit exportChanged();
}

// Needs a bucket index of at least 1. Ten minutes have points 1 s wide, so the 10 s minimum
// decides; a day's are 144 s wide, so a break needs more than 288 s.
bool LogSection::isGap(size_t bucket) const
{
    const double width = double(m_to - m_from) / kChartBuckets;
    const double apart = m_buckets[bucket].unixSeconds - m_buckets[bucket - 1].unixSeconds;
    return apart > std::max(2 * width, double(kMinGapSeconds));
}

int LogSection::timeTickCount() const
{
    // Both ends lie on ticks, hence the one extra: 12:00 to 12:12 in steps of 120 s is 720 / 120 +
    // 1 = 7.
    return int((m_axisTo - m_axisFrom) / kTimeTickSeconds[size_t(m_period)]) + 1;
}

QString LogSection::sparseText() const
{
    const qint64 period = kPeriodSeconds[size_t(m_period)];
    // Short periods are never called sparse, and a chart with no points has emptyText() instead.
    if (period < 86400 || !hasSamples())
        return QString();
    // One sample a second is logged.
    const qint64 logged = m_series.sampleCount();
    // For a day the limit is 21600 samples, six hours' worth.
    if (double(logged) >= kSparseShare * double(period))
        return QString();
    return LogText::sparseChart(qint64(logged));
}

QString LogSection::timeFormat() const
{
    // A week's ticks are two days apart, so they show the date rather than the time.
    return m_period >= 3 ? QStringLiteral("MM.dd.") : QStringLiteral("hh:mm");
}

bool LogSection::live() const
{
    return m_viewModel && m_viewModel->link().authenticated();
}

QString LogSection::emptyText() const
{
    if (m_loading)
        return LogText::loadingChart();
    return hasSamples() ? QString() : LogText::emptyChart(live());
}

namespace {
void put(QObject *target, const QList<QPointF> &points)
{
    // A null target or one that is not an XY series is skipped, which is what lets callers leave
    // series out.
    if (auto *series = qobject_cast<QXYSeries *>(target))
        series->replace(points);
}
} // namespace

void LogSection::fill(QObject *front, QObject *tank, QObject *rear, QObject *relayShade, QObject *holdShade) const
{
    fillLines(0, front, tank, rear);
    QList<QPointF> relays, holds;
    // One point's width in milliseconds, the unit of the time axis.
    const double width = double(m_to - m_from) * 1000 / kChartBuckets;
    for (size_t i = 0; i < m_buckets.size(); ++i) {
        const auto &b = m_buckets[i];
        const double x = b.unixSeconds * 1000;
        // A square wave: the top of the chart while on, its bottom while off
        // and where nothing was logged.
        const auto step = [&](QList<QPointF> &wave, bool on) {
            // Across a gap the wave runs along the bottom, from the end of the last point before
            // it to the start of this one. Without these two points the shading would slope across
            // the unlogged time.
            if (i > 0 && isGap(i)) {
                const double before = m_buckets[i - 1].unixSeconds * 1000 + width / 2;
                wave.append(QPointF(before, m_minPsi));
                wave.append(QPointF(x - width / 2, m_minPsi));
            }
            const double y = on ? m_maxPsi : m_minPsi;
            // Each point covers half a width to either side of its time, so neighbours one width
            // apart join into a flat line and a change shows as an upright edge.
            wave.append(QPointF(x - width / 2, y));
            wave.append(QPointF(x + width / 2, y));
        };
        step(relays, b.relayActive);
        step(holds, b.holdActive);
    }
    put(relayShade, relays);
    put(holdShade, holds);
}

void LogSection::fillLines(int segment, QObject *front, QObject *tank, QObject *rear) const
{
    std::array<QList<QPointF>, PressureSample::kSensorCount> lines;
    // A stretch that does not exist leaves the lines empty, and put() then clears whatever the
    // series held before.
    if (segment >= 0 && size_t(segment) < m_segmentStarts.size()) {
        const size_t begin = m_segmentStarts[size_t(segment)];
        // A stretch ends where the next begins; the last one runs to the end of the points.
        const size_t end = size_t(segment) + 1 < m_segmentStarts.size() ? m_segmentStarts[size_t(segment) + 1]
                                                                        : m_buckets.size();
        for (size_t i = begin; i < end; ++i) {
            const auto &b = m_buckets[i];
            for (int s = 0; s < PressureSample::kSensorCount; ++s)
                lines[size_t(s)].append(QPointF(b.unixSeconds * 1000, b.mean[s]));
        }
    }
    put(front, lines[0]);
    put(tank, lines[1]);
    put(rear, lines[2]);
}

void LogSection::setSaveFileChooser(SaveFileChooser *chooser)
{
    // The old chooser must not answer to this section any more, or its signals would still change
    // the export state.
    if (m_saveFileChooser)
        disconnect(m_saveFileChooser, nullptr, this, nullptr);
    m_saveFileChooser = chooser;
    if (chooser) {
        connect(chooser, &SaveFileChooser::fileChosen, this, [this](const QUrl &file) {
            // A chosen file counts only if exportCsv() asked for it, and only once: the exchange
            // clears the flag as it reads it.
            if (std::exchange(m_exportAsked, false))
                writeCsv(file);
        });
        const auto dropped = [this] { m_exportAsked = false; };
        connect(chooser, &SaveFileChooser::cancelled, this, dropped);
        connect(chooser, &SaveFileChooser::unavailable, this, [this] {
            m_exportAsked = false;
            m_exportStatus = LogText::exportUnavailable();
            emit exportChanged();
        });
    }
    emit exportChanged();
}

QString LogSection::writeNotice() const
{
    return LogText::writeNotice(m_viewModel && history()->writeFailing());
}

QString LogSection::exportFileName() const
{
    // Named after the window's newest second in local time. The time has no colon, which Windows
    // does not allow in file names.
    const QString day = QDateTime::fromSecsSinceEpoch(m_to).toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    return QStringLiteral("nyomasnaplo-%1.csv").arg(day);
}

void LogSection::exportCsv()
{
    if (!canExport())
        return;
    // Set before the call, so that an answer given during it is still taken as ours.
    m_exportAsked = true;
    m_saveFileChooser->chooseSaveFile(exportFileName(), LogText::csvNameFilter());
}

void LogSection::writeCsv(const QUrl &fileUrl)
{
    if (!fileUrl.isLocalFile() || !history()) {
        m_exportStatus = LogText::exportFailed();
        emit exportChanged();
        return;
    }
    // A week is some 600 000 lines: read and written off this thread.
    m_exportPath = fileUrl.toLocalFile();
    // The window is taken now, not when the button was pressed: samples that came while the
    // chooser was open have moved it on.
    m_csvWriter.start(history()->snapshot(m_from, m_to), m_exportPath);
    m_exporting = true;
    m_exportStatus = LogText::exporting();
    emit exportChanged();
}

QString LogSection::exportButtonText() const
{
    return LogText::exportButton(m_exporting);
}

void LogSection::cancelExport()
{
    if (!m_exporting)
        return;
    // The flag and the status are set right here, so the button is back to exporting without
    // waiting for the writer.
    m_csvWriter.cancel();
    m_exporting = false;
    m_exportStatus = LogText::exportCancelled();
    emit exportChanged();
}

QString LogSection::testStatusText() const
{
    const LeakDownTest *t = test();
    if (!t)
        return {};
    // Only an idle test asks for a connection; in the other phases the test's own status is shown
    // even when the link is down.
    if (t->phase() == LeakDownTest::Phase::idle && !live())
        return tr("A próbához csatlakozz a vezérlőhöz.");
    return LogText::testStatus(t->phase(), t->abortReason(), t->minutes(), t->secondsLeft());
}

AppTheme::Tone LogSection::testTone() const
{
    return test() ? LogText::testTone(test()->phase()) : AppTheme::Tone::Idle;
}

bool LogSection::canStartTest() const
{
    // A new test may replace one that is over, but not one waiting for its confirmation or under
    // way.
    const LeakDownTest *t = test();
    return t && live()
           && (t->phase() == LeakDownTest::Phase::idle || t->phase() == LeakDownTest::Phase::finished
               || t->phase() == LeakDownTest::Phase::aborted);
}

bool LogSection::confirming() const
{
    return test() && test()->phase() == LeakDownTest::Phase::confirming;
}

bool LogSection::testUnderWay() const
{
    return test()
           && (test()->phase() == LeakDownTest::Phase::stoppingHold || test()->phase() == LeakDownTest::Phase::running);
}

bool LogSection::testOver() const
{
    return test()
           && (test()->phase() == LeakDownTest::Phase::finished || test()->phase() == LeakDownTest::Phase::aborted);
}

QVariantList LogSection::testRows() const
{
    QVariantList rows;
    // An aborted test has no rows, although testOver() is true for it.
    if (!test() || test()->phase() != LeakDownTest::Phase::finished)
        return rows;
    const auto rates = test()->rates();
    for (int sensor = 0; sensor < PressureSample::kSensorCount; ++sensor) {
        const LeakRate &r = rates[size_t(sensor)];
        const bool measured = r.verdict != LeakVerdict::tooFewSamples;
        rows.append(QVariantMap{
            {QStringLiteral("label"), LeakText::sensorLabel(sensor)},
            {QStringLiteral("rate"), measured ? LeakText::rate(r.lossPsiPerHour, r.marginPsiPerHour) : QString()},
            {QStringLiteral("verdict"), LeakText::verdict(r.verdict)},
            {QStringLiteral("tone"), QVariant::fromValue(LogText::verdictTone(r.verdict))},
        });
    }
    return rows;
}

void LogSection::requestTest(int lengthIndex)
{
    // The index picks from kChoices; one outside it, or a missing view model, does nothing.
    if (test() && lengthIndex >= 0 && lengthIndex < int(LeakDownTest::kChoices.size()))
        test()->request(LeakDownTest::kChoices[size_t(lengthIndex)]);
}

void LogSection::confirmTest()
{
    if (test())
        test()->confirm();
}

void LogSection::cancelTest()
{
    if (test())
        test()->cancel();
}

void LogSection::dismissTest()
{
    if (test())
        test()->dismiss();
}
