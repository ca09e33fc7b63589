/*
 * Runs the calls to a blocking credential store one after another on a thread of its own and
 * brings the results back as signals on the worker's thread. read(), write(), remove() and probe()
 * each queue a closure; Shared::loop() takes it off, runs it unlocked and the closure posts its
 * result. The queue, the flags and the receiver pointer live in Shared under one mutex, and one
 * condition variable announces new work, finished work and the stop. Shared is held by both sides,
 * so the thread can finish a stuck call after the worker is gone.
 */
#include "CredentialWorker.h"

#include <QCoreApplication>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcKeyring, "airride.keyring")

// Shared with the thread, which may outlive the worker when the quit wait
// runs out.
struct CredentialWorker::Shared
{
    explicit Shared(CredentialStore &s) : store(s) {}

    // Only a reference: the store has to outlive the thread, including one detached at quit.
    CredentialStore &store;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void(CredentialStore &, Shared &)>> calls;
    bool running = false;
    bool stopping = false;
    // Set by a failed read until the queue runs dry: the reads queued behind
    // it fail without asking, so a stalled keyring costs one timeout and a
    // locked one one unlock prompt, not one per controller.
    bool readsFailing = false;
    // Null once the worker is gone; results are then dropped.
    CredentialWorker *receiver = nullptr;
    std::thread thread;

    // Call with the mutex held. running covers the call that has left the queue but not yet
    // returned.
    bool idleLocked() const { return calls.empty() && !running; }

    // From the thread: hands a result to the worker's thread.
    void post(std::function<void(CredentialWorker *)> deliver)
    {
        // The lock is held while posting, so the destructor cannot clear receiver between the test
        // and the use of the pointer.
        const std::lock_guard lock(mutex);
        if (CredentialWorker *target = receiver) {
            QMetaObject::invokeMethod(
                target, [target, deliver = std::move(deliver)] { deliver(target); }, Qt::QueuedConnection);
        }
    }

    static void loop(const std::shared_ptr<Shared> &self)
    {
        std::unique_lock lock(self->mutex);
        for (;;) {
            // Stopping ends the loop only once the queue is empty, so calls queued before the quit
            // still get their turn.
            self->changed.wait(lock, [&] { return self->stopping || !self->calls.empty(); });
            if (self->calls.empty())
                return;
            auto call = std::move(self->calls.front());
            self->calls.pop_front();
            self->running = true;
            // Unlocked during the call: a slow store must not block enqueue(), and the closures
            // lock this non-recursive mutex themselves.
            lock.unlock();
            call(self->store, *self);
            lock.lock();
            // With three reads queued and the first failing, the other two are skipped; after the
            // third the queue is empty and a later read asks the store again.
            if (self->calls.empty())
                self->readsFailing = false;
            self->running = false;
            self->changed.notify_all();
        }
    }
};

CredentialWorker::CredentialWorker(CredentialStore &store, const QString &service, QObject *parent)
    : QObject(parent), m_service(service), m_shared(std::make_shared<Shared>(store))
{
    qRegisterMetaType<CredentialRead>();
    m_shared->receiver = this;
    // Started last, when receiver is already set. The captured copy keeps Shared alive until the
    // loop returns.
    m_shared->thread = std::thread([shared = m_shared] { Shared::loop(shared); });
}

CredentialWorker::~CredentialWorker()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stopping = true;
    m_shared->changed.notify_all();
    // Said under the lock: no call can end before the wait has begun.
    if (!m_shared->idleLocked())
        qCDebug(lcKeyring, "waiting up to %lld ms for the keyring calls still queued", qlonglong(kQuitWait.count()));
    const bool done = m_shared->changed.wait_for(lock, kQuitWait, [this] { return m_shared->idleLocked(); });
    m_shared->receiver = nullptr;
    if (!done) {
        qCWarning(lcKeyring, "the keyring did not answer within %lld ms; queued calls dropped: %zu",
                  qlonglong(kQuitWait.count()), m_shared->calls.size());
        // Drops only the waiting calls. The one in progress finishes on the detached thread, where
        // post() finds no receiver.
        m_shared->calls.clear();
    }
    // The thread needs the mutex to leave its loop, so joining with it held would deadlock.
    lock.unlock();
    // Results already posted go with this object.
    if (done)
        m_shared->thread.join();
    else
        m_shared->thread.detach();
}

// One queue and one thread keep the store to one caller at a time and the calls in order: a read
// queued after a write runs after it.
void CredentialWorker::enqueue(std::function<void(CredentialStore &)> call)
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->calls.emplace_back([call = std::move(call)](CredentialStore &store, Shared &) { call(store); });
    m_shared->changed.notify_all();
}

void CredentialWorker::read(const QString &account)
{
    // A raw pointer, because the closure sits in Shared's own queue and a shared one would form a
    // cycle. The worker itself is not captured, as it may be gone when the call runs.
    Shared *shared = m_shared.get();
    enqueue([shared, service = m_service, account](CredentialStore &store) {
        bool skip = false;
        {
            const std::lock_guard lock(shared->mutex);
            skip = shared->readsFailing;
        }
        // A skipped read is reported as failed, not absent, so it is not mistaken for a PIN that
        // was never stored.
        const CredentialRead result = skip ? CredentialRead::failed() : store.read(service, account);
        if (result.status == CredentialRead::Status::failed) {
            const std::lock_guard lock(shared->mutex);
            shared->readsFailing = true;
        }
        if (skip)
            qCWarning(lcKeyring, "could not read the PIN of %s from the keyring (not asked after a failed read)",
                      qPrintable(account));
        else if (result.status == CredentialRead::Status::failed)
            qCWarning(lcKeyring, "could not read the PIN of %s from the keyring", qPrintable(account));
        shared->post([account, result](CredentialWorker *w) { emit w->readFinished(account, result); });
    });
}

void CredentialWorker::write(const QString &account, const QString &secret)
{
    Shared *shared = m_shared.get();
    // Writes and removals ignore readsFailing and are tried even after a failed read.
    enqueue([shared, service = m_service, account, secret](CredentialStore &store) {
        const bool ok = store.write(service, account, secret);
        if (!ok)
            qCWarning(lcKeyring, "could not store the PIN of %s in the keyring", qPrintable(account));
        shared->post([account, ok](CredentialWorker *w) { emit w->writeFinished(account, ok); });
    });
}

void CredentialWorker::remove(const QString &account)
{
    Shared *shared = m_shared.get();
    enqueue([shared, service = m_service, account](CredentialStore &store) {
        const bool ok = store.remove(service, account);
        if (!ok)
            qCWarning(lcKeyring, "could not remove the PIN of %s from the keyring", qPrintable(account));
        shared->post([account, ok](CredentialWorker *w) { emit w->removeFinished(account, ok); });
    });
}

void CredentialWorker::probe()
{
    Shared *shared = m_shared.get();
    enqueue([shared, service = m_service](CredentialStore &store) {
        // An empty account list still counts as an answer; only a missing one means no store.
        const bool answering = store.accounts(service).has_value();
        if (!answering)
            qCWarning(lcKeyring, "no keyring (Secret Service) answers: PINs cannot be remembered");
        shared->post([answering](CredentialWorker *w) { emit w->probeFinished(answering); });
    });
}

bool CredentialWorker::waitForIdle(std::chrono::milliseconds timeout)
{
    bool idle = false;
    {
        std::unique_lock lock(m_shared->mutex);
        // A call posts its result before running is cleared, so once idle, the results of all
        // finished calls are in the event queue.
        idle = m_shared->changed.wait_for(lock, timeout, [this] { return m_shared->idleLocked(); });
    }
    // Delivers them now, also after a timeout, for those that did arrive. The lock is released
    // first because a slot may queue another call.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return idle;
}
