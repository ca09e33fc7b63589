#include "QSettingsKeyValueStore.h"

#include <QSettings>

QSettingsKeyValueStore::QSettingsKeyValueStore()
{
    open();
}

QSettingsKeyValueStore::QSettingsKeyValueStore(const QString &filePath)
    : m_filePath(filePath)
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
