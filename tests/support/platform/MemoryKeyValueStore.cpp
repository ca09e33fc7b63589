/*
 * Keeps the values in a hash and counts the writes that went through, so a test can tell a stored
 * value from a refused one.
 */
#include "MemoryKeyValueStore.h"

std::optional<QByteArray> MemoryKeyValueStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryKeyValueStore::setValue(const QString &key, const QByteArray &value)
{
    if (m_failWrites)
        return false;
    m_values.insert(key, value);
    ++m_writeCount;
    return true;
}

bool MemoryKeyValueStore::remove(const QString &key)
{
    if (m_failWrites)
        return false;
    // Removing an absent key succeeds but is not counted.
    if (m_values.remove(key))
        ++m_writeCount;
    return true;
}
