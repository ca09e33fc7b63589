#include "ChangePinAfterMasterForm.h"

#include "DigitFilter.h"
#include "app/LoginFlow.h"

void ChangePinAfterMasterForm::setViewModel(MainViewModel *viewModel)
{
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void ChangePinAfterMasterForm::setNewPin(const QString &text)
{
    m_newPin = DigitFilter::filter(text);
    emit newPinChanged();
}

bool ChangePinAfterMasterForm::canSave() const
{
    return DigitFilter::isComplete(m_newPin);
}

void ChangePinAfterMasterForm::save()
{
    if (m_viewModel && canSave())
        m_viewModel->loginFlow()->changePin(m_newPin);
}
