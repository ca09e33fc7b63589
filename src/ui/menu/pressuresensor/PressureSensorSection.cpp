/*
 * Connects the sensor calibration page to the controller: link state goes out as properties, and
 * user actions go in as BLE commands. Zero, span and reset share one gate, acceptsCalibration(),
 * and each ends by flagging unsaved changes in the view model's CalibrationChanges. The flag lives
 * there and not here, so this object only relays it. A zero at high pressure takes two steps,
 * zero() and then confirmZero() or cancelZero(). A save is reported only after the controller
 * confirms it.
 */
#include "PressureSensorSection.h"

#include "CalibrationChanges.h"
#include "PressureSensorModel.h"
#include "PressureSensorText.h"
#include "app/MainViewModel.h"
#include "link/BleManager.h"

PressureSensorSection::PressureSensorSection(QObject *parent) : QObject(parent)
{
    // Either signal can change the save line, so QML needs to listen to saveStatusChanged alone.
    connect(this, &PressureSensorSection::dirtyChanged, this, &PressureSensorSection::saveStatusChanged);
    connect(this, &PressureSensorSection::savedMsgChanged, this, &PressureSensorSection::saveStatusChanged);
}

void PressureSensorSection::setViewModel(MainViewModel *viewModel)
{
    if (m_viewModel != viewModel) {
        // Both old sources are cut off before the members are replaced, since afterwards there is
        // no pointer left to disconnect them by.
        if (m_viewModel)
            disconnect(m_viewModel, nullptr, this, nullptr);
        if (m_changes)
            disconnect(m_changes, nullptr, this, nullptr);
        m_viewModel = viewModel;
        // Fetches the tracker shared by the users of this view model, so changes flagged before
        // this section existed show up as well.
        m_changes = CalibrationChanges::of(viewModel);
        if (viewModel) {
            connect(viewModel, &MainViewModel::linkChanged, this, [this](LinkState::Parts parts) {
                // Only these parts are relayed as linkStateChanged; sensor readings that arrive on
                // their own are left out.
                if (parts & (LinkState::Part::connectionState | LinkState::Part::adsOk))
                    emit linkStateChanged();
            });
            connect(m_changes, &CalibrationChanges::unsavedChanged, this, &PressureSensorSection::dirtyChanged);
            connect(m_changes, &CalibrationChanges::saveConfirmed, this, &PressureSensorSection::onSaveConfirmed);
        }
    }
    // The signals go out after the members and connections are in place, so a binding that reads
    // back sees the new view model. They are also sent for null, where the link getters and
    // dirty() turn false.
    emit viewModelChanged();
    emit linkStateChanged();
    emit dirtyChanged();
}

bool PressureSensorSection::dirty() const
{
    return m_changes && m_changes->isUnsaved();
}

bool PressureSensorSection::authenticated() const
{
    return m_viewModel && m_viewModel->link().authenticated();
}

bool PressureSensorSection::adsOk() const
{
    return m_viewModel && m_viewModel->link().adsOk;
}

bool PressureSensorSection::cardsEnabled() const
{
    return authenticated() && adsOk();
}

AppTheme::Tone PressureSensorSection::moduleTone() const
{
    return PressureSensorText::moduleTone(authenticated(), adsOk());
}

QString PressureSensorSection::statusIcon() const
{
    return PressureSensorText::statusIcon(authenticated(), adsOk());
}

QString PressureSensorSection::statusText() const
{
    return PressureSensorText::statusText(authenticated(), adsOk());
}

bool PressureSensorSection::showsFaultAdvice() const
{
    return PressureSensorText::showsFaultAdvice(authenticated(), adsOk());
}

QString PressureSensorSection::faultAdvice() const
{
    return PressureSensorText::tr(PressureSensorText::kModuleFaultAdvice);
}

QString PressureSensorSection::saveStatusText() const
{
    return PressureSensorText::saveStatusText(m_savedMsg, dirty());
}

AppTheme::Tone PressureSensorSection::saveTone() const
{
    return PressureSensorText::saveTone(m_savedMsg, dirty());
}

AppTheme::Tone PressureSensorSection::unsavedTone() const
{
    return PressureSensorText::unsavedTone(dirty());
}

void PressureSensorSection::appear()
{
    if (!m_viewModel)
        return;
    // Marks the present counter as already seen. If it stands at 7, a confirmation carrying 7
    // stays silent and 8 brings up the message.
    setLastSavedCounter(m_viewModel->link().calSavedCounter);
    m_viewModel->refreshCalibration();
}

// Combines the link state with the range check on the index, which comes from outside. It is false
// without a view model, so the methods that return on false can use m_viewModel and m_changes
// freely afterwards.
bool PressureSensorSection::acceptsCalibration(int sensor) const
{
    return cardsEnabled() && sensor >= 0 && sensor < PressureSensorModel::kSensorCount;
}

void PressureSensorSection::zero(int sensor)
{
    if (!acceptsCalibration(sensor))
        return;
    // value() gives 0 when the list has no entry for this sensor, where at() would be out of
    // range.
    const float psi = m_viewModel->link().pressures.value(sensor);
    if (psi > kZeroWithoutAskingPsi) {
        // Remembers the sensor and the reading that raised the question, so the text keeps showing
        // that pressure even if the live one moves on.
        setZeroAsked(sensor, psi);
        return;
    }
    // A request that needs no question also closes one still open, so a later confirmZero() cannot
    // act on the older sensor.
    setZeroAsked(kNoZeroAsked, 0);
    sendZero(sensor);
}

void PressureSensorSection::confirmZero()
{
    // Taken out first, because the next line resets the member.
    const int sensor = m_zeroAskedSensor;
    setZeroAsked(kNoZeroAsked, 0);
    // Time has passed since zero() made this check, and the connection may be gone by now.
    if (acceptsCalibration(sensor))
        sendZero(sensor);
}

void PressureSensorSection::cancelZero()
{
    setZeroAsked(kNoZeroAsked, 0);
}

// Both callers run acceptsCalibration() directly before this, so it does not check the sensor or
// the view model again.
void PressureSensorSection::sendZero(int sensor)
{
    // Queued before the zero, so the controller stops holding first.
    if (m_viewModel->link().holdState.active)
        m_viewModel->bleManager()->holdOff();
    m_viewModel->bleManager()->calibrateZero(sensor);
    markDirty();
}

void PressureSensorSection::setZeroAsked(int sensor, float psi)
{
    m_zeroAskedSensor = sensor;
    m_zeroAskedPsi = psi;
    emit zeroQuestionChanged();
}

QString PressureSensorSection::zeroQuestion() const
{
    return m_zeroAskedSensor == kNoZeroAsked ? QString() : PressureSensorText::zeroQuestion(m_zeroAskedPsi);
}

void PressureSensorSection::span(int sensor, double referencePsi)
{
    // A double from QML that is no float (or NaN) is no usable reference.
    const float psi = float(referencePsi);
    // Tests the reference after the conversion to float, so the value judged is the value sent.
    if (!acceptsCalibration(sensor) || !PressureSensorText::isReferenceUsable(psi))
        return;
    m_viewModel->bleManager()->calibrateSpan(sensor, psi);
    // Set without waiting for a reply, so the change counts as unsaved from the moment it is sent.
    markDirty();
}

void PressureSensorSection::reset(int sensor)
{
    if (!acceptsCalibration(sensor))
        return;
    m_viewModel->bleManager()->calibrateReset(sensor);
    markDirty();
}

void PressureSensorSection::save()
{
    // adsOk() is left out on purpose of the check: a module fault blocks new calibration but not
    // saving what was already changed.
    if (!authenticated())
        return;
    // The controller's "CAL_SAVED" clears dirty, not the tap.
    m_viewModel->bleManager()->saveCalibration();
}

void PressureSensorSection::onSaveConfirmed(int counter)
{
    // Skips the counter that appear() or an earlier confirmation has already taken in.
    if (counter == m_lastSavedCounter)
        return;
    setLastSavedCounter(counter);
    setSavedMsg(true);
    // Not cancelled by a later confirmation: each clears at its own time.
    m_viewModel->scheduler().schedule(this, kSavedMessageTime, [this] { setSavedMsg(false); });
}

// Raises the flag only in the tracker; its unsavedChanged then comes back here as dirtyChanged.
void PressureSensorSection::markDirty()
{
    m_changes->markUnsaved();
}

void PressureSensorSection::setSavedMsg(bool shown)
{
    m_savedMsg = shown;
    emit savedMsgChanged();
}

void PressureSensorSection::setLastSavedCounter(int counter)
{
    m_lastSavedCounter = counter;
    emit lastSavedCounterChanged();
}
