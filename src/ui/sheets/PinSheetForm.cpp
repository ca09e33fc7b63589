#include "PinSheetForm.h"

#include "DigitFilter.h"

void PinSheetForm::setLoginFlow(LoginFlow *loginFlow)
{
    if (m_loginFlow)
        disconnect(m_loginFlow, nullptr, this, nullptr);
    m_loginFlow = loginFlow;
    if (m_loginFlow)
        connect(m_loginFlow, &LoginFlow::loginRefusalChanged, this, &PinSheetForm::refusalTextChanged);
    emit loginFlowChanged();
    emit refusalTextChanged();
}

void PinSheetForm::setPinInput(const QString &text)
{
    const QString kept = DigitFilter::filter(text);
    // Compared after filtering: typing "a" after "12" keeps "12", which is no edit, so the refusal
    // stays readable.
    const bool edited = kept != m_pinInput;
    m_pinInput = kept;
    // Also when unchanged: a field showing a rejected character re-reads the kept text.
    emit pinInputChanged();
    if (edited)
        clearRefusal();
}

void PinSheetForm::setMasterInput(const QString &text)
{
    const bool edited = text != m_masterInput;
    m_masterInput = text;
    emit masterInputChanged();
    if (edited)
        clearRefusal();
}

void PinSheetForm::setShowMaster(bool show)
{
    m_showMaster = show;
    emit showMasterChanged();
    // The text depends on the mode as well as on the view model, so switching modes must refresh
    // it.
    emit refusalTextChanged();
}

QString PinSheetForm::refusalText() const
{
    if (!m_loginFlow)
        return {};
    if (m_showMaster)
        return m_loginFlow->masterPasswordRefused() ? tr(kMasterRefusedText) : QString();
    return m_loginFlow->pinRefused() ? tr(kPinRefusedText) : QString();
}

void PinSheetForm::clearRefusal()
{
    // The refusal answered what was typed before; a new attempt is being typed.
    if (m_loginFlow && (m_loginFlow->pinRefused() || m_loginFlow->masterPasswordRefused()))
        m_loginFlow->clearLoginRefusal();
}

void PinSheetForm::setSavePin(bool save)
{
    m_savePin = save;
    emit savePinChanged();
}

void PinSheetForm::submit()
{
    if (!m_loginFlow)
        return;
    if (m_showMaster) {
        // The switch is hidden in master mode, but its choice stands: the
        // PIN set after the master login is remembered by it.
        m_loginFlow->setPendingSavePin(m_savePin);
        m_loginFlow->submitMasterPassword(m_masterInput);
        return;
    }
    if (!DigitFilter::isComplete(m_pinInput))
        return;
    m_loginFlow->submitPin(m_pinInput, m_savePin);
}

void PinSheetForm::cancel()
{
    if (m_loginFlow)
        m_loginFlow->setShowPinDialog(false);
}
