#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class SteppedClock;

/// A breath from 0 to 1 and back, \c halfPeriod ms each way, eased in and
/// out, for ever while \c running: the value a slow pulse binds its opacity
/// or scale to. It moves on the shared SteppedClock's steps, so the screen's
/// pulses change together in few frames, and it starts from 0 each time it
/// starts running.
class SteppedPulse : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(int halfPeriod READ halfPeriod WRITE setHalfPeriod NOTIFY halfPeriodChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(qreal value READ value NOTIFY valueChanged)

public:
    static constexpr int kDefaultHalfPeriod = 1800;

    explicit SteppedPulse(QObject *parent = nullptr);
    ~SteppedPulse() override;

    int halfPeriod() const { return m_halfPeriod; }
    void setHalfPeriod(int ms);
    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    qreal value() const { return m_value; }

    /// The breath \a ms after it started, \a halfPeriod ms each way.
    static qreal valueAt(qint64 ms, int halfPeriod);

    void classBegin() override;
    void componentComplete() override;

signals:
    void halfPeriodChanged();
    void runningChanged();
    void valueChanged();

private:
    void start();
    void stop();
    void setValue(qreal value);

    QPointer<SteppedClock> m_clock;
    quint64 m_ticket = 0;
    qint64 m_startMs = 0;
    int m_halfPeriod = kDefaultHalfPeriod;
    qreal m_value = 0;
    bool m_running = true;
    bool m_complete = true;
};
