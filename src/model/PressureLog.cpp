#include "PressureLog.h"

#include "StoreLog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace {

constexpr quint8 kMagic = 0xA7;
// 28 bytes, or seven 32-bit words. checksum() steps by four, so this must stay a multiple of 4.
constexpr int kChecksummedBytes = PressureLog::kRecordBytes - 4;
constexpr float kCentiPsi = 100.0f;
const QString kDaySuffix = QStringLiteral(".plog");

// A word-wise mix (xxHash's round) over the record: it catches a torn or
// stray record as surely as a CRC for this use, at a fraction of its cost,
// which matters when a week of records is read for the chart.
quint32 checksum(const char *data)
{
    // The arithmetic is unsigned and wraps on purpose. Changing a constant or a shift would make
    // decode() refuse the records already on disk.
    constexpr quint32 kPrime1 = 2654435761u;
    constexpr quint32 kPrime2 = 2246822519u;
    quint32 h = 374761393u;
    for (int i = 0; i < kChecksummedBytes; i += 4) {
        h += qFromLittleEndian<quint32>(data + i) * kPrime2;
        h = ((h << 13) | (h >> 19)) * kPrime1;
    }
    h ^= h >> 15;
    h *= kPrime2;
    h ^= h >> 13;
    return h;
}

// Fixed point with two decimals: 65.03 psi becomes 6503. A reading of 350 psi would be 35000, too
// big for 16 bits, and is stored as 32767 (327.67 psi). NaN and infinity are stored as 0.
qint16 toCentiPsi(float psi)
{
    if (!std::isfinite(psi))
        return 0;
    return qint16(std::clamp(std::lround(psi * kCentiPsi), -32767L, 32767L));
}

// Whether the open \a file is still the one at \a path: one removed or
// replaced meanwhile would take the records where nobody reads them.
bool isStillAt(const QFile &file, const QString &path)
{
    struct stat open
    {};
    struct stat named
    {};
    return ::fstat(file.handle(), &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

qint64 dayOf(qint64 unixSeconds)
{
    // Rounds down for negative times too: second -1 gives -(86400 / 86400) = day -1, not day 0.
    return unixSeconds >= 0 ? unixSeconds / PressureLog::kSecondsPerDay
                            : -((-unixSeconds + PressureLog::kSecondsPerDay - 1) / PressureLog::kSecondsPerDay);
}

} // namespace

PressureLog::PressureLog(QString folder, std::function<qint64()> unixSeconds, qint64 maxBytes)
    : m_folder(std::move(folder))
    , m_unixSeconds(unixSeconds ? std::move(unixSeconds) : [] { return QDateTime::currentSecsSinceEpoch(); })
    , m_maxBytes(maxBytes)
{}

PressureLog::~PressureLog()
{
    // Saves what is still waiting; the result is ignored, so a failure here goes unreported.
    flush();
}

QString PressureLog::folderFor(const QString &logRoot, const QString &deviceId)
{
    // 32 hex digits are half of the digest. Another length or encoding would give a known
    // controller a new folder and leave its old log behind.
    const QByteArray digest = QCryptographicHash::hash(deviceId.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(logRoot).filePath(QString::fromLatin1(digest));
}

void PressureLog::append(const PressureSample &sample)
{
    m_pending.push_back(sample);
}

bool PressureLog::flush()
{
    // Stamped by a clock that has since been set back: written, they would
    // make a day in the future of the real one.
    const qint64 latest = m_unixSeconds() + kMaxAheadSeconds;
    std::erase_if(m_pending, [latest](const PressureSample &s) { return s.unixSeconds > latest; });
    if (m_pending.empty())
        return true;
    bool ok = QDir().mkpath(m_folder);
    size_t begin = 0;
    while (ok && begin < m_pending.size()) {
        const qint64 day = dayOf(m_pending[begin].unixSeconds);
        size_t end = begin;
        QByteArray bytes;
        while (end < m_pending.size() && dayOf(m_pending[end].unixSeconds) == day)
            bytes += encode(m_pending[end++]);
        const QString path = dayPath(day);
        if (m_openDay != day || !m_file || !m_file->isOpen() || !isStillAt(*m_file, path)) {
            m_file.reset();
            // Pruning first sets aside a day file that is no run of records,
            // before the trim could touch it.
            prune(day);
            trimTornTail(path);
            m_openDay = day;
            m_file = std::make_unique<QFile>(path);
            // Unbuffered: the records go out in one write, whole.
            if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
                m_file.reset();
        }
        const qint64 written = m_file ? m_file->write(bytes) : -1;
        ok = written == bytes.size();
        if (!ok) {
            m_file.reset(); // opened anew next time, its torn tail cut
            // The records written whole stay written; the rest waits.
            begin += size_t(std::max<qint64>(0, written) / kRecordBytes);
            break;
        }
        m_bytes += bytes.size();
        if (m_bytes > m_maxBytes)
            prune(day);
        begin = end;
    }
    if (ok) {
        m_pending.clear();
        return true;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(begin));
    if (qsizetype(m_pending.size()) > kMaxKeptSamples)
        m_pending.erase(m_pending.begin(), m_pending.end() - kMaxKeptSamples);
    return false;
}

std::vector<PressureSample> PressureLog::read(qint64 fromUnix, qint64 toUnix) const
{
    std::vector<PressureSample> samples;
    const qint64 firstDay = dayOf(fromUnix);
    const qint64 lastDay = dayOf(toUnix);
    // Whole days are ruled out by file name alone; decodeInto() then applies the exact limits
    // within the first and last day.
    for (const Day &d : days()) {
        if (d.day < firstDay || d.day > lastDay)
            continue;
        QFile file(d.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        decodeInto(file.readAll(), fromUnix, toUnix, samples);
    }
    for (const PressureSample &s : m_pending) {
        if (s.unixSeconds >= fromUnix && s.unixSeconds <= toUnix)
            samples.push_back(s);
    }
    // A clock set back writes older seconds after newer ones.
    const auto byTime = [](const PressureSample &a, const PressureSample &b) { return a.unixSeconds < b.unixSeconds; };
    // Samples usually arrive in order, so the check avoids most sorts. The stable sort keeps
    // samples of the same second in the order they were written.
    if (!std::is_sorted(samples.begin(), samples.end(), byTime))
        std::stable_sort(samples.begin(), samples.end(), byTime);
    return samples;
}

PressureLog::Snapshot PressureLog::snapshot(qint64 fromUnix, qint64 toUnix) const
{
    Snapshot snap;
    snap.fromUnix = fromUnix;
    snap.toUnix = toUnix;
    const qint64 firstDay = dayOf(fromUnix);
    const qint64 lastDay = dayOf(toUnix);
    for (const Day &d : days()) {
        if (d.day >= firstDay && d.day <= lastDay)
            snap.files.push_back(d.path);
    }
    for (const PressureSample &s : m_pending) {
        if (s.unixSeconds >= fromUnix && s.unixSeconds <= toUnix)
            snap.pending.push_back(s);
    }
    return snap;
}

bool PressureLog::readEach(const Snapshot &snapshot, const std::function<void(const PressureSample &)> &take,
                           const std::function<bool()> &stop)
{
    // Whole records, so a piece ends on one when the file holds no damage.
    constexpr qint64 kPieceBytes = 8192 * kRecordBytes;
    for (const QString &path : snapshot.files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray piece;
        for (;;) {
            if (stop && stop())
                return false;
            const QByteArray more = file.read(kPieceBytes);
            if (more.isEmpty())
                break;
            piece += more;
            const char *data = piece.constData();
            qsizetype at = 0;
            while (at + kRecordBytes <= piece.size()) {
                if (const auto s = decode(data + at)) {
                    if (s->unixSeconds >= snapshot.fromUnix && s->unixSeconds <= snapshot.toUnix)
                        take(*s);
                    at += kRecordBytes;
                } else {
                    ++at; // look for the next record's start
                }
            }
            // What is left is less than a record: the next piece completes it.
            piece.remove(0, at);
        }
    }
    for (const PressureSample &s : snapshot.pending)
        take(s);
    return true;
}

std::vector<PressureSample> PressureLog::newest(int count) const
{
    std::vector<PressureSample> found(m_pending.end() - std::min<qsizetype>(count, qsizetype(m_pending.size())),
                                      m_pending.end());
    std::vector<Day> all = days();
    for (auto it = all.rbegin(); it != all.rend() && int(found.size()) < count; ++it) {
        QFile file(it->path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Only the tail is needed; a record cut by the seek is skipped.
        const qint64 want = qint64(count - int(found.size())) * kRecordBytes;
        const qint64 wholeSize = file.size() - file.size() % kRecordBytes;
        file.seek(std::max<qint64>(0, wholeSize - want));
        std::vector<PressureSample> decoded = decodeAll(file.read(want + kRecordBytes));
        const size_t take = std::min(decoded.size(), size_t(count) - found.size());
        found.insert(found.begin(), decoded.end() - std::ptrdiff_t(take), decoded.end());
    }
    return found;
}

void PressureLog::removeAll()
{
    // The file is closed before its folder goes, and the remembered day is cleared, so a later
    // flush creates folder and file afresh.
    m_pending.clear();
    m_file.reset();
    m_openDay.reset();
    m_bytes = 0;
    QDir(m_folder).removeRecursively();
}

QByteArray PressureLog::encode(const PressureSample &sample)
{
    // Layout: marker at 0, flags at 1, time at 2, means at 10, minima at 16, maxima at 22,
    // checksum at 28. decode() repeats these offsets, so both must change together.
    QByteArray record(kRecordBytes, '\0');
    char *p = record.data();
    p[0] = char(kMagic);
    // Relays take bits 0 to 3 and the hold bit 4: mask 5 with the hold on is stored as 0x15.
    quint8 flags = sample.relayMask & 0x0F;
    if (sample.holdActive)
        flags |= 0x10;
    p[1] = char(flags);
    qToLittleEndian<qint64>(sample.unixSeconds, p + 2);
    for (int i = 0; i < PressureSample::kSensorCount; ++i) {
        qToLittleEndian<qint16>(toCentiPsi(sample.mean[i]), p + 10 + 2 * i);
        qToLittleEndian<qint16>(toCentiPsi(sample.min[i]), p + 16 + 2 * i);
        qToLittleEndian<qint16>(toCentiPsi(sample.max[i]), p + 22 + 2 * i);
    }
    // Comes last because it covers every byte before it.
    qToLittleEndian<quint32>(checksum(p), p + kChecksummedBytes);
    return record;
}

std::optional<PressureSample> PressureLog::decode(const char *p)
{
    if (quint8(p[0]) != kMagic || (quint8(p[1]) & 0xE0) != 0)
        return std::nullopt;
    if (qFromLittleEndian<quint32>(p + kChecksummedBytes) != checksum(p))
        return std::nullopt;
    PressureSample s;
    s.relayMask = quint8(p[1]) & 0x0F;
    s.holdActive = (quint8(p[1]) & 0x10) != 0;
    s.unixSeconds = qFromLittleEndian<qint64>(p + 2);
    for (int i = 0; i < PressureSample::kSensorCount; ++i) {
        s.mean[i] = float(qFromLittleEndian<qint16>(p + 10 + 2 * i)) / kCentiPsi;
        s.min[i] = float(qFromLittleEndian<qint16>(p + 16 + 2 * i)) / kCentiPsi;
        s.max[i] = float(qFromLittleEndian<qint16>(p + 22 + 2 * i)) / kCentiPsi;
    }
    return s;
}

std::vector<PressureSample> PressureLog::decodeAll(const QByteArray &bytes)
{
    std::vector<PressureSample> samples;
    decodeInto(bytes, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), samples);
    return samples;
}

void PressureLog::decodeInto(const QByteArray &bytes, qint64 fromUnix, qint64 toUnix, std::vector<PressureSample> &out)
{
    out.reserve(out.size() + size_t(bytes.size() / kRecordBytes));
    const char *data = bytes.constData();
    qsizetype at = 0;
    // A valid record moves the position by 32, anything else by 1. Five stray bytes between two
    // records therefore cost five failed attempts and no record. A remainder shorter than a record
    // is ignored.
    while (at + kRecordBytes <= bytes.size()) {
        if (const auto s = decode(data + at)) {
            if (s->unixSeconds >= fromUnix && s->unixSeconds <= toUnix)
                out.push_back(*s);
            at += kRecordBytes;
        } else {
            ++at; // look for the next record's start
        }
    }
}

std::vector<PressureLog::Day> PressureLog::days() const
{
    std::vector<Day> found;
    const QFileInfoList files = QDir(m_folder).entryInfoList({QStringLiteral("*") + kDaySuffix}, QDir::Files);
    for (const QFileInfo &info : files) {
        bool ok = false;
        const qint64 day = info.completeBaseName().toLongLong(&ok);
        if (!ok)
            continue;
        // Not read, and not counted: it would push real days out.
        if (!readsAsRecords(info.filePath(), info.size())) {
            setAside(info.filePath());
            continue;
        }
        found.push_back(Day{day, info.filePath(), info.size()});
    }
    std::sort(found.begin(), found.end(), [](const Day &a, const Day &b) { return a.day < b.day; });
    return found;
}

// A day file starts with a whole record, and ends with one or with a torn
// one after it; a file that does neither was not written by this log. Two
// small reads, whatever its size.
bool PressureLog::readsAsRecords(const QString &path, qint64 size)
{
    if (size < kRecordBytes)
        return true; // a first record torn: cut before the next append
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // not ours to judge; reading skips it
    const auto wholeAt = [&file](qint64 at) {
        if (at < 0 || !file.seek(at))
            return false;
        const QByteArray record = file.read(kRecordBytes);
        return record.size() == kRecordBytes && decode(record.constData());
    };
    return wholeAt(0) || wholeAt(size - kRecordBytes) || wholeAt(size - size % kRecordBytes - kRecordBytes);
}

void PressureLog::setAside(const QString &path)
{
    for (int number = 1; number <= 100; ++number) {
        const QString target = path + (number == 1 ? QString() : QStringLiteral(".%1").arg(number)) + kUnreadableSuffix;
        if (QFileInfo::exists(target))
            continue;
        if (QFile::rename(path, target))
            qCWarning(lcStore, "A day of the pressure log does not read as records; it is kept aside as %s",
                      qPrintable(QFileInfo(target).fileName()));
        else
            qCWarning(lcStore, "A day of the pressure log does not read as records and could not be kept aside: %s",
                      qPrintable(QFileInfo(path).fileName()));
        return;
    }
}

QString PressureLog::dayPath(qint64 day) const
{
    return QDir(m_folder).filePath(QString::number(day) + kDaySuffix);
}

qint64 PressureLog::today() const
{
    return dayOf(m_unixSeconds());
}

void PressureLog::prune(qint64 writing)
{
    const std::vector<Day> all = days();
    const qint64 now = today();
    qint64 total = 0;
    std::optional<qint64> newestOther;
    for (const Day &d : all) {
        total += d.bytes;
        if (d.day != writing && d.day <= now)
            newestOther = std::max(newestOther.value_or(d.day), d.day);
    }
    // A clock more than a day past every earlier day may be wrong (set
    // ahead): age then counts from the newest day on disk until the clock's
    // own day is on disk too. A real absence only delays the deletion.
    const qint64 ageFrom = newestOther && *newestOther < now - 1 ? *newestOther : now;
    std::vector<bool> gone(all.size(), false);
    const auto drop = [&](size_t i) {
        if (QFile::remove(all[i].path)) {
            gone[i] = true;
            total -= all[i].bytes;
        }
    };
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].day != writing && all[i].day <= ageFrom - kRetentionDays)
            drop(i);
    }
    // Past the cap, days ahead of the clock go first, then the oldest; the
    // day being written is never dropped for size.
    for (size_t i = all.size(); i-- > 0 && total > m_maxBytes;) {
        if (!gone[i] && all[i].day > now && all[i].day != writing)
            drop(i);
    }
    for (size_t i = 0; i < all.size() && total > m_maxBytes; ++i) {
        if (!gone[i] && all[i].day != writing)
            drop(i);
    }
    m_bytes = total;
}

void PressureLog::trimTornTail(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return;
    const qint64 size = file.size();
    if (size % kRecordBytes == 0)
        return;
    if (!file.open(QIODevice::ReadWrite))
        return;
    // Only what follows the last whole record is torn: a stretch damaged
    // earlier in the file leaves the end whole, and cutting by the size
    // alone would cut a good record. Any record reaching into the last
    // size % kRecordBytes bytes starts within this window.
    const qint64 window = std::min<qint64>(size, 2 * kRecordBytes - 1);
    if (!file.seek(size - window))
        return;
    const QByteArray tail = file.read(window);
    qint64 wholeEnd = -1;
    for (qint64 at = tail.size() - kRecordBytes; at >= 0; --at) {
        if (decode(tail.constData() + at)) {
            wholeEnd = size - window + at + kRecordBytes;
            break;
        }
    }
    if (wholeEnd == size)
        return;
    if (wholeEnd < 0)
        wholeEnd = size - size % kRecordBytes; // nothing whole near the end to keep
    if (size - wholeEnd < kRecordBytes)
        file.resize(wholeEnd);
}
