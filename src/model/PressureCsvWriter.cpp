#include "PressureCsvWriter.h"

#include "PressureCsv.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {
// Lines go to the file in pieces this large, with a look at cancel() between.
constexpr qsizetype kPieceBytes = 256 * 1024;

/// The CSV's lines into a file a piece at a time; stops at a refused write or a cancel.
class CsvPieces
{
public:
    CsvPieces(QSaveFile &file, const std::function<bool()> &cancelled)
        : m_file(file), m_cancelled(cancelled), m_piece(PressureCsv::header())
    {
        m_piece.reserve(kPieceBytes + 128);
    }

    void add(const PressureSample &sample)
    {
        m_piece += PressureCsv::line(sample);
        if (m_piece.size() >= kPieceBytes)
            put();
    }
    bool stopped() const { return m_stopped || m_cancelled(); }
    /// The rest written and the file put in place.
    bool finish()
    {
        put();
        return !stopped() && m_file.commit();
    }

private:
    void put()
    {
        if (stopped() || m_file.write(m_piece) != m_piece.size())
            m_stopped = true;
        m_piece.clear();
    }

    QSaveFile &m_file;
    const std::function<bool()> &m_cancelled;
    QByteArray m_piece;
    bool m_stopped = false;
};

// Written whole or not at all: a cancelled or refused write leaves what
// was there before.
bool writeCsv(const PressureLog::Snapshot &snapshot, const QString &path, const std::function<bool()> &cancelled)
{
    const auto inStretch = [&snapshot](const PressureSample &s) {
        return s.unixSeconds >= snapshot.fromUnix && s.unixSeconds <= snapshot.toUnix;
    };
    {
        // The log is in time order but where the clock was set back: then
        // the lines go out as they are read and nothing is held.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        CsvPieces out(file, cancelled);
        bool inOrder = true;
        qint64 newest = std::numeric_limits<qint64>::min();
        const bool whole = PressureLog::readEach(
            snapshot,
            [&](const PressureSample &s) {
                if (!inStretch(s) || !inOrder)
                    return;
                inOrder = s.unixSeconds >= newest;
                newest = std::max(newest, s.unixSeconds);
                if (inOrder)
                    out.add(s);
            },
            [&] { return !inOrder || out.stopped(); });
        if (inOrder)
            return whole && out.finish();
        if (out.stopped())
            return false;
    }
    // Older seconds after newer ones: sorted in memory first.
    std::vector<PressureSample> samples;
    if (!PressureLog::readEach(
            snapshot,
            [&](const PressureSample &s) {
                if (inStretch(s))
                    samples.push_back(s);
            },
            cancelled))
        return false;
    std::stable_sort(samples.begin(), samples.end(),
                     [](const PressureSample &a, const PressureSample &b) { return a.unixSeconds < b.unixSeconds; });
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CsvPieces out(file, cancelled);
    for (const PressureSample &s : samples) {
        if (out.stopped())
            return false;
        out.add(s);
    }
    return out.finish();
}
} // namespace

PressureCsvWriter::~PressureCsvWriter()
{
    cancel();
}

void PressureCsvWriter::cancel()
{
    m_writing.cancel();
    ++m_number;
}

void PressureCsvWriter::start(PressureLog::Snapshot snapshot, const QString &path)
{
    cancel();
    auto promise = std::make_shared<QPromise<bool>>();
    m_writing = promise->future();
    promise->start();
    // The worker owns copies only: it may outlive the writer.
    QThreadPool::globalInstance()->start([promise, snapshot = std::move(snapshot), path] {
        const bool written = writeCsv(snapshot, path, [&promise] { return promise->isCanceled(); });
        if (!promise->isCanceled())
            promise->addResult(written);
        promise->finish();
    });
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number = m_number] {
        watcher->deleteLater();
        if (number == m_number && !watcher->isCanceled() && watcher->future().resultCount() > 0)
            emit finished(watcher->future().result());
    });
    watcher->setFuture(m_writing);
}
