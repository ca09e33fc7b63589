#include "LoginFlow.h"

#include "link/BleManager.h"
#include "model/DeviceStore.h"
#include "platform/KeyValueStore.h"
#include "platform/Scheduler.h"

#include <utility>

LoginFlow::LoginFlow(BleManager &link, DeviceStore &store, KeyValueStore &keyValues, Scheduler &scheduler,
                     ActiveController active, QObject *parent)
    : QObject(parent), m_link(link), m_store(store), m_keyValues(keyValues), m_active(std::move(active))
{
    const std::optional<QByteArray> hint = keyValues.value(kFactoryPinHintKey);
    m_factoryPinHint = hint ? QString::fromUtf8(*hint) : kDefaultFactoryPinHint;
    connect(&m_store, &DeviceStore::pinStorageAvailableChanged, this, &LoginFlow::pinSaveNoticeChanged);
    connect(&m_store, &DeviceStore::unsavedPinsChanged, this, &LoginFlow::pinChangeNoticeChanged);
    connect(&m_store, &DeviceStore::pinStored, this, [this](const QString &deviceId, bool ok) {
        const std::optional<SavedDevice> active = m_active.get();
        if (!active || active->id != deviceId)
            return;
        // The sheet after a master login stays until the PIN is kept.
        if (ok && std::exchange(m_closeAfterMasterWhenStored, false))
            setShowChangePinAfterMaster(false);
        emit pinChangeStored(ok);
    });
    scheduler.repeat(this, kPinRetryInterval, [this] { m_store.retryUnsavedPins(); });
}

// --- Connecting -------------------------------------------------------------

void LoginFlow::connectToDevice(const SavedDevice &device)
{
    if (m_store.isPinPending(device.id)) {
        // Connecting now would ask for a PIN the keyring is about to give.
        if (!m_connectWhenPinsRead) {
            connect(
                &m_store, &DeviceStore::pinsRead, this,
                [this] {
                    if (const auto id = std::exchange(m_connectWhenPinsRead, std::nullopt))
                        connectToDeviceId(*id);
                },
                Qt::SingleShotConnection);
        }
        m_connectWhenPinsRead = device.id;
        return;
    }
    m_connectWhenPinsRead.reset();
    clearLoginRefusal();
    setNotFoundDeviceId(QString());
    m_link.connect(device.id, device.savedPin);
    // Not seen yet: the link looks for it and keeps the session in use; the
    // controller becomes the active one when the link starts connecting it.
    if (m_link.soughtDeviceId() == device.id)
        return;
    m_active.set(device);
    setPendingConnectScanned(std::nullopt);
    setPendingPin(device.savedPin);
    setPendingSavePin(false);
}

void LoginFlow::connectToDeviceId(const QString &deviceId)
{
    if (const auto record = storedDevice(deviceId))
        connectToDevice(*record);
}

void LoginFlow::connectToScanned(const ScannedDevice &scanned, const QString &pin, bool savePin)
{
    clearLoginRefusal();
    m_connectWhenPinsRead.reset();
    setNotFoundDeviceId(QString());
    setPendingConnectScanned(scanned);
    setPendingPin(pin);
    setPendingSavePin(savePin);
    const std::optional<QString> pinToSave = savePin ? std::optional<QString>(pin) : std::nullopt;
    // Pairing again is about the name and the PIN; the car name, presets and
    // photo of a remembered controller stay, whatever the login brings.
    SavedDevice record =
        storedDevice(scanned.id).value_or(SavedDevice::newlyPaired(scanned.id, scanned.name, pinToSave));
    record.name = scanned.name;
    record.savedPin = pinToSave;
    m_store.upsert(record);
    m_active.set(storedDevice(scanned.id));
    m_link.connect(scanned.id, pin);
}

void LoginFlow::submitPin(const QString &pin, bool savePin)
{
    clearLoginRefusal();
    setPendingPinValue(pin);
    setPendingSavePin(savePin);
    m_link.authenticate(pin);
}

void LoginFlow::submitMasterPassword(const QString &password)
{
    clearLoginRefusal();
    m_link.sendMasterPassword(password);
}

bool LoginFlow::pinChangeIsSent() const
{
    return m_link.connectionState() == BleConnectionState::authenticated;
}

void LoginFlow::changePin(const QString &newPin)
{
    // The link drops the write unless logged in; remembering a PIN the
    // controller never got would make the next login fail and forget it.
    const bool sent = pinChangeIsSent();
    m_link.sendNewPin(newPin);
    const std::optional<SavedDevice> active = m_active.get();
    // Remembered when it was, or when the login in progress asked for it
    // (the master route from the PIN sheet with its save switch on).
    if (sent && active && (active->savedPin || m_pendingSavePin))
        m_store.updatePin(active->id, newPin);
    // The attempt's PIN is remembered again after the next login; the
    // controller no longer takes the old one.
    if (sent && m_pendingPinValue)
        setPendingPin(newPin);
    m_closeAfterMasterWhenStored = m_showChangePinAfterMaster && isPinChangeBeingStored();
    if (!m_closeAfterMasterWhenStored)
        setShowChangePinAfterMaster(false);
}

bool LoginFlow::isPinChangeBeingStored() const
{
    const std::optional<SavedDevice> active = m_active.get();
    return active && m_store.isPinBeingStored(active->id);
}

void LoginFlow::forgetDevice(const QString &deviceId)
{
    if (m_connectWhenPinsRead == deviceId)
        m_connectWhenPinsRead.reset();
    // A pairing still waiting for its login would store the record again.
    if (m_pendingConnectScanned && m_pendingConnectScanned->id == deviceId)
        setPendingConnectScanned(std::nullopt);
    if (lastUsedDeviceId() == deviceId) {
        m_keyValues.remove(kLastUsedDeviceKey);
        m_link.setPreferredAutoDevice(QString());
    }
}

// --- The link's changes -------------------------------------------------------

void LoginFlow::connectionStateDelivered(BleConnectionState state)
{
    switch (state) {
    case BleConnectionState::disconnected:
    case BleConnectionState::error:
        setShowPinDialog(false);
        break;
    case BleConnectionState::authenticating: {
        // Asked only when the link has no PIN to send: a PIN in the store
        // or from an earlier attempt may not be the one this login uses.
        if (const auto pin = m_link.pendingPin(); pin && !pin->isEmpty())
            break;
        // Not "no PIN" yet: the keyring is still answering; the start-up
        // reconnection goes on once it has.
        const std::optional<SavedDevice> active = m_active.get();
        if (active && m_store.isPinPending(active->id))
            break;
        setShowPinDialog(true);
        break;
    }
    case BleConnectionState::authenticated:
        setShowPinDialog(false);
        break;
    case BleConnectionState::scanning:
    case BleConnectionState::connecting:
    case BleConnectionState::connected:
        break;
    }
}

void LoginFlow::loginDelivered()
{
    if (m_pendingConnectScanned) {
        const ScannedDevice scanned = *m_pendingConnectScanned;
        const std::optional<QString> pinToSave = m_pendingSavePin ? m_pendingPinValue : std::nullopt;
        SavedDevice record =
            storedDevice(scanned.id).value_or(SavedDevice::newlyPaired(scanned.id, scanned.name, pinToSave));
        m_store.upsert(record);
        if (m_pendingSavePin && m_pendingPinValue)
            m_store.updatePin(scanned.id, m_pendingPinValue);
        m_active.set(storedDevice(scanned.id));
        setPendingConnectScanned(std::nullopt);
    } else if (const std::optional<SavedDevice> active = m_active.get();
               active && m_pendingSavePin && m_pendingPinValue) {
        m_store.updatePin(active->id, m_pendingPinValue);
    }
    const std::optional<SavedDevice> active = m_active.get();
    if (active && lastUsedDeviceId() != active->id) {
        m_keyValues.setValue(kLastUsedDeviceKey, active->id.toUtf8());
        m_link.setPreferredAutoDevice(active->id);
    }
}

void LoginFlow::connectedDeviceIdDelivered(const QString &deviceId)
{
    if (deviceId.isEmpty())
        return;
    if (deviceId == m_notFoundDeviceId)
        setNotFoundDeviceId(QString());
    const auto record = storedDevice(deviceId);
    if (!record)
        return;
    // The automatic search found another controller: the login attempt in
    // progress was for the one before, and must not be remembered for this one.
    const std::optional<SavedDevice> active = m_active.get();
    if (!active || active->id != record->id) {
        setPendingConnectScanned(std::nullopt);
        setPendingPin(record->savedPin);
        setPendingSavePin(false);
    }
    m_active.set(record);
}

void LoginFlow::loginAnswerDelivered(bool masterPassword, bool accepted)
{
    if (masterPassword && accepted) {
        setShowPinDialog(false);
        setShowChangePinAfterMaster(true);
    } else if (!masterPassword && !accepted) {
        setPendingPin(std::nullopt);
        // Only a remembered PIN is forgotten: an entry the store does not use
        // (one the keyring kept from before a change) stays.
        if (const std::optional<SavedDevice> active = m_active.get()) {
            if (const auto stored = storedDevice(active->id); stored && stored->savedPin)
                m_store.updatePin(active->id, std::nullopt);
        }
        setShowPinDialog(true);
        setLoginRefusal(LoginRefusal::pin);
    } else if (masterPassword && m_showPinDialog) {
        setLoginRefusal(LoginRefusal::masterPassword);
    }
}

void LoginFlow::deviceNotFoundDelivered(const QString &deviceId)
{
    setNotFoundDeviceId(deviceId);
}

// --- Properties -------------------------------------------------------------

QString LoginFlow::pinSaveNotice() const
{
    return m_store.pinStorageAvailable() ? QString() : tr(kPinNotSavableNotice);
}

QString LoginFlow::pinChangeNotice() const
{
    const std::optional<SavedDevice> active = m_active.get();
    if (!active || !m_store.isPinUnsaved(active->id))
        return QString();
    return m_store.isUnsavedPinKnown(active->id) ? tr(kPinNotStoredNotice) : tr(kPinNotStoredBeforeNotice);
}

QString LoginFlow::lastUsedDeviceId() const
{
    const std::optional<QByteArray> stored = m_keyValues.value(kLastUsedDeviceKey);
    return stored ? QString::fromUtf8(*stored) : QString();
}

void LoginFlow::setShowPinDialog(bool show)
{
    m_showPinDialog = show;
    emit showPinDialogChanged();
    // A refusal belongs to the sheet it was shown in.
    if (!show)
        clearLoginRefusal();
}

void LoginFlow::setShowChangePinAfterMaster(bool show)
{
    m_showChangePinAfterMaster = show;
    emit showChangePinAfterMasterChanged();
}

void LoginFlow::clearLoginRefusal()
{
    setLoginRefusal(LoginRefusal::none);
}

void LoginFlow::setLoginRefusal(LoginRefusal refusal)
{
    if (m_loginRefusal == refusal)
        return;
    m_loginRefusal = refusal;
    emit loginRefusalChanged();
}

void LoginFlow::setPendingSavePin(bool save)
{
    m_pendingSavePin = save;
    emit pendingSavePinChanged();
}

void LoginFlow::setPendingPin(const std::optional<QString> &pin)
{
    m_pendingPinValue = pin;
    emit pendingPinValueChanged();
}

void LoginFlow::setPendingConnectScanned(const std::optional<ScannedDevice> &scanned)
{
    m_pendingConnectScanned = scanned;
    emit pendingConnectScannedChanged();
}

void LoginFlow::setNotFoundDeviceId(const QString &deviceId)
{
    if (m_notFoundDeviceId == deviceId)
        return;
    m_notFoundDeviceId = deviceId;
    emit notFoundDeviceIdChanged();
}

std::optional<SavedDevice> LoginFlow::storedDevice(const QString &deviceId) const
{
    for (const SavedDevice &d : m_store.savedDevices()) {
        if (d.id == deviceId)
            return d;
    }
    return std::nullopt;
}
