#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class SteppedClock;

/// A value that follows \c target as a SpringAnimation would (its spring,
/// damping, mass and epsilon, worked out in the same 16 ms steps), but
/// moved on the shared SteppedClock's steps: a relay lamp springing or the
/// car settling then lands in the pulses' frames instead of running the
/// animation clock at the display's rate. The first target, and any while
/// not \c enabled, is taken at once.
class SteppedSpring : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(qreal target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(qreal spring READ spring WRITE setSpring NOTIFY springChanged)
    Q_PROPERTY(qreal damping READ damping WRITE setDamping NOTIFY dampingChanged)
    Q_PROPERTY(qreal mass READ mass WRITE setMass NOTIFY massChanged)
    Q_PROPERTY(qreal epsilon READ epsilon WRITE setEpsilon NOTIFY epsilonChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(qreal value READ value NOTIFY valueChanged)
    /// True while the value is on its way to the target.
    Q_PROPERTY(bool moving READ isMoving NOTIFY movingChanged)

public:
    // SpringAnimation's own step and default epsilon.
    static constexpr int kStepMs = 16;
    static constexpr qreal kDefaultEpsilon = 0.01;

    explicit SteppedSpring(QObject *parent = nullptr);
    ~SteppedSpring() override;

    qreal target() const { return m_target; }
    void setTarget(qreal target);
    qreal spring() const { return m_spring; }
    void setSpring(qreal spring);
    qreal damping() const { return m_damping; }
    void setDamping(qreal damping);
    qreal mass() const { return m_mass; }
    void setMass(qreal mass);
    qreal epsilon() const { return m_epsilon; }
    void setEpsilon(qreal epsilon);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    qreal value() const { return m_value; }
    bool isMoving() const { return m_ticket != 0; }

    void classBegin() override;
    void componentComplete() override;

signals:
    void targetChanged();
    void springChanged();
    void dampingChanged();
    void massChanged();
    void epsilonChanged();
    void enabledChanged();
    void valueChanged();
    void movingChanged();

private:
    void start();
    void stop();
    void step(qint64 stepMs);
    void jumpToTarget();
    void setValue(qreal value);

    QPointer<SteppedClock> m_clock;
    quint64 m_ticket = 0;
    qint64 m_lastMs = 0;
    qreal m_target = 0;
    qreal m_value = 0;
    qreal m_velocity = 0;
    qreal m_spring = 0;
    qreal m_damping = 0;
    qreal m_mass = 1;
    qreal m_epsilon = kDefaultEpsilon;
    bool m_enabled = true;
    bool m_complete = true;
    bool m_hasTarget = false;
};
