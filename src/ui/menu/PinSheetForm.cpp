/*
 * Keeps what is typed into the PIN sheet and sends it to the view model as a master password or as
 * a PIN, depending on m_showMaster. Without a view model, submitting and cancelling do nothing.
 */
#include "PinSheetForm.h"

#include "DigitFilter.h"

void PinSheetForm::setViewModel(MainViewModel *viewModel)
{
    m_viewModel = viewModel;
    emit viewModelChanged();
}

void PinSheetForm::setPinInput(const QString &text)
{
    m_pinInput = DigitFilter::filter(text);
    // Also when unchanged: a field showing a rejected character re-reads the kept text.
    emit pinInputChanged();
}

void PinSheetForm::setMasterInput(const QString &text)
{
    m_masterInput = text;
    emit masterInputChanged();
}

void PinSheetForm::setShowMaster(bool show)
{
    m_showMaster = show;
    emit showMasterChanged();
}

void PinSheetForm::setSavePin(bool save)
{
    m_savePin = save;
    emit savePinChanged();
}

void PinSheetForm::submit()
{
    if (!m_viewModel)
        return;
    // The master password goes out as typed, without the digit filter, and m_savePin plays no part
    // in it.
    if (m_showMaster) {
        m_viewModel->submitMasterPassword(m_masterInput);
        return;
    }
    // An incomplete PIN ends the call here, with nothing sent.
    if (!DigitFilter::isComplete(m_pinInput))
        return;
    m_viewModel->submitPin(m_pinInput, m_savePin);
}

void PinSheetForm::cancel()
{
    if (m_viewModel)
        m_viewModel->setShowPinDialog(false);
}
