/*
 * Forwards calls from QML to one AppRig and converts between QML's types and the C++ ones. Some
 * calls act on the simulated controllers and the central, some on the stored data beneath the view
 * model, and some on the view model itself, as the app's views would. Controllers are picked by
 * index, which is passed on unchecked. The mouse helpers work on items instead, which findItem()
 * can look up by object name.
 */
#include "TestRig.h"

#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "model/DeviceStore.h"
#include "sim/SimulatedCentral.h"
#include "sim/SimulatedPeripheral.h"

#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqml.h>

TestRig::TestRig(QObject *parent) : QObject(parent), m_rig(std::make_unique<AppRig>()) {}

namespace {
// Holds a rig until the event loop turns.
class RigKeeper : public QObject
{
public:
    explicit RigKeeper(std::unique_ptr<AppRig> rig) : m_rig(std::move(rig)) {}

private:
    std::unique_ptr<AppRig> m_rig;
};
} // namespace

// The AppRig moves into a parentless keeper, and deleteLater() destroys both once control is back
// in the event loop. Until then the old rig can exist beside a newly made one.
TestRig::~TestRig()
{
    // A test's cleanup may destroy the rig before the views bound to its view
    // model; they must not see the view model vanish under them.
    (new RigKeeper(std::move(m_rig)))->deleteLater();
}

void TestRig::registerQmlType()
{
    // Must run before the engine loads a file that imports the module; QuickTestSetup calls it
    // from applicationAvailable().
    qmlRegisterType<TestRig>("AirRide.TestSupport", 1, 0, "TestRig");
}

void TestRig::advance(int ms)
{
    m_rig->advance(ms);
}

void TestRig::settle()
{
    m_rig->settle();
}

void TestRig::setWallClockAhead(int seconds)
{
    // Counted from the fixed start, not from the last setting: 60 and then 90 gives 90 seconds
    // ahead, not 150.
    m_rig->setUnixSeconds(AppRig::kStartUnixSeconds + seconds);
}

void TestRig::restart()
{
    m_rig->restart();
    // Emitted after the swap, so bindings that read viewModel again get the new one.
    emit viewModelChanged();
}

QString TestRig::controllerId(int index) const
{
    return m_rig->controllerId(index);
}

QString TestRig::controllerName(int index) const
{
    return m_rig->controllerName(index);
}

QString TestRig::controllerPin(int index) const
{
    return m_rig->controllerPin(index);
}

bool TestRig::isLoggedIn(int index) const
{
    return m_rig->controller(index).isLoggedIn();
}

QVariantList TestRig::controllerRelays(int index) const
{
    QVariantList list;
    // Copies the states in order, so the list is a snapshot and does not follow later relay
    // changes.
    for (bool on : m_rig->controller(index).relays())
        list.append(on);
    return list;
}

QStringList TestRig::writtenCommands(int index) const
{
    return m_rig->writtenCommands(index);
}

void TestRig::clearWrittenCommands(int index)
{
    m_rig->clearWrittenCommands(index);
}

void TestRig::notifyLine(int index, const QString &line)
{
    // Sent as UTF-8 with no line ending added.
    m_rig->peripheral(index).notify(line.toUtf8());
    m_rig->advance(AppRig::kNotifyTime);
}

void TestRig::setInRange(int index, bool inRange)
{
    m_rig->peripheral(index).setInRange(inRange);
}

void TestRig::setGone(int index, bool gone)
{
    m_rig->peripheral(index).setGone(gone);
}

int TestRig::findTimeout() const
{
    return int(SimulatedCentral::kFindTimeout.count());
}

void TestRig::setKnownToSystem(int index, bool known)
{
    m_rig->peripheral(index).setKnownToSystem(known);
}

void TestRig::dropConnection(int index)
{
    m_rig->peripheral(index).dropConnection();
}

void TestRig::setRadioPoweredOn(bool on)
{
    m_rig->central().setState(on ? CentralState::poweredOn : CentralState::poweredOff);
}

void TestRig::seedSavedDevice(int index, const QString &pin)
{
    // A QML string cannot be absent, so an empty one is turned into no PIN at all.
    m_rig->seedSavedDevice(index, pin.isEmpty() ? std::nullopt : std::optional<QString>(pin));
}

void TestRig::seedStoredList(const QString &bytes)
{
    // Written straight under the store's key, bypassing DeviceStore, so the content need not be a
    // valid list.
    m_rig->keyValues().setValue(DeviceStore::kStorageKey, bytes.toUtf8());
}

void TestRig::storePresetName(int slot, const QString &name)
{
    MainViewModel &vm = m_rig->viewModel();
    std::optional<SavedDevice> stored = vm.storedDevice(vm.activeDeviceId());
    // Does nothing, without a warning, when the active device is not stored or the slot is out of
    // range; with three presets, slots 0 to 2 pass.
    if (!stored || slot < 0 || slot >= stored->presets.size())
        return;
    stored->presets[slot].name = name;
    // The whole list is written back, with the other presets as they were read.
    vm.deviceStore()->updatePresets(stored->id, stored->presets);
    m_rig->settle();
}

void TestRig::setKeyringAnswering(bool answering)
{
    m_rig->credentials().setAnswering(answering);
}

void TestRig::passStartup()
{
    m_rig->passStartup();
}

void TestRig::scanForControllers()
{
    m_rig->scanForControllers();
}

bool TestRig::logIn(int index)
{
    return m_rig->logIn(index);
}

void TestRig::connectToScanned(int index, const QString &pin, bool savePin)
{
    // The controller must be in the scan results. If not, only a warning is logged, which fails a
    // test that uses failOnWarning(). Nothing here moves the clock, so the caller has to advance
    // it for the connection to proceed.
    if (const auto scanned = viewModel()->scannedDevice(m_rig->controllerId(index)))
        viewModel()->loginFlow()->connectToScanned(*scanned, pin, savePin);
    else
        qWarning("controller %d is not listed by a scan", index);
}

void TestRig::deleteSavedDevice(int index)
{
    if (const auto stored = viewModel()->storedDevice(m_rig->controllerId(index)))
        viewModel()->deleteDevice(*stored);
    else
        qWarning("controller %d is not remembered", index);
}

void TestRig::savePreset(int slot, const QString &name, float frontPsi, float rearPsi)
{
    viewModel()->savePreset(slot, PressurePreset{slot, name, frontPsi, rearPsi});
}

namespace {
// Scene coordinates, rounded to whole pixels: an unscaled 100 by 40 item at (10, 20) gives (60,
// 40).
QPoint centreInWindow(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

void TestRig::press(QQuickItem *item)
{
    if (!item || !item->window()) {
        qWarning("TestRig::press: no item in a window");
        return;
    }
    QTest::mousePress(item->window(), Qt::LeftButton, Qt::NoModifier, centreInWindow(item));
}

void TestRig::release(QQuickItem *item)
{
    if (!item || !item->window()) {
        qWarning("TestRig::release: no item in a window");
        return;
    }
    // The centre is worked out afresh, so if the item moved since press(), the release lands at
    // its new place.
    QTest::mouseRelease(item->window(), Qt::LeftButton, Qt::NoModifier, centreInWindow(item));
}

void TestRig::tap(QQuickItem *item)
{
    press(item);
    release(item);
}

// Searches depth first, the root before its children, and the first match wins: a match nested in
// the first child beats the second child itself. It follows visual children, so an item is found
// under its visual parent, whether or not it is visible.
QQuickItem *TestRig::findItem(QQuickItem *root, const QString &objectName) const
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}
