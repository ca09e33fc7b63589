#include "MainViewModel.h"

#include "CarMotion.h"
#include "LeakDownTest.h"
#include "LeakThreshold.h"
#include "MirrorQueue.h"
#include "PresetMatch.h"
#include "PressureHistory.h"
#include "link/BleManager.h"
#include "link/CommandFormat.h"
#include "link/LineParser.h"
#include "model/DeviceStore.h"
#include "platform/DocumentsDirectory.h"
#include "platform/ImageCodec.h"
#include "platform/KeyValueStore.h"
#include "platform/Scheduler.h"

#include <QDir>
#include <QHash>
#include <QThread>

#include <cmath>
#include <utility>

namespace {

// A pressure as the controller receives it, with one decimal; none when it
// is not a finite number.
std::optional<float> asSent(float psi)
{
    if (!std::isfinite(psi))
        return std::nullopt;
    const std::optional<float> sent = LineParser::parseFloat(CommandFormat::psi(psi));
    if (!sent || !std::isfinite(*sent))
        return std::nullopt;
    return sent;
}

} // namespace

MainViewModel::MainViewModel(BleCentral &central, Scheduler &scheduler, KeyValueStore &keyValues,
                             CredentialStore &credentials, DocumentsDirectory &documents, ImageCodec &images,
                             std::function<qint64()> unixSeconds, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_keyValues(keyValues)
    , m_images(images)
    , m_mirror(std::make_unique<MirrorQueue>(this, &m_controllerGeneration))
{
    m_bleManager = new BleManager(central, scheduler, this);
    // Before the checks that follow it; deleted after them.
    m_leakThreshold = new LeakThreshold(keyValues, this);
    m_pressureHistory = new PressureHistory(scheduler, QDir(documents.path()).filePath(PressureHistory::kFolderName),
                                            unixSeconds, *m_leakThreshold, this);
    m_leakDownTest = new LeakDownTest(*m_bleManager, *m_pressureHistory, *m_leakThreshold, scheduler, this);
    m_deviceStore = new DeviceStore(keyValues, credentials, documents, images, std::move(unixSeconds), this);
    const std::optional<QByteArray> hint = keyValues.value(kFactoryPinHintKey);
    m_factoryPinHint = hint ? QString::fromUtf8(*hint) : kDefaultFactoryPinHint;
    connect(m_deviceStore, &DeviceStore::pinStorageAvailableChanged, this, &MainViewModel::pinSaveNoticeChanged);
    connect(m_deviceStore, &DeviceStore::unsavedPinsChanged, this, &MainViewModel::pinChangeNoticeChanged);
    connect(this, &MainViewModel::activeDeviceChanged, this, &MainViewModel::pinChangeNoticeChanged);
    connect(m_deviceStore, &DeviceStore::pinStored, this, [this](const QString &deviceId, bool ok) {
        if (!m_activeDevice || m_activeDevice->id != deviceId)
            return;
        // The sheet after a master login stays until the PIN is kept.
        if (ok && std::exchange(m_closeAfterMasterWhenStored, false))
            setShowChangePinAfterMaster(false);
        emit pinChangeStored(ok);
    });
    m_scheduler.repeat(this, kPinRetryInterval, [this] { m_deviceStore->retryUnsavedPins(); });
    setupBindings();
    startCarPhysicsTimer();
    m_scheduler.schedule(this, kStartupReconnectDelay, [this] { startupReconnect(); });
}

MainViewModel::~MainViewModel()
{
    m_animTimer.cancel();
    // Before the link they listen to: the test first, then the log, which
    // writes the second under way.
    delete std::exchange(m_leakDownTest, nullptr);
    delete std::exchange(m_pressureHistory, nullptr);
    for (QThread *load : std::as_const(m_photoLoads)) {
        load->wait();
        delete load;
    }
}

// --- Bindings -------------------------------------------------------------

namespace {

// Mirrors a source value of which each change matters: its value as it was
// when it changed, one event-loop turn later, and once for the value at
// subscription time.
template<typename Source, typename Signal, typename Getter, typename Apply>
void mirrorEach(MirrorQueue &queue, MainViewModel *target, Source *source, Signal signal, Getter getter, Apply apply,
                bool guarded)
{
    auto post = [&queue, target, source, getter, apply, guarded] {
        queue.post([target, value = (source->*getter)(), apply] { apply(target, value); }, guarded);
    };
    QObject::connect(source, signal, target, post);
    post();
}

// Mirrors a reading: however often it changes in a turn, the view model
// takes the value it has at the next one.
template<typename Source, typename Signal, typename Getter, typename Apply>
void mirrorLatest(MirrorQueue &queue, MainViewModel *target, Source *source, Signal signal, Getter getter, Apply apply)
{
    const int slot = queue.addLatest([target, source, getter, apply] { apply(target, (source->*getter)()); }, true);
    QObject::connect(source, signal, target, [&queue, slot] { queue.markLatest(slot); });
    queue.markLatest(slot);
}

} // namespace

void MainViewModel::setupBindings()
{
    BleManager *link = m_bleManager;
    MirrorQueue &q = *m_mirror;
    mirrorEach(
        q, this, m_deviceStore, &DeviceStore::savedDevicesChanged, &DeviceStore::savedDevices,
        [](MainViewModel *vm, const QList<SavedDevice> &devices) { vm->onStoreDevicesChanged(devices); }, false);
    mirrorEach(
        q, this, link, &BleManager::connectionStateChanged, &BleManager::connectionState,
        [](MainViewModel *vm, BleConnectionState state) { vm->onConnectionStateChanged(state); }, true);
    mirrorEach(
        q, this, link, &BleManager::connectedDeviceIdChanged, &BleManager::connectedDeviceId,
        [](MainViewModel *vm, const QString &id) { vm->onConnectedDeviceIdChanged(id); }, true);
    mirrorEach(
        q, this, link, &BleManager::statusMessageChanged, &BleManager::statusMessage,
        [](MainViewModel *vm, const QString &message) { vm->onStatusMessageChanged(message); }, true);

    mirrorLatest(q, this, link, &BleManager::relayStatesChanged, &BleManager::relayStates,
                 [](MainViewModel *vm, const QList<bool> &v) {
                     vm->m_relayStates = v;
                     emit vm->relayStatesChanged();
                 });
    mirrorLatest(q, this, link, &BleManager::pressuresChanged, &BleManager::pressures,
                 [](MainViewModel *vm, const QList<float> &v) {
                     vm->m_pressures = v;
                     emit vm->pressuresChanged();
                     vm->recordReading();
                 });
    mirrorLatest(q, this, link, &BleManager::voltagesChanged, &BleManager::voltages,
                 [](MainViewModel *vm, const QList<float> &v) {
                     vm->m_voltages = v;
                     emit vm->voltagesChanged();
                 });
    mirrorLatest(q, this, link, &BleManager::adsOkChanged, &BleManager::adsOk, [](MainViewModel *vm, bool v) {
        vm->m_adsOk = v;
        emit vm->adsOkChanged();
    });
    mirrorLatest(q, this, link, &BleManager::calibrationsChanged, &BleManager::calibrations,
                 [](MainViewModel *vm, const QList<SensorCal> &v) {
                     vm->m_calibrations = v;
                     emit vm->calibrationsChanged();
                 });
    mirrorLatest(q, this, link, &BleManager::holdStateChanged, &BleManager::holdState,
                 [](MainViewModel *vm, const HoldState &v) {
                     vm->m_holdState = v;
                     emit vm->holdStateChanged();
                     emit vm->activePresetIndexChanged();
                 });
    mirrorLatest(q, this, link, &BleManager::calSavedCounterChanged, &BleManager::calSavedCounter,
                 [](MainViewModel *vm, int v) {
                     vm->m_calSavedCounter = v;
                     emit vm->calSavedCounterChanged();
                 });
    mirrorLatest(q, this, link, &BleManager::scannedDevicesChanged, &BleManager::scannedDevices,
                 [](MainViewModel *vm, const QList<ScannedDevice> &v) {
                     vm->m_scannedDevices = v;
                     emit vm->scannedDevicesChanged();
                 });
    mirrorEach(
        q, this, link, &BleManager::soughtDeviceIdChanged, &BleManager::soughtDeviceId,
        [](MainViewModel *vm, const QString &id) {
            vm->m_soughtDeviceId = id;
            emit vm->connectSearchChanged();
        },
        true);
    connect(link, &BleManager::deviceNotFound, this,
            [this](const QString &id) { m_mirror->post([this, id] { setNotFoundDeviceId(id); }, true); });
    mirrorLatest(q, this, link, &BleManager::manualScanningChanged, &BleManager::manualScanning,
                 [](MainViewModel *vm, bool v) {
                     vm->m_manualScanning = v;
                     emit vm->manualScanningChanged();
                 });
}

void MainViewModel::onStoreDevicesChanged(const QList<SavedDevice> &devices)
{
    m_savedDevices = devices;
    emit savedDevicesChanged();
    updateReconnectionPins();
    if (m_activeDevice) {
        const QString id = m_activeDevice->id;
        std::optional<SavedDevice> refreshed;
        for (const SavedDevice &d : devices) {
            if (d.id == id) {
                refreshed = d;
                break;
            }
        }
        setActiveDevice(refreshed);
    } else {
        // The one the start-up reconnection looks for first.
        const QString lastUsed = lastUsedDeviceId();
        const auto last = std::find_if(devices.cbegin(), devices.cend(),
                                       [&](const SavedDevice &d) { return d.id == lastUsed; });
        if (last != devices.cend())
            setActiveDevice(*last);
        else
            setActiveDevice(devices.isEmpty() ? std::nullopt : std::optional<SavedDevice>(devices.first()));
    }
}

void MainViewModel::onConnectionStateChanged(BleConnectionState state)
{
    m_connectionState = state;
    emit connectionStateChanged();
    if (state != BleConnectionState::authenticated && state != BleConnectionState::scanning) {
        if (m_loginHandled)
            m_pressureHistory->sessionEnded();
        m_loginHandled = false;
    }
    switch (state) {
    case BleConnectionState::disconnected:
    case BleConnectionState::error:
        setShowPinDialog(false);
        break;
    case BleConnectionState::authenticating:
        // Asked only when the link has no PIN to send: a PIN in the store
        // or from an earlier attempt may not be the one this login uses.
        if (const auto pin = m_bleManager->pendingPin(); pin && !pin->isEmpty())
            break;
        // Not "no PIN" yet: the keyring is still answering; the start-up
        // reconnection goes on once it has.
        if (m_activeDevice && m_deviceStore->isPinPending(m_activeDevice->id))
            break;
        setShowPinDialog(true);
        break;
    case BleConnectionState::authenticated:
        setShowPinDialog(false);
        if (!std::exchange(m_loginHandled, true)) {
            loginSucceeded();
            if (m_activeDevice && lastUsedDeviceId() != m_activeDevice->id) {
                m_keyValues.setValue(kLastUsedDeviceKey, m_activeDevice->id.toUtf8());
                m_bleManager->setPreferredAutoDevice(m_activeDevice->id);
            }
            m_pressureHistory->sessionStarted();
        }
        break;
    case BleConnectionState::scanning:
    case BleConnectionState::connecting:
    case BleConnectionState::connected:
        break;
    }
}

void MainViewModel::loginSucceeded()
{
    if (m_pendingConnectScanned) {
        const ScannedDevice scanned = *m_pendingConnectScanned;
        const std::optional<QString> pinToSave = m_pendingSavePin ? m_pendingPinValue : std::nullopt;
        SavedDevice record =
            storedDevice(scanned.id).value_or(SavedDevice::newlyPaired(scanned.id, scanned.name, pinToSave));
        m_deviceStore->upsert(record);
        if (m_pendingSavePin && m_pendingPinValue)
            m_deviceStore->updatePin(scanned.id, m_pendingPinValue);
        setActiveDevice(storedDevice(scanned.id));
        setPendingConnectScanned(std::nullopt);
    } else if (m_activeDevice && m_pendingSavePin && m_pendingPinValue) {
        m_deviceStore->updatePin(m_activeDevice->id, m_pendingPinValue);
    }
}

void MainViewModel::onConnectedDeviceIdChanged(const QString &deviceId)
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
    if (!m_activeDevice || m_activeDevice->id != record->id) {
        setPendingConnectScanned(std::nullopt);
        setPendingPin(record->savedPin);
        setPendingSavePin(false);
    }
    setActiveDevice(record);
}

void MainViewModel::onStatusMessageChanged(const QString &message)
{
    m_statusMessage = message;
    emit statusMessageChanged();
    if (message == QLatin1String("MASTER_AUTH_OK")) {
        setShowPinDialog(false);
        setShowChangePinAfterMaster(true);
    } else if (message == QLatin1String("AUTH_FAIL")) {
        setPendingPin(std::nullopt);
        // Only a remembered PIN is forgotten: an entry the store does not use
        // (one the keyring kept from before a change) stays.
        if (m_activeDevice) {
            if (const auto stored = storedDevice(m_activeDevice->id); stored && stored->savedPin)
                m_deviceStore->updatePin(m_activeDevice->id, std::nullopt);
        }
        setShowPinDialog(true);
        setLoginRefusal(LoginRefusal::pin);
    } else if (message == QLatin1String("MASTER_AUTH_FAIL") && m_showPinDialog) {
        setLoginRefusal(LoginRefusal::masterPassword);
    }
}

// --- Start-up and motion ----------------------------------------------------

void MainViewModel::startupReconnect()
{
    // The link sends the PINs it is given: it gets them once they are read.
    if (m_deviceStore->arePinsPending()) {
        connect(m_deviceStore, &DeviceStore::pinsRead, this, &MainViewModel::startupReconnect,
                Qt::SingleShotConnection);
        return;
    }
    const QList<SavedDevice> devices = m_deviceStore->savedDevices();
    if (devices.isEmpty())
        return;
    QHash<QString, std::optional<QString>> pins;
    for (const SavedDevice &d : devices)
        pins.insert(d.id, d.savedPin);
    m_bleManager->setPreferredAutoDevice(lastUsedDeviceId());
    m_bleManager->startAutoScan(pins);
}

QString MainViewModel::lastUsedDeviceId() const
{
    const std::optional<QByteArray> stored = m_keyValues.value(kLastUsedDeviceKey);
    return stored ? QString::fromUtf8(*stored) : QString();
}

void MainViewModel::updateReconnectionPins()
{
    QHash<QString, std::optional<QString>> pins;
    for (const SavedDevice &d : m_deviceStore->savedDevices())
        pins.insert(d.id, d.savedPin);
    m_bleManager->updateAutoDevices(pins);
}

void MainViewModel::startCarPhysicsTimer()
{
    m_animTimer = m_scheduler.repeat(this, kMotionInterval, [this] { motionTick(); });
}

void MainViewModel::motionTick()
{
    const CarState next = CarMotion::step(m_carState, m_relayStates);
    // Exact comparison on purpose: an idle car assigns nothing.
    if (next.frontHeight == m_carState.frontHeight && next.rearHeight == m_carState.rearHeight)
        return;
    setCarState(next);
}

// --- Connect and PIN flows --------------------------------------------------

void MainViewModel::connectToDevice(const SavedDevice &device)
{
    if (m_deviceStore->isPinPending(device.id)) {
        // Connecting now would ask for a PIN the keyring is about to give.
        if (!m_connectWhenPinsRead) {
            connect(
                m_deviceStore, &DeviceStore::pinsRead, this,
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
    m_bleManager->connect(device.id, device.savedPin);
    // Not seen yet: the link looks for it and keeps the session in use; the
    // controller becomes the active one when the link starts connecting it.
    if (m_bleManager->soughtDeviceId() == device.id)
        return;
    setActiveDevice(device);
    setPendingConnectScanned(std::nullopt);
    setPendingPin(device.savedPin);
    setPendingSavePin(false);
}

void MainViewModel::connectToDeviceId(const QString &deviceId)
{
    if (const auto record = storedDevice(deviceId))
        connectToDevice(*record);
}

void MainViewModel::connectToScanned(const ScannedDevice &scanned, const QString &pin, bool savePin)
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
    m_deviceStore->upsert(record);
    setActiveDevice(storedDevice(scanned.id));
    m_bleManager->connect(scanned.id, pin);
}

void MainViewModel::connectToScannedId(const QString &deviceId, const QString &pin, bool savePin)
{
    if (const auto scanned = scannedDevice(deviceId))
        connectToScanned(*scanned, pin, savePin);
}

void MainViewModel::submitPin(const QString &pin, bool savePin)
{
    clearLoginRefusal();
    setPendingPinValue(pin);
    setPendingSavePin(savePin);
    m_bleManager->authenticate(pin);
}

void MainViewModel::submitMasterPassword(const QString &password)
{
    clearLoginRefusal();
    m_bleManager->sendMasterPassword(password);
}

bool MainViewModel::pinChangeIsSent() const
{
    return m_bleManager->connectionState() == BleConnectionState::authenticated;
}

void MainViewModel::changePin(const QString &newPin)
{
    // The link drops the write unless logged in; remembering a PIN the
    // controller never got would make the next login fail and forget it.
    const bool sent = m_bleManager->connectionState() == BleConnectionState::authenticated;
    m_bleManager->sendNewPin(newPin);
    // Remembered when it was, or when the login in progress asked for it
    // (the master route from the PIN sheet with its save switch on).
    if (sent && m_activeDevice && (m_activeDevice->savedPin || m_pendingSavePin))
        m_deviceStore->updatePin(m_activeDevice->id, newPin);
    // The attempt's PIN is remembered again after the next login; the
    // controller no longer takes the old one.
    if (sent && m_pendingPinValue)
        setPendingPin(newPin);
    m_closeAfterMasterWhenStored = m_showChangePinAfterMaster && isPinChangeBeingStored();
    if (!m_closeAfterMasterWhenStored)
        setShowChangePinAfterMaster(false);
}

void MainViewModel::deleteDevice(const SavedDevice &device)
{
    if (m_connectWhenPinsRead == device.id)
        m_connectWhenPinsRead.reset();
    if (m_activeDevice && m_activeDevice->id == device.id) {
        ++m_controllerGeneration;
        m_bleManager->disconnect();
        m_bleManager->clearReadings();
        setActiveDevice(std::nullopt);
    }
    // A pairing still waiting for its login would store the record again.
    if (m_pendingConnectScanned && m_pendingConnectScanned->id == device.id)
        setPendingConnectScanned(std::nullopt);
    if (device.backgroundFilename)
        m_deviceStore->deleteBackgroundImage(*device.backgroundFilename);
    QList<SavedDevice> kept;
    for (const SavedDevice &d : m_deviceStore->savedDevices()) {
        if (d.id != device.id)
            kept.append(d);
    }
    m_deviceStore->setSavedDevices(kept);
    m_deviceStore->persist();
    m_pressureHistory->removeLog(device.id);
    if (lastUsedDeviceId() == device.id) {
        m_keyValues.remove(kLastUsedDeviceKey);
        m_bleManager->setPreferredAutoDevice(QString());
    }
}

void MainViewModel::deleteDeviceId(const QString &deviceId)
{
    if (const auto record = storedDevice(deviceId))
        deleteDevice(*record);
}

void MainViewModel::setCustomBackgroundImage(const QImage &image)
{
    if (!m_activeDevice)
        return;
    const SavedDevice active = activeAsStored();
    // The new file first: a photo that cannot be stored leaves the old one
    // in place and named. The old one goes only once the list naming the new
    // one is stored, and not when the new one took its name (same second).
    const std::optional<QString> filename = m_deviceStore->saveBackgroundImage(image, active.id);
    if (!filename)
        return;
    const bool stored = m_deviceStore->updateCarInfo(active.id, active.carName, filename);
    if (stored && active.backgroundFilename && *active.backgroundFilename != *filename)
        m_deviceStore->deleteBackgroundImage(*active.backgroundFilename);
}

void MainViewModel::setCustomBackgroundImageFile(const QUrl &fileUrl)
{
    if (!m_activeDevice || !fileUrl.isLocalFile())
        return;
    const QString path = fileUrl.toLocalFile();
    const ImageCodec &images = m_images;
    QThread *load = QThread::create([this, path, &images] {
        std::optional<QImage> image;
        if (const auto bytes = images.readFile(path, ImageCodec::kMaxPhotoFileBytes))
            image = images.decode(*bytes);
        // The view model waits for this thread before it goes, so it is
        // still here to receive the result.
        QMetaObject::invokeMethod(
            this,
            [this, image] {
                if (image)
                    setCustomBackgroundImage(*image);
                emit backgroundImageFileLoaded();
            },
            Qt::QueuedConnection);
    });
    m_photoLoads.append(load);
    connect(load, &QThread::finished, this, [this, load] {
        m_photoLoads.removeOne(load);
        load->deleteLater();
    });
    load->start();
}

void MainViewModel::resetBackgroundImage()
{
    if (!m_activeDevice)
        return;
    const SavedDevice active = activeAsStored();
    if (active.backgroundFilename)
        m_deviceStore->deleteBackgroundImage(*active.backgroundFilename);
    m_deviceStore->updateCarInfo(active.id, active.carName, std::nullopt);
}

void MainViewModel::setCarName(const QString &carName)
{
    if (!m_activeDevice)
        return;
    // Cut to the limit, as the field cuts typing and pasting.
    m_deviceStore->updateCarInfo(m_activeDevice->id, cutToLength(carName, SavedDevice::kMaxCarNameLength),
                                 activeAsStored().backgroundFilename);
}

// --- Presets, hold and calibration -----------------------------------------

QList<PressurePreset> MainViewModel::presets() const
{
    return PressurePreset::shown(m_activeDevice ? m_activeDevice->presets : PressurePreset::defaults());
}

int MainViewModel::activePresetIndex() const
{
    return PresetMatch::indexFor(m_holdState, presets()).value_or(kNoPreset);
}

QString MainViewModel::activePresetName() const
{
    return PresetMatch::nameFor(PresetMatch::indexFor(m_holdState, presets()), presets());
}

QString MainViewModel::holdLine() const
{
    return tr("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  %1").arg(activePresetName());
}

void MainViewModel::savePreset(int index, const PressurePreset &preset)
{
    if (!m_activeDevice)
        return;
    if (index < 0 || index >= kPresetSlots)
        return;
    // Stored as the controller is sent it, so the stored preset, the card
    // refilled from it and the controller's report of the hold agree.
    const std::optional<float> front = asSent(preset.frontPsi);
    const std::optional<float> rear = asSent(preset.rearPsi);
    if (!front || !rear)
        return;
    QList<PressurePreset> list = activeAsStored().presets;
    const int heldBefore = PresetMatch::indexFor(m_holdState, list).value_or(kNoPreset);
    // A hand-edited list may be short: fill the missing slots with the defaults.
    const QList<PressurePreset> defaults = PressurePreset::defaults();
    while (list.size() <= index)
        list.append(defaults.value(list.size(), PressurePreset{int(list.size()), QString(), 0, 0}));
    const QString name = PressurePreset::storedName(index, cutToLength(preset.name, PressurePreset::kMaxNameLength));
    const PressurePreset stored{index, name, *front, *rear};
    list[index] = stored;
    if (!m_deviceStore->updatePresets(m_activeDevice->id, list))
        return;
    if (heldBefore == index)
        m_bleManager->holdOn(stored.frontPsi, stored.rearPsi);
}

void MainViewModel::savePresetValues(int index, const QString &name, float frontPsi, float rearPsi)
{
    savePreset(index, PressurePreset{index, name, frontPsi, rearPsi});
}

void MainViewModel::holdPreset(int index)
{
    const QList<PressurePreset> list = presets();
    if (index < 0 || index >= list.size())
        return;
    m_bleManager->holdOn(list.at(index).frontPsi, list.at(index).rearPsi);
}

void MainViewModel::holdOff()
{
    m_bleManager->holdOff();
}

void MainViewModel::setPresetHold(int index, bool on)
{
    if (on)
        holdPreset(index);
    else
        holdOff();
}

void MainViewModel::calibrateZero(int sensor)
{
    m_bleManager->calibrateZero(sensor);
}

void MainViewModel::calibrateSpan(int sensor, float referencePsi)
{
    m_bleManager->calibrateSpan(sensor, referencePsi);
}

void MainViewModel::calibrateReset(int sensor)
{
    m_bleManager->calibrateReset(sensor);
}

void MainViewModel::saveCalibration()
{
    m_bleManager->saveCalibration();
}

void MainViewModel::refreshCalibration()
{
    if (isAuthenticated())
        m_bleManager->requestCalibration();
}

// --- Property helpers -------------------------------------------------------

QString MainViewModel::connectionStateName() const
{
    return BleConnection::rawValue(m_connectionState);
}

QString MainViewModel::pinSaveNotice() const
{
    return m_deviceStore->pinStorageAvailable() ? QString() : tr(kPinNotSavableNotice);
}

QString MainViewModel::pinChangeNotice() const
{
    if (!m_activeDevice || !m_deviceStore->isPinUnsaved(m_activeDevice->id))
        return QString();
    return m_deviceStore->isUnsavedPinKnown(m_activeDevice->id) ? tr(kPinNotStoredNotice)
                                                                : tr(kPinNotStoredBeforeNotice);
}

bool MainViewModel::isPinChangeBeingStored() const
{
    return m_activeDevice && m_deviceStore->isPinBeingStored(m_activeDevice->id);
}

QString MainViewModel::activeDeviceId() const
{
    return m_activeDevice ? m_activeDevice->id : QString();
}

QString MainViewModel::activeDeviceName() const
{
    return m_activeDevice ? m_activeDevice->name : QString();
}

QString MainViewModel::activeCarName() const
{
    return m_activeDevice ? m_activeDevice->carName : SavedDevice::kDefaultCarName;
}

QString MainViewModel::activeBackgroundPath() const
{
    if (!m_activeDevice || !m_activeDevice->backgroundFilename)
        return QString();
    return m_deviceStore->backgroundImagePath(*m_activeDevice->backgroundFilename).value_or(QString());
}

void MainViewModel::setShowPinDialog(bool show)
{
    m_showPinDialog = show;
    emit showPinDialogChanged();
    // A refusal belongs to the sheet it was shown in.
    if (!show)
        clearLoginRefusal();
}

void MainViewModel::clearLoginRefusal()
{
    setLoginRefusal(LoginRefusal::none);
}

void MainViewModel::setLoginRefusal(LoginRefusal refusal)
{
    if (m_loginRefusal == refusal)
        return;
    m_loginRefusal = refusal;
    emit loginRefusalChanged();
}

void MainViewModel::setShowChangePinAfterMaster(bool show)
{
    m_showChangePinAfterMaster = show;
    emit showChangePinAfterMasterChanged();
}

void MainViewModel::setPendingSavePin(bool save)
{
    m_pendingSavePin = save;
    emit pendingSavePinChanged();
}

void MainViewModel::setPendingPinValue(const QString &pin)
{
    setPendingPin(pin);
}

void MainViewModel::setPendingPin(const std::optional<QString> &pin)
{
    m_pendingPinValue = pin;
    emit pendingPinValueChanged();
}

void MainViewModel::setPendingConnectScanned(const std::optional<ScannedDevice> &scanned)
{
    m_pendingConnectScanned = scanned;
    emit pendingConnectScannedChanged();
}

void MainViewModel::recordReading()
{
    if (!isAuthenticated() || !m_adsOk || m_pressures.size() != PressureSample::kSensorCount)
        return;
    // The mirror is a turn late: a switch to another controller has already
    // made it active while its mirrored state still says logged in, and the
    // readings cleared by the switch would go to its log. Only what the link
    // reads now from the active controller, logged in, is a reading of it.
    if (!m_activeDevice || m_bleManager->connectionState() != BleConnectionState::authenticated
        || m_bleManager->connectedDeviceId() != m_activeDevice->id)
        return;
    quint8 relays = 0;
    for (int i = 0; i < m_relayStates.size() && i < PressureSample::kRelayCount; ++i)
        relays |= m_relayStates.at(i) ? quint8(1 << i) : 0;
    m_pressureHistory->record({m_pressures.at(0), m_pressures.at(1), m_pressures.at(2)}, relays, m_holdState.active);
}

void MainViewModel::setActiveDevice(const std::optional<SavedDevice> &device)
{
    m_pressureHistory->setController(device ? device->id : QString());
    m_activeDevice = device;
    emit activeDeviceChanged();
    emit presetsChanged();
    emit activePresetIndexChanged();
}

void MainViewModel::setNotFoundDeviceId(const QString &deviceId)
{
    if (m_notFoundDeviceId == deviceId)
        return;
    m_notFoundDeviceId = deviceId;
    emit connectSearchChanged();
}

void MainViewModel::setCarState(const CarState &state)
{
    m_carState = state;
    emit carStateChanged();
}

// The active record as the store holds it now: the mirror follows one turn
// late, and a change built on it would undo one made earlier in this turn.
SavedDevice MainViewModel::activeAsStored() const
{
    return storedDevice(m_activeDevice->id).value_or(*m_activeDevice);
}

std::optional<SavedDevice> MainViewModel::storedDevice(const QString &deviceId) const
{
    for (const SavedDevice &d : m_deviceStore->savedDevices()) {
        if (d.id == deviceId)
            return d;
    }
    return std::nullopt;
}

std::optional<ScannedDevice> MainViewModel::scannedDevice(const QString &deviceId) const
{
    for (const ScannedDevice &s : m_bleManager->scannedDevices()) {
        if (s.id == deviceId)
            return s;
    }
    return std::nullopt;
}
