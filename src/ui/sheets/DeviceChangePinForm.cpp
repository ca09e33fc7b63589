#include "DeviceChangePinForm.h"

#include "DigitFilter.h"

#include <utility>

void DeviceChangePinForm::setLoginFlow(LoginFlow *loginFlow)
{
    m_loginFlow = loginFlow;
    emit loginFlowChanged();
}

void DeviceChangePinForm::setDeviceName(const QString &name)
{
    m_deviceName = name;
    emit deviceNameChanged();
}

void DeviceChangePinForm::setNewPin(const QString &text)
{
    m_newPin = DigitFilter::filter(text);
    emit newPinChanged();
}

bool DeviceChangePinForm::canSave() const
{
    return DigitFilter::isComplete(m_newPin);
}

void DeviceChangePinForm::setUseMaster(bool use)
{
    m_useMaster = use;
    emit useMasterChanged();
}

void DeviceChangePinForm::setMasterPw(const QString &text)
{
    m_masterPw = text;
    emit masterPwChanged();
}

void DeviceChangePinForm::save()
{
    if (!m_loginFlow || !canSave())
        return;
    if (m_useMaster)
        m_loginFlow->submitMasterPassword(m_masterPw);
    const bool sent = m_loginFlow->pinChangeIsSent();
    m_loginFlow->changePin(m_newPin);
    // The master login's reply runs the login steps again, and they store the
    // pending PIN of the earlier login: it must be the new PIN by then, or the
    // remembered PIN would fall back to the one the controller no longer takes.
    // A PIN change the link dropped leaves the controller's PIN as it was.
    if (m_useMaster && sent && m_loginFlow->hasPendingPinValue())
        m_loginFlow->setPendingPinValue(m_newPin);
    // A PIN going to the keyring: the sheet stays until it is kept, and says
    // so (the view model's pinChangeNotice) when the keyring refuses it.
    if (m_loginFlow->isPinChangeBeingStored()) {
        if (!m_waitForKeyring) {
            m_waitForKeyring = connect(m_loginFlow, &LoginFlow::pinChangeStored, this, [this](bool ok) {
                if (!ok)
                    return;
                disconnect(std::exchange(m_waitForKeyring, {}));
                emit dismissRequested();
            });
        }
        return;
    }
    emit dismissRequested();
}
