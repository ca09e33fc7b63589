/*
 * Keeps the PIN text it is given and requests a connection only when DigitFilter::isComplete()
 * accepts it.
 */
#include "ConnectScannedPinForm.h"

#include "DigitFilter.h"

void ConnectScannedPinForm::setPinInput(const QString &pin)
{
    m_pinInput = pin;
    emit pinInputChanged();
}

bool ConnectScannedPinForm::canConnect() const
{
    return DigitFilter::isComplete(m_pinInput);
}

void ConnectScannedPinForm::submit()
{
    if (canConnect())
        emit connectRequested();
}
