/*
 * Stores the PIN it is lent unfiltered, judges its length through DigitFilter and signals a
 * connect request; the presenter does the connecting. The placeholder names the factory PIN only
 * when a hint is set.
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

void ConnectScannedPinForm::setFactoryPinHint(const QString &hint)
{
    m_factoryPinHint = hint;
    emit factoryPinHintChanged();
}

QString ConnectScannedPinForm::placeholderFor(const QString &hint)
{
    if (hint.isEmpty())
        return tr("4 jegyű PIN");
    return tr("4 jegyű PIN (alapértelmezett: %1)").arg(hint);
}
