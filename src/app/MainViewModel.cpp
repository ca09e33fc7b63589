/*
 * Keeps the state the screens bind to and turns their actions into store changes and link
 * commands. What the link and the store report passes through one MirrorQueue; most handlers write
 * it to m_link and mark the part they assigned, and publishLink() then tells the screens. Saved
 * records travel in a loop: an action writes to the store, and onStoreDevicesChanged() brings the
 * result back into m_activeDevice. Between the two that copy can be out of date, so changes to a
 * record start from activeAsStored().
 */
#include "MainViewModel.h"

#include "CarMotion.h"
#include "LeakDownTest.h"
#include "LeakThreshold.h"
#include "LoginFlow.h"
#include "MirrorQueue.h"
#include "PresetMatch.h"
#include "PressureHistory.h"
#include "link/BleManager.h"
#include "link/CommandFormat.h"
#include "link/LineParser.h"
#include "model/DeviceStore.h"
#include "platform/DocumentsDirectory.h"
#include "platform/ImageCodec.h"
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
    // Formatting and parsing back gives exactly the value the command text carries, whatever way
    // the formatter shortens it: 42.04 becomes the text 42.0 and then the float 42.0.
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
    , m_images(images)
    , m_mirror(std::make_unique<MirrorQueue>(this, &m_controllerGeneration))
{
    // The parts are built in the order they need each other: the checks take the link, the
    // threshold and the log by reference, and the login flow takes the link and the store.
    m_bleManager = new BleManager(central, scheduler, this);
    // Before the checks that follow it; deleted after them.
    m_leakThreshold = new LeakThreshold(keyValues, this);
    m_pressureHistory = new PressureHistory(scheduler, QDir(documents.path()).filePath(PressureHistory::kFolderName),
                                            unixSeconds, *m_leakThreshold, this);
    m_leakDownTest = new LeakDownTest(*m_bleManager, *m_pressureHistory, *m_leakThreshold, scheduler, this);
    // unixSeconds is moved from only here, after the log has been given it; the other way round
    // the log would receive a moved-from function.
    m_deviceStore = new DeviceStore(keyValues, credentials, documents, images, std::move(unixSeconds), this);
    // The flow gets two functions instead of a copy of the active controller, so m_activeDevice
    // stays the one place that holds it and each change the flow makes goes through
    // setActiveDevice() with its signals.
    m_loginFlow = new LoginFlow(*m_bleManager, *m_deviceStore, keyValues, scheduler,
                                {[this] { return m_activeDevice; },
                                 [this](const std::optional<SavedDevice> &device) { setActiveDevice(device); }},
                                this);
    // The notice is about the active controller's PIN, so choosing another controller can change
    // it without any change in the flow itself.
    connect(this, &MainViewModel::activeDeviceChanged, m_loginFlow, &LoginFlow::pinChangeNoticeChanged);
    // Comes after all the parts exist: it reads the store and the link at once, and its handlers
    // use the login flow, the log and the leak test.
    setupBindings();
    startCarPhysicsTimer();
    m_scheduler.schedule(this, kStartupReconnectDelay, [this] { startupReconnect(); });
}

MainViewModel::~MainViewModel()
{
    // Stops motionTick() before the members it uses go.
    m_animTimer.cancel();
    // Before the link they listen to: the test first, then the log, which
    // writes the second under way.
    delete std::exchange(m_leakDownTest, nullptr);
    // The exchange clears the member before the destructor runs, and deleting a child takes it off
    // the parent's list, so QObject does not delete it a second time.
    delete std::exchange(m_pressureHistory, nullptr);
    // A load that has ended but whose finished() has not been handled yet is still in the list;
    // wait() returns at once for it. One still running uses this object and the codec, so the
    // destructor blocks until it is done.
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
    // The value is read when the signal fires and travels inside the posted call. If a source goes
    // from A to B to C within one turn, apply runs for B and then for C; reading it at delivery
    // would give C twice and lose B.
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
    // The getter runs at delivery, not when the signal fires, so three changes in one turn mark
    // the same slot and apply once with the third value.
    const int slot = queue.addLatest([target, source, getter, apply] { apply(target, (source->*getter)()); }, true);
    QObject::connect(source, signal, target, [&queue, slot] { queue.markLatest(slot); });
    // Marked once without a signal, so the value the source already has is mirrored too.
    queue.markLatest(slot);
}

} // namespace

void MainViewModel::setupBindings()
{
    BleManager *link = m_bleManager;
    MirrorQueue &q = *m_mirror;
    // The reading handlers below only mark their part and rely on this call to publish them
    // together. Handlers of states and status lines publish themselves.
    q.setDelivered([this] { publishLink(); });
    // Not guarded, unlike the link's values: deleteDevice() raises the generation and then changes
    // the list, and a list posted earlier belongs to the store, not to the deleted controller.
    mirrorEach(
        q, this, m_deviceStore, &DeviceStore::savedDevicesChanged, &DeviceStore::savedDevices,
        [](MainViewModel *vm, const QList<SavedDevice> &devices) { vm->onStoreDevicesChanged(devices); }, false);
    mirrorEach(
        q, this, link, &BleManager::connectionStateChanged, &BleManager::connectionState,
        [](MainViewModel *vm, BleConnectionState state) { vm->onConnectionStateChanged(state); }, true);
    mirrorEach(
        q, this, link, &BleManager::connectedDeviceIdChanged, &BleManager::connectedDeviceId,
        [](MainViewModel *vm, const QString &id) { vm->m_loginFlow->connectedDeviceIdDelivered(id); }, true);
    mirrorEach(
        q, this, link, &BleManager::statusMessageChanged, &BleManager::statusMessage,
        [](MainViewModel *vm, const QString &message) {
            vm->m_link.statusMessage = message;
            vm->touched(LinkState::Part::statusMessage);
            // Published at once, so that two messages delivered in the same turn are each seen;
            // left to the end of the delivery, the second would overwrite the first.
            vm->publishLink();
        },
        true);
    // Between the status line and the state it brings, as the link tells them.
    connect(link, &BleManager::loginAnswered, this, [this](BleManager::Credential credential, bool accepted) {
        // An answer is an event with no getter to mirror, so it is posted by hand with its
        // arguments. Going through the same queue keeps its place among the state changes around
        // it.
        m_mirror->post(
            [this, credential, accepted] {
                m_loginFlow->loginAnswerDelivered(credential == BleManager::Credential::masterPassword, accepted);
            },
            true);
    });

    mirrorLatest(q, this, link, &BleManager::relayStatesChanged, &BleManager::relayStates,
                 [](MainViewModel *vm, const QList<bool> &v) {
                     vm->m_link.relayStates = v;
                     vm->touched(LinkState::Part::relayStates);
                 });
    mirrorLatest(q, this, link, &BleManager::pressuresChanged, &BleManager::pressures,
                 [](MainViewModel *vm, const QList<float> &v) {
                     vm->m_link.pressures = v;
                     vm->touched(LinkState::Part::pressures);
                     // The pressures trigger the log entry; relays, hold and sensor state are
                     // added from what m_link holds at that moment.
                     vm->recordReading();
                 });
    mirrorLatest(q, this, link, &BleManager::voltagesChanged, &BleManager::voltages,
                 [](MainViewModel *vm, const QList<float> &v) {
                     vm->m_link.voltages = v;
                     vm->touched(LinkState::Part::voltages);
                 });
    mirrorLatest(q, this, link, &BleManager::adsOkChanged, &BleManager::adsOk, [](MainViewModel *vm, bool v) {
        vm->m_link.adsOk = v;
        vm->touched(LinkState::Part::adsOk);
    });
    mirrorLatest(q, this, link, &BleManager::calibrationsChanged, &BleManager::calibrations,
                 [](MainViewModel *vm, const QList<SensorCal> &v) {
                     vm->m_link.calibrations = v;
                     vm->touched(LinkState::Part::calibrations);
                 });
    mirrorLatest(q, this, link, &BleManager::holdStateChanged, &BleManager::holdState,
                 [](MainViewModel *vm, const HoldState &v) {
                     vm->m_link.holdState = v;
                     vm->touched(LinkState::Part::holdState);
                     // The held slot, its name and the hold line are worked out from the hold
                     // state, so they change with it although no preset did.
                     emit vm->activePresetIndexChanged();
                 });
    mirrorLatest(q, this, link, &BleManager::calSavedCounterChanged, &BleManager::calSavedCounter,
                 [](MainViewModel *vm, int v) {
                     vm->m_link.calSavedCounter = v;
                     vm->touched(LinkState::Part::calSavedCounter);
                 });
    mirrorLatest(q, this, link, &BleManager::scannedDevicesChanged, &BleManager::scannedDevices,
                 [](MainViewModel *vm, const QList<ScannedDevice> &v) {
                     vm->m_link.scannedDevices = v;
                     vm->touched(LinkState::Part::scannedDevices);
                 });
    mirrorEach(
        q, this, link, &BleManager::soughtDeviceIdChanged, &BleManager::soughtDeviceId,
        [](MainViewModel *vm, const QString &id) {
            vm->m_link.soughtDeviceId = id;
            vm->touched(LinkState::Part::soughtDeviceId);
            vm->publishLink();
        },
        true);
    connect(link, &BleManager::deviceNotFound, this, [this](const QString &id) {
        // Posted through the queue rather than handled directly, so it cannot overtake the sought
        // identifier and the states signalled before it.
        m_mirror->post([this, id] { m_loginFlow->deviceNotFoundDelivered(id); }, true);
    });
    mirrorLatest(q, this, link, &BleManager::manualScanningChanged, &BleManager::manualScanning,
                 [](MainViewModel *vm, bool v) {
                     vm->m_link.manualScanning = v;
                     vm->touched(LinkState::Part::manualScanning);
                 });
}

void MainViewModel::publishLink()
{
    // Emptied before anyone is told: a slot that leads back here finds nothing left to publish,
    // and parts touched meanwhile are kept for the next call.
    const LinkState::Parts parts = std::exchange(m_touched, {});
    if (!parts)
        return;
    // The test judges the state the screens show, with the samples taken from it.
    m_leakDownTest->linkDelivered(m_link);
    emit linkChanged(parts);
}

// Keeps the active record in step with the saved list, or chooses one when there is none. An
// active controller no longer in the list becomes none; the choice of another is made by a later
// delivery that finds none active. After deleteDevice() has cleared the active one, the shortened
// list arrives here and the controller used last, or else the first, takes over.
void MainViewModel::onStoreDevicesChanged(const QList<SavedDevice> &devices)
{
    // Hands over the store's present list, not the delivered one, which may be a turn old. Done
    // before the choice below, whatever that turns out to be.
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
        const QString lastUsed = m_loginFlow->lastUsedDeviceId();
        const auto last = std::find_if(devices.cbegin(), devices.cend(),
                                       [&](const SavedDevice &d) { return d.id == lastUsed; });
        if (last != devices.cend())
            setActiveDevice(*last);
        else
            setActiveDevice(devices.isEmpty() ? std::nullopt : std::optional<SavedDevice>(devices.first()));
    }
}

// The order matters: the screens get the new state first, then a finished session is closed in the
// log, then the login flow reacts, and only then do the steps of a new login run.
void MainViewModel::onConnectionStateChanged(BleConnectionState state)
{
    m_link.connectionState = state;
    touched(LinkState::Part::connectionState);
    publishLink();
    // Scanning does not end a login. Authenticated, scanning, authenticated runs the login steps
    // once; with any other state in between they run again at the second authenticated.
    if (state != BleConnectionState::authenticated && state != BleConnectionState::scanning) {
        // Only a login that was handled opened a session, so sessionEnded() pairs with an earlier
        // sessionStarted() and a failed attempt does not reach the log.
        if (m_loginHandled)
            m_pressureHistory->sessionEnded();
        m_loginHandled = false;
    }
    m_loginFlow->connectionStateDelivered(state);
    // The exchange runs only when the state is authenticated, because of the short-circuit; it
    // returns the old flag and sets it in one step, so a repeated authenticated state does nothing
    // more.
    if (state == BleConnectionState::authenticated && !std::exchange(m_loginHandled, true)) {
        m_loginFlow->loginDelivered();
        m_pressureHistory->sessionStarted();
    }
}

// --- Start-up and motion ----------------------------------------------------

void MainViewModel::startupReconnect()
{
    // The link sends the PINs it is given: it gets them once they are read.
    if (m_deviceStore->arePinsPending()) {
        // Calls this function again once the PINs are read. Single-shot, because a lasting
        // connection would start another automatic scan at each later pinsRead().
        connect(m_deviceStore, &DeviceStore::pinsRead, this, &MainViewModel::startupReconnect,
                Qt::SingleShotConnection);
        return;
    }
    const QList<SavedDevice> devices = m_deviceStore->savedDevices();
    if (devices.isEmpty())
        return;
    QHash<QString, std::optional<QString>> pins;
    // A controller without a saved PIN is entered too, with no value, so the link still learns
    // that it is a saved one.
    for (const SavedDevice &d : devices)
        pins.insert(d.id, d.savedPin);
    // Set before the scan starts, so the preference already holds for the first controllers found.
    m_bleManager->setPreferredAutoDevice(m_loginFlow->lastUsedDeviceId());
    m_bleManager->startAutoScan(pins);
}

void MainViewModel::updateReconnectionPins()
{
    QHash<QString, std::optional<QString>> pins;
    for (const SavedDevice &d : m_deviceStore->savedDevices())
        pins.insert(d.id, d.savedPin);
    // Sent even when the list is empty, unlike at start-up: deleting the last controller has to
    // reach a reconnection already under way.
    m_bleManager->updateAutoDevices(pins);
}

void MainViewModel::startCarPhysicsTimer()
{
    // The member holds the handle so that the destructor can cancel the ticks; at 35 ms there are
    // about 29 a second.
    m_animTimer = m_scheduler.repeat(this, kMotionInterval, [this] { motionTick(); });
}

void MainViewModel::motionTick()
{
    const CarState next = CarMotion::step(m_carState, m_link.relayStates);
    // Exact comparison on purpose: an idle car assigns nothing.
    if (next.frontHeight == m_carState.frontHeight && next.rearHeight == m_carState.rearHeight)
        return;
    setCarState(next);
}

// --- Saved controllers ------------------------------------------------------

void MainViewModel::deleteDevice(const SavedDevice &device)
{
    // First, so that the disconnect below does not meet a login attempt or a last-used entry that
    // still names this controller.
    m_loginFlow->forgetDevice(device.id);
    if (m_activeDevice && m_activeDevice->id == device.id) {
        // Raised before the disconnect: values posted up to now are dropped, while the changes
        // signalled by the two calls below carry the new generation and are delivered. Raised
        // after them, it would also drop those, and the screens would keep showing the old state
        // and readings.
        ++m_controllerGeneration;
        m_bleManager->disconnect();
        m_bleManager->clearReadings();
        setActiveDevice(std::nullopt);
    }
    if (device.backgroundFilename)
        m_deviceStore->deleteBackgroundImage(*device.backgroundFilename);
    // Built from the store's present list, so a change made earlier in this turn to another
    // controller is kept.
    QList<SavedDevice> kept;
    for (const SavedDevice &d : m_deviceStore->savedDevices()) {
        if (d.id != device.id)
            kept.append(d);
    }
    m_deviceStore->setSavedDevices(kept);
    m_deviceStore->persist();
    // By now the log no longer has this controller as its current one, since setActiveDevice()
    // above took it away if it was active.
    m_pressureHistory->removeLog(device.id);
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
    // The car name and the photo are written together, so the stored name is passed along to keep
    // it.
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
    // The worker only reads and decodes; the record and the signals are touched in the queued
    // call, which runs on the view model's thread. The codec is captured by reference and has to
    // outlive the load.
    QThread *load = QThread::create([this, path, &images] {
        std::optional<QImage> image;
        if (const auto bytes = images.readFile(path, ImageCodec::kMaxPhotoFileBytes))
            image = images.decode(*bytes);
        // The view model waits for this thread before it goes, so it is
        // still here to receive the result.
        QMetaObject::invokeMethod(
            this,
            [this, image] {
                // Empty when the file could not be read within the size limit or did not decode;
                // the photo in use then stays.
                if (image)
                    setCustomBackgroundImage(*image);
                // Emitted in either case, so a screen waiting for the load is released after a
                // failure too.
                emit backgroundImageFileLoaded();
            },
            Qt::QueuedConnection);
    });
    m_photoLoads.append(load);
    // With this object as context the slot runs on its own thread, so m_photoLoads is changed from
    // one thread only and needs no lock.
    connect(load, &QThread::finished, this, [this, load] {
        m_photoLoads.removeOne(load);
        load->deleteLater();
    });
    // Started last: the load is already listed for the destructor to wait for, and its finished()
    // is already connected.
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

// The photo name is written along with the car name, so it comes from the store; the mirrored
// record could put back a photo replaced earlier in this turn.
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
    // The index is worked out on each read from the mirrored hold state and the list in effect, so
    // there is no stored value to keep up to date.
    return PresetMatch::indexFor(m_link.holdState, presets()).value_or(kNoPreset);
}

QString MainViewModel::activePresetName() const
{
    return PresetMatch::nameFor(PresetMatch::indexFor(m_link.holdState, presets()), presets());
}

QString MainViewModel::holdLine() const
{
    return tr("AUTOMATA NYOMÁSTARTÁS AKTÍV  •  %1").arg(activePresetName());
}

void MainViewModel::savePreset(int index, const PressurePreset &preset)
{
    if (!m_activeDevice)
        return;
    // Slots are 0 to kPresetSlots - 1, that is 0 to 3. The upper limit also bounds the filling
    // loop below.
    if (index < 0 || index >= kPresetSlots)
        return;
    // Stored as the controller is sent it, so the stored preset, the card
    // refilled from it and the controller's report of the hold agree.
    const std::optional<float> front = asSent(preset.frontPsi);
    const std::optional<float> rear = asSent(preset.rearPsi);
    if (!front || !rear)
        return;
    QList<PressurePreset> list = activeAsStored().presets;
    // Looked up in the old list, before the slot is replaced. If slot 1 is held at 30 and 28 and
    // is being saved as 40 and 28, the new list no longer matches what the controller holds, and
    // the hold would not be sent again.
    const int heldBefore = PresetMatch::indexFor(m_link.holdState, list).value_or(kNoPreset);
    // A hand-edited list may be short: fill the missing slots with the defaults.
    const QList<PressurePreset> defaults = PressurePreset::defaults();
    // The size grows with each step and names the next slot: with one preset stored and index 3,
    // slots 1, 2 and 3 are added, and slot 3 is then overwritten. A slot the defaults lack gets an
    // empty name and zero pressures.
    while (list.size() <= index)
        list.append(defaults.value(list.size(), PressurePreset{int(list.size()), QString(), 0, 0}));
    const QString name = PressurePreset::storedName(index, cutToLength(preset.name, PressurePreset::kMaxNameLength));
    const PressurePreset stored{index, name, *front, *rear};
    list[index] = stored;
    // When the store does not take the list, nothing is sent, so the controller keeps holding the
    // targets that are still stored.
    if (!m_deviceStore->updatePresets(m_activeDevice->id, list))
        return;
    // Otherwise the controller would go on holding the old targets of a slot that now shows new
    // ones. Saving a slot that is not held sends nothing.
    if (heldBefore == index)
        m_bleManager->holdOn(stored.frontPsi, stored.rearPsi);
}

void MainViewModel::holdPreset(int index)
{
    const QList<PressurePreset> list = presets();
    if (index < 0 || index >= list.size())
        return;
    m_bleManager->holdOn(list.at(index).frontPsi, list.at(index).rearPsi);
}

// The index counts only when switching on; switching off ends the hold whichever slot it came
// from.
void MainViewModel::setPresetHold(int index, bool on)
{
    if (on)
        holdPreset(index);
    else
        m_bleManager->holdOff();
}

void MainViewModel::refreshCalibration()
{
    if (m_link.authenticated())
        m_bleManager->requestCalibration();
}

// --- Property helpers -------------------------------------------------------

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

void MainViewModel::recordReading()
{
    // The readings are logged only as a full set from a working sensor chip in a logged-in state;
    // a cleared or partial list stops here.
    if (!m_link.authenticated() || !m_link.adsOk || m_link.pressures.size() != PressureSample::kSensorCount)
        return;
    // The mirror is a turn late: a switch to another controller has already
    // made it active while its mirrored state still says logged in, and the
    // readings cleared by the switch would go to its log. Only what the link
    // reads now from the active controller, logged in, is a reading of it.
    if (!m_activeDevice || m_bleManager->connectionState() != BleConnectionState::authenticated
        || m_bleManager->connectedDeviceId() != m_activeDevice->id)
        return;
    // One bit per relay, the first relay lowest: relays 0 and 2 on give 1 + 4 = 5. Relays missing
    // from the list count as off, and those past kRelayCount are left out.
    quint8 relays = 0;
    const LinkState &l = m_link;
    for (int i = 0; i < l.relayStates.size() && i < PressureSample::kRelayCount; ++i)
        relays |= l.relayStates.at(i) ? quint8(1 << i) : 0;
    // The fixed indexes rely on the size check at the top.
    m_pressureHistory->record({l.pressures.at(0), l.pressures.at(1), l.pressures.at(2)}, relays, l.holdState.active);
}

// The one place that changes m_activeDevice. The log is switched before the signals, so slots that
// read it already find the new controller. Presets and the held slot are announced too, because
// both are worked out from the active record's list.
void MainViewModel::setActiveDevice(const std::optional<SavedDevice> &device)
{
    m_pressureHistory->setController(device ? device->id : QString());
    m_activeDevice = device;
    emit activeDeviceChanged();
    emit presetsChanged();
    emit activePresetIndexChanged();
}

// Emits without comparing; motionTick() has already left out the steps in which neither height
// changed.
void MainViewModel::setCarState(const CarState &state)
{
    m_carState = state;
    emit carStateChanged();
}

// The active record as the store holds it now: the mirror follows one turn
// late, and a change built on it would undo one made earlier in this turn.
SavedDevice MainViewModel::activeAsStored() const
{
    // Dereferences m_activeDevice, so callers check it first. The mirrored copy is the fallback
    // for the turn in which the store has already dropped the record.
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
    // Reads the link itself, so a result can be found here one turn before it shows in the
    // mirrored list.
    for (const ScannedDevice &s : m_bleManager->scannedDevices()) {
        if (s.id == deviceId)
            return s;
    }
    return std::nullopt;
}
