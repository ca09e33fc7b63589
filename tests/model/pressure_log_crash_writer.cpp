// Appends ever newer samples to a pressure log until it is killed. Prints
// "flushed <k>" after each flush that wrote samples up to number k.

#include "PressureLogCrashSamples.h"

#include "model/PressureLog.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace {
// Ends an orphaned writer even if nobody kills it.
constexpr int kMaxFlushes = 20000;
constexpr int kMaxSamplesPerFlush = 3;
} // namespace

int main(int argc, char **argv)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    qint64 next = 0;
    // The clock reads the time of the sample being made.
    PressureLog log(QString::fromLocal8Bit(argv[1]),
                    [&next] { return PressureLogCrashSamples::kStart + next * PressureLogCrashSamples::kStep; });
    const auto last = log.newest(1);
    next = last.empty() ? 0 : PressureLogCrashSamples::numberOf(last.front()) + 1;
    for (int i = 0; i < kMaxFlushes; ++i) {
        const int count = 1 + int(QRandomGenerator::global()->bounded(kMaxSamplesPerFlush));
        for (int j = 0; j < count; ++j)
            log.append(PressureLogCrashSamples::make(next++));
        if (!log.flush())
            return 3;
        std::printf("flushed %lld\n", static_cast<long long>(next - 1));
        std::fflush(stdout);
    }
    return 1;
}
