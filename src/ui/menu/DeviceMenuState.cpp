#include "DeviceMenuState.h"

#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"

DeviceMenuState::DeviceMenuState(QObject *parent) : QObject(parent) {}

void DeviceMenuState::setViewModel(MainViewModel *viewModel)
{
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void DeviceMenuState::setCurrentSection(MenuSection section)
{
    // QML hands over any number as a section.
    if (const auto chosen = MenuSections::fromIndex(int(section)))
        m_section = *chosen;
    // Signalled for a refused number too, so that whoever tried to set it reads back the section
    // that was kept.
    emit currentSectionChanged();
}

QStringList DeviceMenuState::sectionTitles() const
{
    QStringList titles;
    for (MenuSection section : MenuSections::kAll)
        titles.append(MenuSections::title(section));
    return titles;
}

QVariant DeviceMenuState::deviceToDelete() const
{
    // An invalid QVariant reaches QML as undefined.
    return m_deviceToDelete ? QVariant::fromValue(*m_deviceToDelete) : QVariant();
}

QString DeviceMenuState::deleteMessage() const
{
    return m_deviceToDelete ? deleteMessageFor(m_deviceToDelete->name) : QString();
}

QVariant DeviceMenuState::deviceForPinChange() const
{
    return m_deviceForPinChange ? QVariant::fromValue(*m_deviceForPinChange) : QVariant();
}

QVariant DeviceMenuState::scannedToConnect() const
{
    return m_scannedToConnect ? QVariant::fromValue(*m_scannedToConnect) : QVariant();
}

void DeviceMenuState::setConnectPinInput(const QString &pin)
{
    m_connectPinInput = pin;
    emit connectPinInputChanged();
}

void DeviceMenuState::setConnectSavePin(bool save)
{
    m_connectSavePin = save;
    emit connectSavePinChanged();
}

QString DeviceMenuState::deleteMessageFor(const QString &name)
{
    // Its photo and log go with it (MainViewModel::deleteDevice()): said before, not found missing after.
    return tr("Biztosan törlöd a(z) \"%1\" eszközt? A fényképe és a nyomásnaplója is törlődik.").arg(name);
}

void DeviceMenuState::scanShortcut()
{
    // Without a view model no scan starts, but the section still changes.
    if (m_viewModel)
        m_viewModel->bleManager()->startScan();
    setCurrentSection(MenuSection::scan);
}

void DeviceMenuState::requestDelete(const QString &deviceId)
{
    // An unknown id leaves the present state untouched.
    if (const auto device = m_viewModel ? m_viewModel->storedDevice(deviceId) : std::nullopt)
        setDeviceToDelete(device);
}

void DeviceMenuState::confirmDelete()
{
    // Copied first, because the next call empties the member. The alert is thus closed before the
    // deletion starts, and a second confirmation finds no device and deletes nothing.
    const std::optional<SavedDevice> device = m_deviceToDelete;
    setDeviceToDelete(std::nullopt);
    if (device && m_viewModel)
        m_viewModel->deleteDevice(*device);
}

void DeviceMenuState::cancelDelete()
{
    setDeviceToDelete(std::nullopt);
}

void DeviceMenuState::requestPinChange(const QString &deviceId)
{
    if (const auto device = m_viewModel ? m_viewModel->storedDevice(deviceId) : std::nullopt)
        setDeviceForPinChange(device);
}

void DeviceMenuState::clearPinChange()
{
    setDeviceForPinChange(std::nullopt);
}

void DeviceMenuState::selectScanned(const QString &deviceId)
{
    // Resolved before anything is reset, so an id that is no longer known does not wipe a typed
    // PIN.
    const std::optional<ScannedDevice> scanned = m_viewModel ? m_viewModel->scannedDevice(deviceId) : std::nullopt;
    if (!scanned)
        return;
    // In this order, so the sheet opens with an empty field and the switch on.
    setConnectPinInput(QString());
    setConnectSavePin(true);
    // Set last, since this is what opens the sheet.
    setScannedToConnect(scanned);
}

void DeviceMenuState::connectScanned()
{
    const std::optional<ScannedDevice> scanned = m_scannedToConnect;
    if (scanned && m_viewModel)
        m_viewModel->loginFlow()->connectToScanned(*scanned, m_connectPinInput, m_connectSavePin);
    setScannedToConnect(std::nullopt);
}

void DeviceMenuState::cancelScanned()
{
    setScannedToConnect(std::nullopt);
}

void DeviceMenuState::setDeviceToDelete(std::optional<SavedDevice> device)
{
    m_deviceToDelete = std::move(device);
    emit deviceToDeleteChanged();
}

void DeviceMenuState::setDeviceForPinChange(std::optional<SavedDevice> device)
{
    m_deviceForPinChange = std::move(device);
    emit deviceForPinChangeChanged();
}

void DeviceMenuState::setScannedToConnect(std::optional<ScannedDevice> device)
{
    m_scannedToConnect = std::move(device);
    emit scannedToConnectChanged();
}
