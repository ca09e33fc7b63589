#include "FrameSyncedValue.h"

#include "SteppedClock.h"

#include <chrono>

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

void FrameSyncedValue::setRestInterval(int ms)
{
    if (ms == m_restInterval)
        return;
    m_restInterval = ms;
    emit restIntervalChanged();
}

void FrameSyncedValue::tick()
{
    // A reading repeated unchanged (the controller streams them at rest) is
    // no change: the part it shows stays in the still image.
    if (m_input == m_value)
        return;
    m_value = m_input;
    m_rest.cancel();
    m_rest = SteppedClock::shared().scheduler().schedule(this, std::chrono::milliseconds(m_restInterval), [this] {
        m_changing = false;
        emit changingChanged();
    });
    if (!m_changing) {
        m_changing = true;
        emit changingChanged();
    }
    emit valueChanged();
}
