#include "ScanSectionState.h"

#include "link/BleManager.h"

ScanSectionState::ScanSectionState(QObject *parent) : QObject(parent), m_results(new ScanResultsModel(this))
{
    connect(m_results, &ScanResultsModel::countChanged, this, &ScanSectionState::statusVisibleChanged);
}

void ScanSectionState::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &MainViewModel::connectionStateChanged, this, &ScanSectionState::updateScanning);
        connect(m_viewModel, &MainViewModel::manualScanningChanged, this, &ScanSectionState::updateScanning);
        connect(m_viewModel, &MainViewModel::scannedDevicesChanged, this, &ScanSectionState::updateResults);
        connect(m_viewModel->bleManager(), &BleManager::poweredOnChanged, this, &ScanSectionState::updateRadio);
    }
    emit viewModelChanged();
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
    if (m_viewModel)
        m_viewModel->bleManager()->startScan();
}

void ScanSectionState::updateScanning()
{
    m_scanning = m_viewModel && (m_viewModel->manualScanning() || isScanning(m_viewModel->connectionState()));
    emit scanningChanged();
}

void ScanSectionState::updateRadio()
{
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
    m_results->setDevices(m_viewModel ? m_viewModel->scannedDevices() : QList<ScannedDevice>{});
}
