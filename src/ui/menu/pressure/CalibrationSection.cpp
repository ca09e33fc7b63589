/*
 * Drives the calibration of the pressure sensors: it checks a request against the link state,
 * sends it through the BLE manager and reports what is still unsaved. A zero, span or reset that
 * passes the check flags the connected controller in the shared CalibrationChanges, whose signals
 * come back as dirtyChanged and onSaveConfirmed(). save() only sends the request; the flag falls
 * and the saved message appears once the save counter moves. appear() sets the counter that later
 * confirmations are compared with.
 */
#include "CalibrationSection.h"

#include "CalibrationChanges.h"
#include "CalibrationSensorModel.h"
#include "CalibrationText.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"

CalibrationSection::CalibrationSection(QObject *parent) : QObject(parent)
{
    // The save text and tone are computed from both m_savedMsg and dirty(), so a change of either
    // is passed on as saveStatusChanged.
    connect(this, &CalibrationSection::dirtyChanged, this, &CalibrationSection::saveStatusChanged);
    connect(this, &CalibrationSection::savedMsgChanged, this, &CalibrationSection::saveStatusChanged);
}

void CalibrationSection::setViewModel(MainViewModel *viewModel)
{
    // The old connections go first; otherwise the former view model and its tracker would keep
    // signalling this section.
    if (m_viewModel != viewModel) {
        if (m_viewModel)
            disconnect(m_viewModel, nullptr, this, nullptr);
        if (m_changes)
            disconnect(m_changes, nullptr, this, nullptr);
        m_viewModel = viewModel;
        // Gives null for a null view model, which is why dirty() tests m_changes.
        m_changes = CalibrationChanges::of(viewModel);
        if (viewModel) {
            connect(viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
                // An update that carries only readings does not pass this test, so it does not
                // re-evaluate everything bound to the link state.
                if (parts & (LinkState::Part::connectionState | LinkState::Part::adsOk))
                    emit linkStateChanged();
            });
            connect(m_changes, &CalibrationChanges::unsavedChanged, this, &CalibrationSection::dirtyChanged);
            connect(m_changes, &CalibrationChanges::saveConfirmed, this, &CalibrationSection::onSaveConfirmed);
        }
    }
    // Sent even when the same view model is set again. dirtyChanged also refreshes the save status
    // through the connection made in the constructor.
    emit viewModelChanged();
    emit linkStateChanged();
    emit dirtyChanged();
}

bool CalibrationSection::dirty() const
{
    return m_changes && m_changes->isUnsaved();
}

bool CalibrationSection::authenticated() const
{
    return m_viewModel && m_viewModel->link().authenticated();
}

bool CalibrationSection::adsOk() const
{
    return m_viewModel && m_viewModel->link().adsOk;
}

bool CalibrationSection::cardsEnabled() const
{
    return authenticated() && adsOk();
}

AppTheme::Tone CalibrationSection::moduleTone() const
{
    return CalibrationText::moduleTone(authenticated(), adsOk());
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
    return CalibrationText::tr(CalibrationText::kModuleFaultAdvice);
}

QString CalibrationSection::saveStatusText() const
{
    return CalibrationText::saveStatusText(m_savedMsg, dirty());
}

AppTheme::Tone CalibrationSection::saveTone() const
{
    return CalibrationText::saveTone(m_savedMsg, dirty());
}

AppTheme::Tone CalibrationSection::unsavedTone() const
{
    return CalibrationText::unsavedTone(dirty());
}

void CalibrationSection::appear()
{
    if (!m_viewModel)
        return;
    // Takes the present counter as the baseline, so an earlier save is not announced again: with 4
    // here, a confirmation of 4 is ignored and 5 shows the message.
    setLastSavedCounter(m_viewModel->link().calSavedCounter);
    m_viewModel->refreshCalibration();
}

// The gate for commands addressed to one sensor. A true result also means there is a view model,
// since authenticated() tests it, so callers use m_viewModel without a check of their own. With
// three sensors, 0 to 2 pass while -1 and 3 do not.
bool CalibrationSection::acceptsCalibration(int sensor) const
{
    return cardsEnabled() && sensor >= 0 && sensor < CalibrationSensorModel::kSensorCount;
}

void CalibrationSection::zero(int sensor)
{
    if (!acceptsCalibration(sensor))
        return;
    const float psi = m_viewModel->link().pressures.value(sensor);
    // Above the limit the request is held back as a question and nothing is sent yet; a reading
    // exactly at the limit goes straight through.
    if (psi > kZeroWithoutAskingPsi) {
        setZeroAsked(sensor, psi);
        return;
    }
    // Withdraws a question left open by an earlier request, since only one can be pending.
    setZeroAsked(kNoZeroAsked, 0);
    sendZero(sensor);
}

void CalibrationSection::confirmZero()
{
    // Copied before the question is cleared, because clearing overwrites it.
    const int sensor = m_zeroAskedSensor;
    setZeroAsked(kNoZeroAsked, 0);
    // Checked again, as the link or the module may have dropped out while the question was open.
    if (acceptsCalibration(sensor))
        sendZero(sensor);
}

void CalibrationSection::cancelZero()
{
    setZeroAsked(kNoZeroAsked, 0);
}

void CalibrationSection::sendZero(int sensor)
{
    // Queued before the zero, so the controller stops holding first.
    if (m_viewModel->link().holdState.active)
        m_viewModel->bleManager()->holdOff();
    m_viewModel->bleManager()->calibrateZero(sensor);
    // Flagged as soon as the command is handed over, without waiting for the controller to answer.
    markDirty();
}

void CalibrationSection::setZeroAsked(int sensor, float psi)
{
    m_zeroAskedSensor = sensor;
    m_zeroAskedPsi = psi;
    emit zeroQuestionChanged();
}

QString CalibrationSection::zeroQuestion() const
{
    return m_zeroAskedSensor == kNoZeroAsked ? QString() : CalibrationText::zeroQuestion(m_zeroAskedPsi);
}

void CalibrationSection::span(int sensor, double referencePsi)
{
    // A double from QML that is no float (or NaN) is no usable reference.
    const float psi = float(referencePsi);
    // The check runs on the converted float, the same value that is sent.
    if (!acceptsCalibration(sensor) || !CalibrationText::isReferenceUsable(psi))
        return;
    m_viewModel->bleManager()->calibrateSpan(sensor, psi);
    markDirty();
}

void CalibrationSection::reset(int sensor)
{
    if (!acceptsCalibration(sensor))
        return;
    m_viewModel->bleManager()->calibrateReset(sensor);
    markDirty();
}

void CalibrationSection::save()
{
    // Needs only the login and not a working module, so changes already made can still be saved
    // while adsOk() is false.
    if (!authenticated())
        return;
    // The controller's "CAL_SAVED" clears dirty, not the tap.
    m_viewModel->bleManager()->saveCalibration();
}

void CalibrationSection::onSaveConfirmed(int counter)
{
    if (counter == m_lastSavedCounter)
        return;
    setLastSavedCounter(counter);
    setSavedMsg(true);
    // Not cancelled by a later confirmation: each clears at its own time.
    m_viewModel->scheduler().schedule(this, kSavedMessageTime, [this] { setSavedMsg(false); });
}

// Callers have passed acceptsCalibration(), so a view model is set and m_changes with it.
void CalibrationSection::markDirty()
{
    m_changes->markUnsaved();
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
