/*
 * Backs the calibration cards and the save box: it passes commands to the view model and tracks
 * whether changes are still unsaved. Zero, span and reset go out only while the session is
 * authenticated and the module is ok, and each sets the dirty flag. Saving leaves that flag alone;
 * a change of the view model's saved counter clears it and shows a message for a limited time.
 * appear() takes the current counter as the baseline, so it belongs before the first save of a
 * visit.
 */
#include "CalibrationSection.h"

#include "CalibrationSensorModel.h"
#include "CalibrationText.h"
#include "app/MainViewModel.h"

#include <cmath>

CalibrationSection::CalibrationSection(QObject *parent) : QObject(parent)
{
    // The save text and its colour depend on both flags, so a change of either one has to refresh
    // them.
    connect(this, &CalibrationSection::dirtyChanged, this, &CalibrationSection::saveStatusChanged);
    connect(this, &CalibrationSection::savedMsgChanged, this, &CalibrationSection::saveStatusChanged);
}

void CalibrationSection::setViewModel(MainViewModel *viewModel)
{
    // Setting the same view model again must not connect twice, or each signal would run its slot
    // twice. The old one is disconnected so that it can no longer drive this section.
    if (m_viewModel != viewModel) {
        if (m_viewModel)
            disconnect(m_viewModel, nullptr, this, nullptr);
        m_viewModel = viewModel;
        if (viewModel) {
            connect(viewModel, &MainViewModel::connectionStateChanged, this, &CalibrationSection::linkStateChanged);
            connect(viewModel, &MainViewModel::adsOkChanged, this, &CalibrationSection::linkStateChanged);
            connect(viewModel, &MainViewModel::calSavedCounterChanged, this,
                    &CalibrationSection::onSavedCounterChanged);
        }
    }
    // Sent for an unchanged view model too; the link state follows because the new one may differ
    // in both its inputs.
    emit viewModelChanged();
    emit linkStateChanged();
}

bool CalibrationSection::authenticated() const
{
    return m_viewModel && m_viewModel->isAuthenticated();
}

bool CalibrationSection::adsOk() const
{
    return m_viewModel && m_viewModel->adsOk();
}

bool CalibrationSection::cardsEnabled() const
{
    return authenticated() && adsOk();
}

QColor CalibrationSection::statusColor() const
{
    return CalibrationText::statusColor(authenticated(), adsOk());
}

QColor CalibrationSection::statusBorderColor() const
{
    return CalibrationText::statusBorderColor(authenticated(), adsOk());
}

QString CalibrationSection::statusIcon() const
{
    return CalibrationText::statusIcon(authenticated(), adsOk());
}

QString CalibrationSection::statusText() const
{
    return CalibrationText::statusText(authenticated(), adsOk());
}

bool CalibrationSection::showsFaultAdvice() const
{
    return CalibrationText::showsFaultAdvice(authenticated(), adsOk());
}

QString CalibrationSection::faultAdvice() const
{
    return CalibrationText::kModuleFaultAdvice;
}

QString CalibrationSection::saveStatusText() const
{
    return CalibrationText::saveStatusText(m_savedMsg, m_dirty);
}

QColor CalibrationSection::saveStatusColor() const
{
    return CalibrationText::saveStatusColor(m_savedMsg, m_dirty);
}

QColor CalibrationSection::saveBoxBorderColor() const
{
    return CalibrationText::saveBoxBorderColor(m_dirty);
}

QColor CalibrationSection::saveButtonColor() const
{
    return CalibrationText::saveButtonColor(authenticated());
}

QColor CalibrationSection::saveButtonFillColor() const
{
    return CalibrationText::saveButtonFillColor(authenticated());
}

QColor CalibrationSection::saveButtonBorderColor() const
{
    return CalibrationText::saveButtonBorderColor();
}

void CalibrationSection::appear()
{
    if (!m_viewModel)
        return;
    // Taken before the refresh, so a save confirmed earlier is not announced as new. With a
    // baseline of 4, only a counter other than 4 counts as a confirmation.
    setLastSavedCounter(m_viewModel->calSavedCounter());
    m_viewModel->refreshCalibration();
}

// The gate for zero(), span() and reset(). A true result also implies that a view model is set,
// which is why they use it without a check of their own.
bool CalibrationSection::acceptsCalibration(int sensor) const
{
    return cardsEnabled() && sensor >= 0 && sensor < CalibrationSensorModel::kSensorCount;
}

void CalibrationSection::zero(int sensor)
{
    if (!acceptsCalibration(sensor))
        return;
    m_viewModel->calibrateZero(sensor);
    setDirty(true);
}

void CalibrationSection::span(int sensor, double referencePsi)
{
    // A double from QML that is no float (or NaN) is no usable reference.
    const float psi = float(referencePsi);
    // NaN is refused here as well, since it fails the upper limit comparison in
    // isReferenceUsable().
    if (!acceptsCalibration(sensor) || !CalibrationText::isReferenceUsable(psi))
        return;
    m_viewModel->calibrateSpan(sensor, psi);
    setDirty(true);
}

void CalibrationSection::reset(int sensor)
{
    if (!acceptsCalibration(sensor))
        return;
    m_viewModel->calibrateReset(sensor);
    setDirty(true);
}

void CalibrationSection::save()
{
    // Unlike the calibration commands, saving does not need the module to be ok.
    if (!authenticated())
        return;
    // The controller's "CAL_SAVED" clears dirty, not the tap.
    m_viewModel->saveCalibration();
}

void CalibrationSection::onSavedCounterChanged()
{
    const int counter = m_viewModel->calSavedCounter();
    // A signal that brings the counter already seen is no new confirmation.
    if (counter == m_lastSavedCounter)
        return;
    setLastSavedCounter(counter);
    setDirty(false);
    // The message takes precedence over dirty in the status text, so a calibration made while it
    // shows appears as unsaved only after it clears.
    setSavedMsg(true);
    // Not cancelled by a later confirmation: each clears at its own time.
    m_viewModel->scheduler().schedule(this, kSavedMessageTime, [this] { setSavedMsg(false); });
}

// Signals even when the value stays the same, as do the two setters below.
void CalibrationSection::setDirty(bool dirty)
{
    m_dirty = dirty;
    emit dirtyChanged();
}

void CalibrationSection::setSavedMsg(bool shown)
{
    m_savedMsg = shown;
    emit savedMsgChanged();
}

void CalibrationSection::setLastSavedCounter(int counter)
{
    m_lastSavedCounter = counter;
    emit lastSavedCounterChanged();
}
