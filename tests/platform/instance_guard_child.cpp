// Not a test: claims the instance guard for a store and says how it went
// ("owner", "handedOver", "unreachable"); an owner then prints
// "activation <token>" for every later launch and runs until standard input
// ends, or, on a "c" there, closes as the app does: its event loop ends, it
// prints "closing" and holds the lock through a teardown of kTeardownMs.
// Usage: instance_guard_child FOLDER STORE_PATH [TOKEN]

#include "platform/LocalInstanceGuard.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {
// As long as the app's teardown may take (the keyring worker's wait).
constexpr unsigned long kTeardownMs = 2000;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    LocalInstanceGuard guard(args.at(1), args.at(2));
    const auto claim = guard.claim(args.size() > 3 ? args.at(3).toUtf8() : QByteArray());
    const char *name = claim == LocalInstanceGuard::Claim::owner        ? "owner"
                       : claim == LocalInstanceGuard::Claim::handedOver ? "handedOver"
                                                                        : "unreachable";
    std::printf("%s\n", name);
    std::fflush(stdout);
    if (claim != LocalInstanceGuard::Claim::owner)
        return 0;
    QObject::connect(&guard, &InstanceGuard::activationRequested, &app, [](const QByteArray &token) {
        std::printf("activation %s\n", token.constData());
        std::fflush(stdout);
    });
    bool closing = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input, &closing] {
        char c;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n <= 0 || c == 'c') {
            closing = n > 0;
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    const int result = app.exec();
    if (closing) {
        std::printf("closing\n");
        std::fflush(stdout);
        // The teardown: no event loop runs, and the guard (with its lock) lives
        // on. A blocked teardown is what this child shows, so it takes real time.
        QThread::msleep(kTeardownMs);
    }
    return result;
}
