#include "DeviceStore.h"

#include "model/RecordJson.h"
#include "model/StoreLog.h"
#include "platform/CredentialStore.h"
#include "platform/CredentialWorker.h"
#include "platform/DocumentsDirectory.h"
#include "platform/ImageCodec.h"
#include "platform/KeyValueStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double kJpegQuality = 0.85;

QString keptAsideKey(int number)
{
    const QString base = DeviceStore::kUnreadableListKey;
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
    m_credentialWorker = new CredentialWorker(credentials, kStorageKey, this);
    connect(m_credentialWorker, &CredentialWorker::readFinished, this, &DeviceStore::onPinRead);
    connect(m_credentialWorker, &CredentialWorker::writeFinished, this, &DeviceStore::onPinStored);
    connect(m_credentialWorker, &CredentialWorker::removeFinished, this, &DeviceStore::onPinStored);
    connect(m_credentialWorker, &CredentialWorker::probeFinished, this, &DeviceStore::setPinStorageAvailable);
    m_credentialWorker->probe();
    load();
}

DeviceStore::~DeviceStore()
{
    // Before the members the results would be applied to.
    delete m_credentialWorker;
}

void DeviceStore::setSavedDevices(const QList<SavedDevice> &devices)
{
    // A PIN changed by the caller is written at the next persist().
    for (const SavedDevice &device : devices) {
        const int index = indexOf(device.id);
        if (index < 0 || m_savedDevices.at(index).savedPin != device.savedPin)
            m_pinsSet.insert(device.id);
    }
    m_savedDevices = devices;
    emit savedDevicesChanged();
}

void DeviceStore::load()
{
    m_unreadableList.reset();
    moveKeptAsideKeysToFiles();
    const std::optional<QByteArray> stored = m_keyValues.value(kStorageKey);
    std::optional<QList<SavedDevice>> decoded;
    if (stored) {
        if (stored->size() <= kMaxStoredListBytes)
            decoded = RecordJson::decodeList(*stored);
        if (!decoded)
            m_unreadableList = *stored;
    }
    if (decoded)
        cutOverlongNames(*decoded);
    // Kept aside at once, so the user can be told it is safe; the stored
    // value itself stays until the next persist().
    setUnreadableListKeptAside(m_unreadableList && keepUnreadableListAside());
    if (m_unreadableList) {
        qCWarning(lcStore, "The stored list of controllers (%lld bytes) cannot be read; %s", qlonglong(stored->size()),
                  m_unreadableListKeptAside ? "it is kept aside in the data folder"
                                            : "it could not be kept aside and is not overwritten");
    }
    m_pins.clear();
    m_unsavedPins.clear();
    if (const std::optional<QByteArray> unsaved = m_keyValues.value(kPinsNotInKeyringKey)) {
        for (const QByteArray &id : unsaved->split('\n')) {
            if (!id.isEmpty())
                m_unsavedPins.insert(QString::fromUtf8(id));
        }
    }
    if (!decoded) {
        setSavedDevices({});
        m_pinsSet.clear();
        return;
    }
    // The list shows at once; each PIN follows when the keyring has answered.
    // A PIN an older list still carries in its JSON stays until then.
    for (const SavedDevice &device : std::as_const(*decoded)) {
        PinEntry &entry = m_pins[device.id];
        entry.state = PinEntry::State::reading;
        entry.shown = device.savedPin;
        m_credentialWorker->read(device.id);
    }
    setSavedDevices(*decoded);
    m_pinsSet.clear();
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
        stored = m_keyValues.setValue(kStorageKey, *bytes);
        if (stored)
            m_unreadableList.reset();
        else
            qCWarning(lcStore, "could not write the list of controllers to the settings; the stored list is unchanged");
    }
    if (stored != m_listStored) {
        m_listStored = stored;
        emit listStoredChanged();
    }
    syncCredentials();
    return stored;
}

// A name of a million characters (a damaged or foreign list) would freeze
// the window laying it out; no field ever stored one that long.
void DeviceStore::cutOverlongNames(QList<SavedDevice> &devices)
{
    constexpr int kMax = SavedDevice::kMaxStoredTextLength;
    bool cut = false;
    const auto fit = [&cut](QString &text) {
        if (text.size() > kMax) {
            text = cutToLength(text, kMax);
            cut = true;
        }
    };
    for (SavedDevice &device : devices) {
        fit(device.name);
        fit(device.carName);
        for (PressurePreset &preset : device.presets)
            fit(preset.name);
    }
    if (cut)
        qCWarning(lcStore, "Names longer than %d characters in the stored list were cut", kMax);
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
    QSet<QString> listed;
    for (const SavedDevice &device : std::as_const(m_savedDevices)) {
        listed.insert(device.id);
        const auto found = m_pins.find(device.id);
        if (found == m_pins.end()) {
            // New to the store: paired now, with or without a PIN.
            storePin(device.id, m_pins[device.id], device.savedPin);
            continue;
        }
        PinEntry &entry = *found;
        const bool set = m_pinsSet.contains(device.id);
        if (entry.state == PinEntry::State::known) {
            if (set || entry.stored != device.savedPin) {
                if (entry.stored != device.savedPin || entry.callFailed)
                    storePin(device.id, entry, device.savedPin);
            }
        } else if (set || entry.shown != device.savedPin) {
            // An entry that was not read is replaced only by the caller's own PIN.
            storePin(device.id, entry, device.savedPin);
        }
    }
    // Controllers deleted from the list. Entries of controllers the store
    // never listed (a list kept aside, another copy of the app) stay.
    for (auto it = m_pins.begin(); it != m_pins.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        m_credentialWorker->remove(it.key());
        setPinUnsaved(it.key(), false);
        it = m_pins.erase(it);
    }
    m_pinsSet.clear();
}

void DeviceStore::storePin(const QString &deviceId, PinEntry &entry, const std::optional<QString> &pin)
{
    if (pin)
        m_credentialWorker->write(deviceId, *pin);
    else
        m_credentialWorker->remove(deviceId);
    entry.state = PinEntry::State::known;
    entry.stored = pin;
    entry.callFailed = false;
    ++entry.callsRunning;
}

void DeviceStore::onPinRead(const QString &deviceId, const CredentialRead &result)
{
    const auto found = m_pins.find(deviceId);
    if (found == m_pins.end() || found->state != PinEntry::State::reading)
        return; // deleted or given a new PIN meanwhile
    PinEntry &entry = *found;
    const int index = indexOf(deviceId);
    if (m_unsavedPins.contains(deviceId) && result.status != CredentialRead::Status::failed) {
        // The keyring holds the PIN from before a change it did not take: the
        // controller would refuse it, and the refusal would forget the entry.
        // Left alone, as an entry not read, until the caller gives a PIN.
        entry.state = PinEntry::State::unknown;
        setPinStorageAvailable(true);
        if (!arePinsPending())
            emit pinsRead();
        return;
    }
    switch (result.status) {
    case CredentialRead::Status::found:
        entry.state = PinEntry::State::known;
        entry.stored = result.secret;
        setPinStorageAvailable(true);
        if (index >= 0 && !m_pinsSet.contains(deviceId) && m_savedDevices.at(index).savedPin == entry.shown) {
            m_savedDevices[index].savedPin = result.secret;
            publishPinsLater();
        }
        break;
    case CredentialRead::Status::absent:
        entry.state = PinEntry::State::known;
        setPinStorageAvailable(true);
        // A PIN only the old JSON held moves into the keyring now, before a
        // persist() drops it from the JSON.
        if (entry.shown && index >= 0 && m_savedDevices.at(index).savedPin == entry.shown)
            storePin(deviceId, entry, entry.shown);
        break;
    case CredentialRead::Status::failed:
        // Not "no PIN": the entry is left alone until the caller sets one.
        entry.state = PinEntry::State::unknown;
        setPinStorageAvailable(false);
        break;
    }
    if (!arePinsPending())
        emit pinsRead();
}

void DeviceStore::onPinStored(const QString &deviceId, bool ok)
{
    setPinStorageAvailable(ok);
    const auto found = m_pins.find(deviceId);
    if (found == m_pins.end())
        return;
    found->callFailed = found->callFailed || !ok;
    if (--found->callsRunning > 0)
        return;
    // A write that failed is tried again at the next persist().
    if (found->callFailed)
        m_pinsSet.insert(deviceId);
    setPinUnsaved(deviceId, found->callFailed);
    emit pinStored(deviceId, !found->callFailed);
}

void DeviceStore::setPinUnsaved(const QString &deviceId, bool unsaved)
{
    if (m_unsavedPins.contains(deviceId) == unsaved)
        return;
    if (unsaved)
        m_unsavedPins.insert(deviceId);
    else
        m_unsavedPins.remove(deviceId);
    QStringList ids(m_unsavedPins.begin(), m_unsavedPins.end());
    ids.sort();
    const bool kept = ids.isEmpty() ? m_keyValues.remove(kPinsNotInKeyringKey)
                                    : m_keyValues.setValue(kPinsNotInKeyringKey, ids.join(QLatin1Char('\n')).toUtf8());
    if (!kept)
        qCWarning(lcStore, "could not note in the settings which PINs the keyring did not take");
    emit unsavedPinsChanged();
}

bool DeviceStore::isUnsavedPinKnown(const QString &deviceId) const
{
    const auto found = m_pins.constFind(deviceId);
    return m_unsavedPins.contains(deviceId) && found != m_pins.constEnd() && found->state == PinEntry::State::known;
}

bool DeviceStore::isPinBeingStored(const QString &deviceId) const
{
    const auto found = m_pins.constFind(deviceId);
    return found != m_pins.constEnd() && found->callsRunning > 0;
}

void DeviceStore::retryUnsavedPins()
{
    bool any = false;
    for (const QString &id : std::as_const(m_unsavedPins)) {
        const auto found = m_pins.constFind(id);
        // Only a PIN given in this run: one from before is not known.
        if (isUnsavedPinKnown(id) && found->callsRunning == 0) {
            m_pinsSet.insert(id);
            any = true;
        }
    }
    if (any)
        syncCredentials();
}

void DeviceStore::setPinStorageAvailable(bool available)
{
    if (m_pinStorageAvailable == available)
        return;
    m_pinStorageAvailable = available;
    emit pinStorageAvailableChanged();
}

void DeviceStore::publishPinsLater()
{
    // PINs read in one burst are published as one change.
    if (m_publishPending)
        return;
    m_publishPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_publishPending = false;
            emit savedDevicesChanged();
        },
        Qt::QueuedConnection);
}

bool DeviceStore::isPinPending(const QString &deviceId) const
{
    const auto found = m_pins.constFind(deviceId);
    return found != m_pins.constEnd() && found->state == PinEntry::State::reading;
}

bool DeviceStore::arePinsPending() const
{
    for (const PinEntry &entry : m_pins) {
        if (entry.state == PinEntry::State::reading)
            return true;
    }
    return false;
}

bool DeviceStore::finishCredentialWork(std::chrono::milliseconds timeout)
{
    const bool idle = m_credentialWorker->waitForIdle(timeout);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return idle;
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
    // A new or replaced record brings its own PIN (none: paired without one).
    if (index < 0 || !(m_savedDevices.at(index) == device))
        m_pinsSet.insert(device.id);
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
    m_pinsSet.insert(deviceId);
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
    if (!jpeg) {
        qCWarning(lcStore, "could not encode the background photo as JPEG");
        return std::nullopt;
    }
    const QString filename = backgroundFilenameFor(deviceId, m_unixSeconds());
    const std::optional<QString> path = backgroundImagePath(filename);
    if (!path || !m_images.writeFileAtomically(*path, *jpeg)) {
        qCWarning(lcStore, "could not save the background photo %s", qPrintable(filename));
        return std::nullopt;
    }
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
    return kStorageKey + QStringLiteral("_unreadable_%1.json").arg(number);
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
