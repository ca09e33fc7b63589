/*
 * Filters typed text down to PIN digits and, on save, hands a complete PIN to the login flow.
 */
#include "ChangePinAfterMasterForm.h"

#include "DigitFilter.h"

void ChangePinAfterMasterForm::setLoginFlow(LoginFlow *loginFlow)
{
    m_loginFlow = loginFlow;
    emit loginFlowChanged();
}

void ChangePinAfterMasterForm::setNewPin(const QString &text)
{
    m_newPin = DigitFilter::filter(text);
    // Emitted even when the kept PIN is unchanged: "12a" after "12" stays "12", and the field can
    // re-read it.
    emit newPinChanged();
}

bool ChangePinAfterMasterForm::canSave() const
{
    return DigitFilter::isComplete(m_newPin);
}

void ChangePinAfterMasterForm::save()
{
    if (m_loginFlow && canSave())
        m_loginFlow->changePin(m_newPin);
}
