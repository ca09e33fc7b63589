#pragma once

#include "PressureLog.h"

#include <QFuture>
#include <QObject>
#include <QString>

/// Writes a stretch of the log as CSV (PressureCsv) to a file on a worker
/// thread: the read and the write of a week never block the caller's thread.
/// Only the newest write is reported: a new one, cancel() or the writer's
/// end drops the one under way, and a dropped write leaves no file behind.
class PressureCsvWriter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PressureCsvWriter() override;

    /// Writes the samples of \a snapshot, oldest first, to \a path.
    void start(PressureLog::Snapshot snapshot, const QString &path);
    void cancel();

signals:
    /// The newest write is over: \a written false when the file could not be written.
    void finished(bool written);

private:
    QFuture<bool> m_writing;
    // Counts the writes, so a dropped one's result is not taken.
    quint64 m_number = 0;
};
