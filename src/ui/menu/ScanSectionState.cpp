/*
 * Mirrors the view model's scan state and found devices for the scan section. Both update methods
 * read the current values afresh, so they serve as signal handlers and as the initial fill.
 */
#include "ScanSectionState.h"

ScanSectionState::ScanSectionState(QObject *parent)
    : QObject(parent)
    , m_results(new ScanResultsModel(this))
{
    connect(m_results, &ScanResultsModel::countChanged, this, &ScanSectionState::statusVisibleChanged);
}

void ScanSectionState::setViewModel(MainViewModel *viewModel)
{
    // Otherwise the old view model would go on driving this object, and setting the same one twice
    // would double each update.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        connect(m_viewModel, &MainViewModel::connectionStateChanged, this, &ScanSectionState::updateScanning);
        connect(m_viewModel, &MainViewModel::scannedDevicesChanged, this, &ScanSectionState::updateResults);
    }
    emit viewModelChanged();
    // Signals report later changes only; with no view model these calls clear the flag and the
    // list.
    updateScanning();
    updateResults();
}

void ScanSectionState::startScan()
{
    if (m_viewModel)
        m_viewModel->bleManager()->startScan();
}

void ScanSectionState::updateScanning()
{
    m_scanning = m_viewModel && isScanning(m_viewModel->connectionState());
    emit scanningChanged();
}

void ScanSectionState::updateResults()
{
    m_results->setDevices(m_viewModel ? m_viewModel->scannedDevices() : QList<ScannedDevice>{});
}
