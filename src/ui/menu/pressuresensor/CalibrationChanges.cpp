/*
 * Keeps a set of controller ids with unconfirmed calibration changes and drops the connected one
 * when the link's save counter moves.
 */
#include "CalibrationChanges.h"

#include "app/MainViewModel.h"
#include "link/BleManager.h"

CalibrationChanges *CalibrationChanges::of(MainViewModel *viewModel)
{
    if (!viewModel)
        return nullptr;
    // The tracker is a child of the view model, so a later caller finds the same one and shares
    // its flags.
    if (auto *existing = viewModel->findChild<CalibrationChanges *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CalibrationChanges(viewModel);
}

// Starts from the present counter, so a save confirmed earlier is not taken for a new one.
CalibrationChanges::CalibrationChanges(MainViewModel *viewModel)
    : QObject(viewModel), m_viewModel(viewModel), m_seenCounter(viewModel->link().calSavedCounter)
{
    connect(viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
        if (parts & LinkState::Part::calSavedCounter)
            onSavedCounterChanged();
    });
    // isUnsaved() looks up the connected id, so its answer can change while the set stays the
    // same.
    connect(viewModel->bleManager(), &BleManager::connectedDeviceIdChanged, this, &CalibrationChanges::unsavedChanged);
}

QString CalibrationChanges::connectedDeviceId() const
{
    return m_viewModel ? m_viewModel->bleManager()->connectedDeviceId() : QString();
}

bool CalibrationChanges::isUnsaved() const
{
    return m_unsaved.contains(connectedDeviceId());
}

void CalibrationChanges::markUnsaved()
{
    m_unsaved.insert(connectedDeviceId());
    emit unsavedChanged();
}

void CalibrationChanges::onSavedCounterChanged()
{
    const int counter = m_viewModel->link().calSavedCounter;
    if (counter == m_seenCounter)
        return;
    m_seenCounter = counter;
    // The confirmation comes from the controller that is connected now.
    m_unsaved.remove(connectedDeviceId());
    // Sent first, so listeners of saveConfirmed already read isUnsaved() as false.
    emit unsavedChanged();
    emit saveConfirmed(counter);
}
