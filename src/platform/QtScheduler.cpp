/*
 * Runs delayed and repeating tasks on QTimer objects. Both kinds go through start(), which shares
 * a cancel flag between the timer's callback and the returned handle.
 */
#include "QtScheduler.h"

#include <QTimer>

QtScheduler::QtScheduler()
{
    m_clock.start();
}

TaskHandle QtScheduler::schedule(QObject *owner, std::chrono::milliseconds delay, Task task)
{
    return start(owner, delay, true, std::move(task));
}

TaskHandle QtScheduler::repeat(QObject *owner, std::chrono::milliseconds interval, Task task)
{
    return start(owner, interval, false, std::move(task));
}

qint64 QtScheduler::elapsedMs() const
{
    return m_clock.elapsed();
}

TaskHandle QtScheduler::start(QObject *owner, std::chrono::milliseconds interval, bool singleShot, Task task)
{
    // Without an owner the handle is valid, but its task never runs.
    auto cancelled = std::make_shared<bool>(false);
    if (!owner)
        return TaskHandle(cancelled);
    // The timer is a child of the owner, so it dies with it: that is the weak hold.
    auto *timer = new QTimer(owner);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(singleShot);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, singleShot, cancelled, task = std::move(task)]() {
        // Cancelling only sets the flag; the timer lives on until its next timeout, which ends it
        // here.
        if (*cancelled) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        // Comes before the task, which may destroy the owner and this timer with it.
        if (singleShot)
            timer->deleteLater();
        task();
    });
    timer->start();
    return TaskHandle(cancelled);
}
