/*
 * Passes the first input straight to the value; later ones wait for a tick, which takes whatever
 * input is newest by then.
 */
#include "FrameSyncedValue.h"

FrameSyncedValue::FrameSyncedValue(QObject *parent) : QObject(parent) {}

void FrameSyncedValue::setInput(const QVariant &input)
{
    m_input = input;
    emit inputChanged();
    if (!m_hasValue) {
        m_hasValue = true;
        m_value = input;
        emit valueChanged();
        return;
    }
    m_tick.request();
}

void FrameSyncedValue::tick()
{
    m_value = m_input;
    emit valueChanged();
}
