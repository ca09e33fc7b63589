/*
 * Mirrors a view model's link state, adapter power and found controllers into properties for QML.
 * Signals from the model and its parts lead to the update methods, which copy the state and emit,
 * while the notice is worked out afresh on each read from the login flow, the stored devices and
 * the listed results. Without a model the section shows an idle, empty scan with the radio on.
 */
#include "ScanSection.h"

#include "app/LoginFlow.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <algorithm>

ScanSection::ScanSection(QObject *parent) : QObject(parent), m_results(new ScanResultsModel(this))
{
    // Both depend on the rows: the status text can give way once one exists, and the notice once
    // its controller is listed.
    connect(m_results, &ScanResultsModel::countChanged, this, &ScanSection::statusVisibleChanged);
    connect(m_results, &ScanResultsModel::countChanged, this, &ScanSection::noticeChanged);
    connect(this, &ScanSection::scanningChanged, this, &ScanSection::noticeChanged);
}

QString ScanSection::noticeFor(const QString &notFoundName, bool scanning, bool listedAgain)
{
    if (notFoundName.isEmpty() || scanning || listedAgain)
        return QString();
    // For a controller named "Garage" the %1 becomes Garage; arg runs after tr, so the lookup
    // still sees the source text with its placeholder.
    return tr(kNotFoundNotice).arg(notFoundName);
}

QString ScanSection::notice() const
{
    if (!m_viewModel)
        return QString();
    const QString id = m_viewModel->loginFlow()->notFoundDeviceId();
    if (id.isEmpty())
        return QString();
    // Pairing stores the controller before it connects, so its name is there.
    const std::optional<SavedDevice> device = m_viewModel->storedDevice(id);
    // devices() returns by value, so one local copy gives both iterators the same list.
    const QList<ScannedDevice> listedDevices = m_results->devices();
    const bool listed = std::any_of(listedDevices.cbegin(), listedDevices.cend(),
                                    [&](const ScannedDevice &d) { return d.id == id; });
    // An id without a stored record gives an empty name and so no notice.
    return noticeFor(device ? device->name : QString(), m_scanning, listed);
}

void ScanSection::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel) {
        disconnect(m_viewModel, nullptr, this, nullptr);
        disconnect(m_viewModel->loginFlow(), nullptr, this, nullptr);
        disconnect(m_viewModel->deviceStore(), nullptr, this, nullptr);
    }
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
            if (parts & (LinkState::Part::connectionState | LinkState::Part::manualScanning))
                updateScanning();
            if (parts & LinkState::Part::scannedDevices)
                updateResults();
        });
        connect(m_viewModel->bleManager(), &BleManager::poweredOnChanged, this, &ScanSection::updateRadio);
        connect(m_viewModel->loginFlow(), &LoginFlow::notFoundDeviceIdChanged, this, &ScanSection::noticeChanged);
        connect(m_viewModel->deviceStore(), &DeviceStore::savedDevicesChanged, this, &ScanSection::noticeChanged);
    }
    emit viewModelChanged();
    emit noticeChanged();
    // The connections report only later changes, so the current state is pulled here, also for a
    // null model, which empties the list.
    updateScanning();
    updateResults();
    updateRadio();
}

QString ScanSection::statusText() const
{
    return m_radioOn ? statusTextFor(m_scanning) : tr(kRadioOffStatusText);
}

bool ScanSection::statusVisible() const
{
    // With the adapter off, what is listed cannot be reached: say why.
    return m_results->count() == 0 || !m_radioOn;
}

void ScanSection::startScan()
{
    if (m_viewModel)
        m_viewModel->bleManager()->startScan();
}

void ScanSection::updateScanning()
{
    m_scanning = m_viewModel && (m_viewModel->link().manualScanning || isScanning(m_viewModel->link().connectionState));
    emit scanningChanged();
}

void ScanSection::updateRadio()
{
    const bool on = !m_viewModel || m_viewModel->bleManager()->poweredOn();
    if (on == m_radioOn)
        return;
    // Stored before the signals, because bindings may reread the status text as soon as they fire.
    m_radioOn = on;
    emit radioOnChanged();
    emit scanningChanged();
    emit statusVisibleChanged();
}

void ScanSection::updateResults()
{
    m_results->setDevices(m_viewModel ? m_viewModel->link().scannedDevices : QList<ScannedDevice>{});
}
