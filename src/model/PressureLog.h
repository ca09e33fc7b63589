#pragma once

#include "PressureSample.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// One controller's pressure log on disk: a folder of day files, each an
/// append-only run of fixed-size records with a checksum. A record is
/// written whole by one write; a process killed meanwhile leaves at most a
/// torn last record, which reading skips and the next append cuts off, so
/// older records are never at risk. Days older than kRetentionDays and, past
/// the size cap, the oldest days are deleted whole.
///
/// Age counts from today by the wall clock, never from the samples: a day
/// file ahead of the clock neither ages the others nor is taken as today,
/// and samples stamped well ahead of the clock are not written. A clock
/// that jumped more than a day past every day on disk is not trusted with
/// deletions until a day written under it is on disk.
///
/// A day file that does not read as records is set aside (renamed with
/// kUnreadableSuffix): it is not read, and it does not count towards the
/// size cap.
///
/// Nothing touches the disk before the first append, read or removal.
class PressureLog
{
public:
    static constexpr int kRecordBytes = 32;
    static constexpr int kRetentionDays = 7;
    static constexpr qint64 kSecondsPerDay = 86400;
    /// A week of one sample a second is about 19 MiB.
    static constexpr qint64 kDefaultMaxBytes = 24LL * 1024 * 1024;
    /// Samples stamped further than this ahead of the clock are not written.
    static constexpr qint64 kMaxAheadSeconds = 300;
    static inline const QString kUnreadableSuffix = QStringLiteral(".unreadable");
    /// Samples kept in memory while the disk refuses them: six hours.
    static constexpr qsizetype kMaxKeptSamples = 6 * 3600;

    /// \a folder is this controller's own; made on the first write.
    /// \a unixSeconds is the wall clock (the system's when not given).
    explicit PressureLog(QString folder, std::function<qint64()> unixSeconds = {}, qint64 maxBytes = kDefaultMaxBytes);
    ~PressureLog();

    PressureLog(const PressureLog &) = delete;
    PressureLog &operator=(const PressureLog &) = delete;

    /// The folder of the controller \a deviceId under \a logRoot; the name is
    /// a digest of the identifier, so no identifier can name another path.
    static QString folderFor(const QString &logRoot, const QString &deviceId);

    QString folder() const { return m_folder; }
    /// Kept in memory until flush().
    void append(const PressureSample &sample);
    /// Writes what append() kept; false when the disk refused: what was not
    /// written is kept for the next flush (up to kMaxKeptSamples, the oldest
    /// dropped first). Samples stamped ahead of the clock are dropped.
    bool flush();
    int pendingCount() const { return int(m_pending.size()); }

    /// The samples with fromUnix <= time <= toUnix, oldest first, including
    /// those not flushed yet.
    std::vector<PressureSample> read(qint64 fromUnix, qint64 toUnix) const;
    /// What read() would read, taken where the log lives and read anywhere:
    /// the day files and copies of the samples not written yet.
    struct Snapshot
    {
        std::vector<QString> files;
        std::vector<PressureSample> pending;
        qint64 fromUnix = 0;
        qint64 toUnix = 0;
    };
    Snapshot snapshot(qint64 fromUnix, qint64 toUnix) const;
    /// Hands each sample of \a snapshot to \a take, in the order stored (a
    /// clock set back leaves it unsorted), reading a piece of a file at a
    /// time, so nothing is held but the piece. Safe on any thread, also while
    /// the log appends. Returns false when \a stop asked to stop.
    static bool readEach(const Snapshot &snapshot, const std::function<void(const PressureSample &)> &take,
                         const std::function<bool()> &stop = {});
    /// The newest \a count samples on disk and pending, oldest first.
    std::vector<PressureSample> newest(int count) const;
    /// Deletes the folder with every day in it.
    void removeAll();

    // The record format, for tests and tools.
    static QByteArray encode(const PressureSample &sample);
    static std::optional<PressureSample> decode(const char *record);
    /// Every whole, valid record in \a bytes; a damaged stretch is skipped up
    /// to the next valid record.
    static std::vector<PressureSample> decodeAll(const QByteArray &bytes);
    /// decodeAll() keeping those from \a fromUnix to \a toUnix, appended to \a out.
    static void decodeInto(const QByteArray &bytes, qint64 fromUnix, qint64 toUnix, std::vector<PressureSample> &out);

private:
    struct Day
    {
        qint64 day;
        QString path;
        qint64 bytes;
    };
    /// The day files that read as records; the others are set aside.
    std::vector<Day> days() const;
    QString dayPath(qint64 day) const;
    qint64 today() const;
    /// Deletes days past the retention and, past the size cap, days ahead of
    /// the clock and then the oldest; never \a writing, the day being written.
    void prune(qint64 writing);
    /// Cuts a torn record off the end of the day file about to be appended to.
    static void trimTornTail(const QString &path);
    /// Whether the file at \a path starts or ends with a whole record.
    static bool readsAsRecords(const QString &path, qint64 size);
    static void setAside(const QString &path);

    QString m_folder;
    std::function<qint64()> m_unixSeconds;
    qint64 m_maxBytes;
    std::vector<PressureSample> m_pending;
    // The day the last flush appended to; a new day prunes first.
    std::optional<qint64> m_openDay;
    // The day file being appended to, open between flushes.
    std::unique_ptr<QFile> m_file;
    // Bytes of every day, as of the last prune and the writes since.
    qint64 m_bytes = 0;
};
