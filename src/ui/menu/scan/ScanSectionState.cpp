/*
 * Turns the state of a view model's link, Bluetooth adapter and login flow into what a scan view
 * shows. setViewModel connects the sources and then pulls their current state; after that
 * linkChanged and poweredOnChanged drive the update methods, which write the mirrored fields or
 * the results model. The texts are computed on read from those fields, so a field has to change
 * before its signal goes out.
 */
#include "ScanSectionState.h"

#include "app/LoginFlow.h"
#include "link/BleManager.h"
#include "model/DeviceStore.h"

#include <algorithm>

ScanSectionState::ScanSectionState(QObject *parent) : QObject(parent), m_results(new ScanResultsModel(this))
{
    connect(m_results, &ScanResultsModel::countChanged, this, &ScanSectionState::statusVisibleChanged);
    connect(m_results, &ScanResultsModel::countChanged, this, &ScanSectionState::noticeChanged);
    // Chained here, so whatever emits scanningChanged also renews the notice, which is hidden
    // during a scan.
    connect(this, &ScanSectionState::scanningChanged, this, &ScanSectionState::noticeChanged);
}

QString ScanSectionState::noticeFor(const QString &notFoundName, bool scanning, bool listedAgain)
{
    if (notFoundName.isEmpty() || scanning || listedAgain)
        return QString();
    return tr(kNotFoundNotice).arg(notFoundName);
}

QString ScanSectionState::notice() const
{
    if (!m_viewModel)
        return QString();
    const QString id = m_viewModel->loginFlow()->notFoundDeviceId();
    if (id.isEmpty())
        return QString();
    // Pairing stores the controller before it connects, so its name is there.
    const std::optional<SavedDevice> device = m_viewModel->storedDevice(id);
    // The copy is held in a local because begin and end must come from the same list, and
    // devices() returns a new one per call.
    const QList<ScannedDevice> listedDevices = m_results->devices();
    const bool listed = std::any_of(listedDevices.cbegin(), listedDevices.cend(),
                                    [&](const ScannedDevice &d) { return d.id == id; });
    return noticeFor(device ? device->name : QString(), m_scanning, listed);
}

void ScanSectionState::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel) {
        disconnect(m_viewModel, nullptr, this, nullptr);
        disconnect(m_viewModel->loginFlow(), nullptr, this, nullptr);
        disconnect(m_viewModel->deviceStore(), nullptr, this, nullptr);
    }
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
            // parts is a set of flags, so one signal can refresh the scanning look, the results,
            // both or neither.
            if (parts & (LinkState::Part::connectionState | LinkState::Part::manualScanning))
                updateScanning();
            if (parts & LinkState::Part::scannedDevices)
                updateResults();
        });
        connect(m_viewModel->bleManager(), &BleManager::poweredOnChanged, this, &ScanSectionState::updateRadio);
        connect(m_viewModel->loginFlow(), &LoginFlow::notFoundDeviceIdChanged, this, &ScanSectionState::noticeChanged);
        connect(m_viewModel->deviceStore(), &DeviceStore::savedDevicesChanged, this, &ScanSectionState::noticeChanged);
    }
    emit viewModelChanged();
    emit noticeChanged();
    updateScanning();
    updateResults();
    updateRadio();
}

QString ScanSectionState::statusText() const
{
    return m_radioOn ? statusTextFor(m_scanning) : tr(kRadioOffStatusText);
}

bool ScanSectionState::statusVisible() const
{
    // With the adapter off, what is listed cannot be reached: say why.
    return m_results->count() == 0 || !m_radioOn;
}

void ScanSectionState::startScan()
{
    // m_scanning is left alone here; it follows the link state through updateScanning.
    if (m_viewModel)
        m_viewModel->bleManager()->startScan();
}

void ScanSectionState::updateScanning()
{
    // Either source is enough: a manual scan shows as scanning even while the connection state is
    // something else. The signal goes out even if the result is unchanged.
    m_scanning = m_viewModel && (m_viewModel->link().manualScanning || isScanning(m_viewModel->link().connectionState));
    emit scanningChanged();
}

void ScanSectionState::updateRadio()
{
    // No model counts as powered on, so the text about a switched-off adapter stays away until a
    // real adapter reports it.
    const bool on = !m_viewModel || m_viewModel->bleManager()->poweredOn();
    if (on == m_radioOn)
        return;
    m_radioOn = on;
    emit radioOnChanged();
    emit scanningChanged();
    emit statusVisibleChanged();
}

void ScanSectionState::updateResults()
{
    m_results->setDevices(m_viewModel ? m_viewModel->link().scannedDevices : QList<ScannedDevice>{});
}
