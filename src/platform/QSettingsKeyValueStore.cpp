#include "QSettingsKeyValueStore.h"

#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QSettings guards each write with "<file>.lock" (QLockFile), and QLockFile
// removes a stale lock under "<lock>.rmlock", and so on. A process killed
// between creating one of these files and writing its owner into it leaves
// it empty, and QLockFile then waits 30 s before calling it stale. An owner
// holds an flock on its lock file from its first moment, so an empty lock
// file that can be flocked has no owner any more.
void removeAbandonedLockFiles(const QString &settingsFile)
{
    static constexpr int kMaxChain = 16;
    QByteArray lockFile = QFile::encodeName(settingsFile + QStringLiteral(".lock"));
    for (int i = 0; i < kMaxChain; ++i, lockFile += ".rmlock") {
        const int fd = ::open(lockFile.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info
        {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && info.st_size == 0)
            ::unlink(lockFile.constData());
        ::close(fd);
    }
}

} // namespace

QSettingsKeyValueStore::QSettingsKeyValueStore()
{
    open();
}

QSettingsKeyValueStore::QSettingsKeyValueStore(const QString &filePath) : m_filePath(filePath)
{
    open();
}

void QSettingsKeyValueStore::open()
{
    m_settings.reset();
    m_settings = m_filePath.isEmpty() ? std::make_unique<QSettings>()
                                      : std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    m_settings->setAtomicSyncRequired(true);
}

QSettingsKeyValueStore::~QSettingsKeyValueStore() = default;

std::optional<QByteArray> QSettingsKeyValueStore::value(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toByteArray();
}

bool QSettingsKeyValueStore::setValue(const QString &key, const QByteArray &value)
{
    // QSettings keeps reporting its first error; a fresh object reports this write.
    if (m_settings->status() != QSettings::NoError)
        open();
    removeAbandonedLockFiles(m_settings->fileName());
    const QVariant previous = m_settings->value(key);
    m_settings->setValue(key, value);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    // The file kept its old content; put the old value back in memory too,
    // so this store answers what a restart would read.
    if (previous.isValid())
        m_settings->setValue(key, previous);
    else
        m_settings->remove(key);
    return false;
}

bool QSettingsKeyValueStore::remove(const QString &key)
{
    if (m_settings->status() != QSettings::NoError)
        open();
    const QVariant previous = m_settings->value(key);
    if (!previous.isValid())
        return true;
    removeAbandonedLockFiles(m_settings->fileName());
    m_settings->remove(key);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    m_settings->setValue(key, previous);
    return false;
}
