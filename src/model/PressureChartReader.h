#pragma once

#include "PressureChartSeries.h"
#include "PressureLog.h"

#include <QFuture>
#include <QObject>

/// Reads a stretch of the log into a chart's points on a worker thread, in
/// one pass that never holds the samples. Only the newest read is delivered:
/// a new one, cancel() or the reader's end drops the one under way.
class PressureChartReader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PressureChartReader() override;

    /// Reads \a snapshot into \a series (its width and stretch set).
    void start(PressureLog::Snapshot snapshot, PressureChartSeries series);
    void cancel();

signals:
    /// The newest read's points, on the reader's thread.
    void finished(const PressureChartSeries &series);

private:
    QFuture<PressureChartSeries> m_reading;
    // Counts the reads, so a dropped one's result is not taken.
    quint64 m_number = 0;
};
