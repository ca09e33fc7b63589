#pragma once

#include "NextAnimationTick.h"
#include "platform/Scheduler.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/// Hands `input` on to `value` at the next frame drawn anyway
/// (NextAnimationTick: the pulses' next step). A value that changes on a
/// timer of its own (the car's motion, a reading) then lands in a frame the
/// pulses draw, instead of asking for one more between two of theirs. The
/// first input is passed on at once; an input equal to the value shown is no
/// change. `changing` is true from a change handed on until `restInterval`
/// ms pass without another: the car is drawn apart from the still screen
/// while it moves.
class FrameSyncedValue : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool changing READ isChanging NOTIFY changingChanged)
    Q_PROPERTY(int restInterval READ restInterval WRITE setRestInterval NOTIFY restIntervalChanged)

public:
    static constexpr int kDefaultRestInterval = 1000;

    explicit FrameSyncedValue(QObject *parent = nullptr);

    QVariant input() const { return m_input; }
    void setInput(const QVariant &input);
    QVariant value() const { return m_value; }
    bool isChanging() const { return m_changing; }
    int restInterval() const { return m_restInterval; }
    void setRestInterval(int ms);

signals:
    void inputChanged();
    void valueChanged();
    void changingChanged();
    void restIntervalChanged();

private:
    void tick();

    QVariant m_input;
    QVariant m_value;
    bool m_hasValue = false;
    bool m_changing = false;
    int m_restInterval = kDefaultRestInterval;
    TaskHandle m_rest;
    NextAnimationTick m_tick{[this] { tick(); }};
};
