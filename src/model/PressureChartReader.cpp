/*
 * Each start() drops the read before it, fills the series on a pool thread and gets it back
 * through a promise and a watcher on the reader.
 */
#include "PressureChartReader.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <memory>

PressureChartReader::~PressureChartReader()
{
    cancel();
}

void PressureChartReader::cancel()
{
    m_reading.cancel();
    // A finish already queued for the dropped read carries the old number, so its handler emits
    // nothing.
    ++m_number;
}

void PressureChartReader::start(PressureLog::Snapshot snapshot, PressureChartSeries series)
{
    cancel();
    auto promise = std::make_shared<QPromise<PressureChartSeries>>();
    m_reading = promise->future();
    promise->start();
    // The worker owns copies only: it may outlive the reader.
    QThreadPool::globalInstance()->start(
        [promise, snapshot = std::move(snapshot), series = std::move(series)]() mutable {
            const bool whole = PressureLog::readEach(
                snapshot, [&series](const PressureSample &s) { series.add(s); },
                [&promise] { return promise->isCanceled(); });
            // A read cancelled part way adds no result, so a half-filled series is not delivered.
            if (whole)
                promise->addResult(std::move(series));
            promise->finish();
        });
    auto *watcher = new QFutureWatcher<PressureChartSeries>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number = m_number] {
        watcher->deleteLater();
        if (number == m_number && !watcher->isCanceled() && watcher->future().resultCount() > 0)
            emit finished(watcher->future().takeResult());
    });
    // Set only after connecting, so a read that ends at once is still reported.
    watcher->setFuture(m_reading);
}
