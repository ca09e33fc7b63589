#include "FrameSyncedValue.h"

FrameSyncedValue::FrameSyncedValue(QObject *parent) : QObject(parent) {}

FrameSyncedValue::~FrameSyncedValue()
{
    m_tick.stop();
}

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
    if (m_waiting)
        return;
    m_waiting = true;
    m_starting = true;
    m_tick.start();
    m_starting = false;
}

void FrameSyncedValue::tick()
{
    if (m_starting || !m_waiting)
        return;
    m_waiting = false;
    m_tick.stop();
    m_value = m_input;
    emit valueChanged();
}
