#include "DeviceMenu.h"

#include "app/LoginFlow.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"

DeviceMenu::DeviceMenu(QObject *parent) : QObject(parent) {}

void DeviceMenu::setViewModel(MainViewModel *viewModel)
{
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void DeviceMenu::setCurrentSection(MenuSection section)
{
    // QML hands over any number as a section.
    if (const auto chosen = MenuSections::fromIndex(int(section)))
        m_section = *chosen;
    emit currentSectionChanged();
}

QStringList DeviceMenu::sectionTitles() const
{
    QStringList titles;
    for (MenuSection section : MenuSections::kAll)
        titles.append(MenuSections::title(section));
    return titles;
}

QVariant DeviceMenu::deviceToDelete() const
{
    return m_deviceToDelete ? QVariant::fromValue(*m_deviceToDelete) : QVariant();
}

QString DeviceMenu::deleteMessage() const
{
    return m_deviceToDelete ? deleteMessageFor(m_deviceToDelete->name) : QString();
}

QVariant DeviceMenu::deviceForPinChange() const
{
    return m_deviceForPinChange ? QVariant::fromValue(*m_deviceForPinChange) : QVariant();
}

QVariant DeviceMenu::scannedToConnect() const
{
    return m_scannedToConnect ? QVariant::fromValue(*m_scannedToConnect) : QVariant();
}

void DeviceMenu::setConnectPinInput(const QString &pin)
{
    m_connectPinInput = pin;
    emit connectPinInputChanged();
}

void DeviceMenu::setConnectSavePin(bool save)
{
    m_connectSavePin = save;
    emit connectSavePinChanged();
}

QString DeviceMenu::deleteMessageFor(const QString &name)
{
    // Its photo and log go with it (MainViewModel::deleteDevice()): said before, not found missing after.
    return tr("Biztosan törlöd a(z) \"%1\" eszközt? A fényképe és a nyomásnaplója is törlődik.").arg(name);
}

void DeviceMenu::scanShortcut()
{
    if (m_viewModel)
        m_viewModel->bleManager()->startScan();
    setCurrentSection(MenuSection::scan);
}

void DeviceMenu::requestDelete(const QString &deviceId)
{
    if (const auto device = m_viewModel ? m_viewModel->storedDevice(deviceId) : std::nullopt)
        setDeviceToDelete(device);
}

void DeviceMenu::confirmDelete()
{
    const std::optional<SavedDevice> device = m_deviceToDelete;
    setDeviceToDelete(std::nullopt);
    if (device && m_viewModel)
        m_viewModel->deleteDevice(*device);
}

void DeviceMenu::cancelDelete()
{
    setDeviceToDelete(std::nullopt);
}

void DeviceMenu::requestPinChange(const QString &deviceId)
{
    if (const auto device = m_viewModel ? m_viewModel->storedDevice(deviceId) : std::nullopt)
        setDeviceForPinChange(device);
}

void DeviceMenu::clearPinChange()
{
    setDeviceForPinChange(std::nullopt);
}

void DeviceMenu::selectScanned(const QString &deviceId)
{
    const std::optional<ScannedDevice> scanned = m_viewModel ? m_viewModel->scannedDevice(deviceId) : std::nullopt;
    if (!scanned)
        return;
    // In this order, so the sheet opens with an empty field and the switch on.
    setConnectPinInput(QString());
    setConnectSavePin(true);
    setScannedToConnect(scanned);
}

void DeviceMenu::connectScanned()
{
    const std::optional<ScannedDevice> scanned = m_scannedToConnect;
    if (scanned && m_viewModel)
        m_viewModel->loginFlow()->connectToScanned(*scanned, m_connectPinInput, m_connectSavePin);
    setScannedToConnect(std::nullopt);
}

void DeviceMenu::cancelScanned()
{
    setScannedToConnect(std::nullopt);
}

void DeviceMenu::setDeviceToDelete(std::optional<SavedDevice> device)
{
    m_deviceToDelete = std::move(device);
    emit deviceToDeleteChanged();
}

void DeviceMenu::setDeviceForPinChange(std::optional<SavedDevice> device)
{
    m_deviceForPinChange = std::move(device);
    emit deviceForPinChangeChanged();
}

void DeviceMenu::setScannedToConnect(std::optional<ScannedDevice> device)
{
    m_scannedToConnect = std::move(device);
    emit scannedToConnectChanged();
}
