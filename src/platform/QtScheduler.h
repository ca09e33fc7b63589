/*
 * Declares a scheduler whose one-shot and repeating tasks share one private start(), told apart by
 * singleShot, and whose clock counts from construction.
 */
#pragma once

#include "Scheduler.h"

#include <QElapsedTimer>

/// Scheduler on Qt timers of the calling thread's event loop.
class QtScheduler final : public Scheduler
{
public:
    QtScheduler();

    TaskHandle schedule(QObject *owner, std::chrono::milliseconds delay, Task task) override;
    TaskHandle repeat(QObject *owner, std::chrono::milliseconds interval, Task task) override;
    qint64 elapsedMs() const override;

private:
    TaskHandle start(QObject *owner, std::chrono::milliseconds interval, bool singleShot, Task task);

    QElapsedTimer m_clock;
};
