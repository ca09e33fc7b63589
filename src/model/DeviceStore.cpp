#include "DeviceStore.h"

#include "model/RecordJson.h"
#include "platform/CredentialStore.h"
#include "platform/DocumentsDirectory.h"
#include "platform/ImageCodec.h"
#include "platform/KeyValueStore.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>

Q_LOGGING_CATEGORY(lcStore, "airride.store")

namespace {

constexpr double kJpegQuality = 0.85;

QString keptAsideKey(int number)
{
    const QString base = DeviceStore::unreadableListKey;
    return number == 1 ? base : base + QLatin1Char('_') + QString::number(number);
}

} // namespace

DeviceStore::DeviceStore(KeyValueStore &keyValues, CredentialStore &credentials, DocumentsDirectory &documents,
                         ImageCodec &images, std::function<qint64()> unixSeconds, QObject *parent)
    : QObject(parent)
    , m_keyValues(keyValues)
    , m_credentials(credentials)
    , m_documents(documents)
    , m_images(images)
    , m_unixSeconds(unixSeconds ? std::move(unixSeconds) : [] { return QDateTime::currentSecsSinceEpoch(); })
{
    load();
}

void DeviceStore::setSavedDevices(const QList<SavedDevice> &devices)
{
    m_savedDevices = devices;
    emit savedDevicesChanged();
}

void DeviceStore::load()
{
    m_unreadableList.reset();
    moveKeptAsideKeysToFiles();
    const std::optional<QByteArray> stored = m_keyValues.value(storageKey);
    std::optional<QList<SavedDevice>> decoded;
    if (stored) {
        if (stored->size() <= kMaxStoredListBytes)
            decoded = RecordJson::decodeList(*stored);
        if (!decoded)
            m_unreadableList = *stored;
    }
    // Kept aside at once, so the user can be told it is safe; the stored
    // value itself stays until the next persist().
    setUnreadableListKeptAside(m_unreadableList && keepUnreadableListAside());
    if (m_unreadableList) {
        qCWarning(lcStore, "The stored list of controllers (%lld bytes) cannot be read; %s", qlonglong(stored->size()),
                  m_unreadableListKeptAside ? "it is kept aside in the data folder"
                                            : "it could not be kept aside and is not overwritten");
    }
    if (!decoded) {
        setSavedDevices({});
        return;
    }
    for (SavedDevice &device : *decoded) {
        // A PIN an older list still carries in its JSON stays until persist() moves it.
        if (const auto pin = m_credentials.read(storageKey, device.id))
            device.savedPin = pin;
    }
    setSavedDevices(*decoded);
}

bool DeviceStore::persist()
{
    const std::optional<QByteArray> bytes = RecordJson::encodeList(m_savedDevices);
    if (!bytes)
        return false;
    // A list this version could not read is kept before it is replaced.
    if (m_unreadableList && !m_unreadableListKeptAside)
        setUnreadableListKeptAside(keepUnreadableListAside());
    bool stored = false;
    if (!m_unreadableList || m_unreadableListKeptAside) {
        stored = m_keyValues.setValue(storageKey, *bytes);
        if (stored)
            m_unreadableList.reset();
    }
    syncCredentials();
    return stored;
}

bool DeviceStore::keepUnreadableListAside()
{
    return keepListAside(*m_unreadableList);
}

// In a file of its own, so the settings that every persist() rewrites stay
// small; an earlier copy of the same bytes counts, and no file is replaced.
bool DeviceStore::keepListAside(const QByteArray &bytes)
{
    const QDir folder(m_documents.path());
    for (int number = 1; number <= kMaxKeptAsideLists; ++number) {
        const QString path = folder.filePath(keptAsideListFilename(number));
        switch (m_images.createFileAtomically(path, bytes)) {
        case ImageCodec::NewFile::created:
            return true;
        case ImageCodec::NewFile::failed:
            return false;
        case ImageCodec::NewFile::exists:
            if (m_images.readFile(path, bytes.size()) == bytes)
                return true;
            break;
        }
    }
    return false;
}

// Earlier versions kept unreadable lists under settings keys: each moves to
// a file, and its key goes only once the file holds it.
void DeviceStore::moveKeptAsideKeysToFiles()
{
    for (int number = 1; number <= kMaxKeptAsideLists; ++number) {
        const QString key = keptAsideKey(number);
        const std::optional<QByteArray> kept = m_keyValues.value(key);
        if (!kept)
            continue;
        if (keepListAside(*kept) && m_keyValues.remove(key))
            qCInfo(lcStore, "A kept-aside list moved from the settings into the data folder");
    }
}

void DeviceStore::setUnreadableListKeptAside(bool kept)
{
    if (kept == m_unreadableListKeptAside)
        return;
    m_unreadableListKeptAside = kept;
    emit unreadableListKeptAsideChanged();
}

void DeviceStore::syncCredentials()
{
    QStringList ids;
    for (const SavedDevice &device : std::as_const(m_savedDevices)) {
        ids.append(device.id);
        if (device.savedPin)
            m_credentials.write(storageKey, device.id, *device.savedPin);
        else
            m_credentials.remove(storageKey, device.id);
    }
    const std::optional<QStringList> accounts = m_credentials.accounts(storageKey);
    if (!accounts)
        return;
    for (const QString &account : *accounts) {
        if (!ids.contains(account))
            m_credentials.remove(storageKey, account);
    }
}

int DeviceStore::indexOf(const QString &deviceId) const
{
    for (int i = 0; i < m_savedDevices.size(); ++i) {
        if (m_savedDevices.at(i).id == deviceId)
            return i;
    }
    return -1;
}

void DeviceStore::upsert(const SavedDevice &device)
{
    const int index = indexOf(device.id);
    if (index < 0)
        m_savedDevices.append(device);
    else
        m_savedDevices[index] = device;
    emit savedDevicesChanged();
    persist();
}

void DeviceStore::updatePin(const QString &deviceId, const std::optional<QString> &pin)
{
    const int index = indexOf(deviceId);
    if (index < 0)
        return;
    m_savedDevices[index].savedPin = pin;
    emit savedDevicesChanged();
    persist();
}

bool DeviceStore::updateCarInfo(const QString &deviceId, const QString &carName,
                                const std::optional<QString> &backgroundFilename)
{
    const int index = indexOf(deviceId);
    if (index < 0)
        return false;
    m_savedDevices[index].carName = carName;
    emit savedDevicesChanged();
    m_savedDevices[index].backgroundFilename = backgroundFilename;
    emit savedDevicesChanged();
    return persist();
}

bool DeviceStore::updatePresets(const QString &deviceId, const QList<PressurePreset> &presets)
{
    const int index = indexOf(deviceId);
    if (index < 0)
        return false;
    // The list cannot be encoded with a pressure that is not a number: taking
    // one would make every later persist() fail and lose all later changes.
    for (const PressurePreset &p : presets) {
        if (!std::isfinite(p.frontPsi) || !std::isfinite(p.rearPsi))
            return false;
    }
    m_savedDevices[index].presets = presets;
    emit savedDevicesChanged();
    persist();
    return true;
}

QString DeviceStore::backgroundFilenameFor(const QString &deviceId, qint64 unixSeconds)
{
    static const QRegularExpression kUnsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString sanitised = deviceId;
    sanitised.replace(kUnsafe, QStringLiteral("_"));
    return QStringLiteral("bg_%1_%2.jpg").arg(sanitised).arg(unixSeconds);
}

std::optional<QString> DeviceStore::saveBackgroundImage(const QImage &image, const QString &deviceId)
{
    const std::optional<QByteArray> jpeg = m_images.encodeJpeg(image, kJpegQuality);
    if (!jpeg)
        return std::nullopt;
    const QString filename = backgroundFilenameFor(deviceId, m_unixSeconds());
    const std::optional<QString> path = backgroundImagePath(filename);
    if (!path || !m_images.writeFileAtomically(*path, *jpeg))
        return std::nullopt;
    return filename;
}

void DeviceStore::deleteBackgroundImage(const QString &filename)
{
    if (const auto path = backgroundImagePath(filename))
        m_images.removeFile(*path);
}

std::optional<QImage> DeviceStore::loadBackgroundImage(const QString &filename) const
{
    const std::optional<QString> path = backgroundImagePath(filename);
    if (!path)
        return std::nullopt;
    const std::optional<QByteArray> bytes = m_images.readFile(*path, ImageCodec::kMaxPhotoFileBytes);
    if (!bytes)
        return std::nullopt;
    return m_images.decode(*bytes);
}

QString DeviceStore::keptAsideListFilename(int number)
{
    return storageKey + QStringLiteral("_unreadable_%1.json").arg(number);
}

bool DeviceStore::isPlainFilename(const QString &filename)
{
    return !filename.isEmpty() && filename != QLatin1String(".") && filename != QLatin1String("..")
        && !filename.contains(QLatin1Char('/')) && !filename.contains(QLatin1Char('\\'))
        && !filename.contains(QChar(u'\0'));
}

std::optional<QString> DeviceStore::backgroundImagePath(const QString &filename) const
{
    // The name comes from the stored list, which may have been edited by hand.
    if (!isPlainFilename(filename))
        return std::nullopt;
    return QDir(m_documents.path()).filePath(filename);
}
