#pragma once

#include "NextAnimationTick.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

/// Hands `input` on to `value` at the next animation tick. A value that
/// changes on a timer of its own (the car's motion, a reading) then lands in
/// the frame the running animations draw anyway, instead of asking for one
/// more frame between two of theirs. The first input is passed on at once.
class FrameSyncedValue : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariant input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)

public:
    explicit FrameSyncedValue(QObject *parent = nullptr);

    QVariant input() const { return m_input; }
    void setInput(const QVariant &input);
    QVariant value() const { return m_value; }

signals:
    void inputChanged();
    void valueChanged();

private:
    void tick();

    QVariant m_input;
    QVariant m_value;
    bool m_hasValue = false;
    NextAnimationTick m_tick{[this] { tick(); }};
};
