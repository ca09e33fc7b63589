#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Small persistent byte values by key (the app's user defaults).
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;
    /// The value stored under \a key, or none.
    virtual std::optional<QByteArray> value(const QString &key) const = 0;
    /// Replaces the value under \a key; false when it could not be stored.
    virtual bool setValue(const QString &key, const QByteArray &value) = 0;
    /// Removes \a key and its value; false when the removal could not be
    /// stored (the value stays). A missing key is removed already.
    virtual bool remove(const QString &key) = 0;
};
