#pragma once

#include "platform/KeyValueStore.h"

#include <QHash>

/// Key-value store in memory, for tests. Writes can be made to fail.
class MemoryKeyValueStore : public KeyValueStore
{
public:
    std::optional<QByteArray> value(const QString &key) const override;
    bool setValue(const QString &key, const QByteArray &value) override;
    bool remove(const QString &key) override;

    /// While set, every write fails and changes nothing.
    void setFailWrites(bool fail) { m_failWrites = fail; }
    /// Every key that holds a value.
    QStringList keys() const { return m_values.keys(); }
    int writeCount() const { return m_writeCount; }

private:
    QHash<QString, QByteArray> m_values;
    bool m_failWrites = false;
    int m_writeCount = 0;
};
