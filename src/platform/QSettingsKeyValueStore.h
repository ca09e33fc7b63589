#pragma once

#include "KeyValueStore.h"

#include <memory>

class QSettings;

/// Key-value store in a QSettings file. Every write is synced at once;
/// QSettings replaces its file through a temporary file and a rename, so a
/// crash mid-write leaves the previous file whole.
class QSettingsKeyValueStore final : public KeyValueStore
{
public:
    /// The app's own configuration file (organisation and application name).
    QSettingsKeyValueStore();
    /// An explicit INI file, e.g. for tests.
    explicit QSettingsKeyValueStore(const QString &filePath);
    ~QSettingsKeyValueStore() override;

    std::optional<QByteArray> value(const QString &key) const override;
    bool setValue(const QString &key, const QByteArray &value) override;
    bool remove(const QString &key) override;

private:
    void open();

    QString m_filePath; // empty: the app's own file
    std::unique_ptr<QSettings> m_settings;
};
