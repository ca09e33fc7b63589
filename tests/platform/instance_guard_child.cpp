// Not a test: claims the instance guard for a store and says how it went
// ("owner", "handedOver", "unreachable"); an owner then prints
// "activation <token>" for every later launch and runs until standard input
// ends. Usage: instance_guard_child FOLDER STORE_PATH [TOKEN]

#include "platform/LocalInstanceGuard.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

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
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
