// Persists ever newer lists through the QSettings store until it is killed.
// Prints "stored <base64 of the value found at start, or ->" first, then
// "persisted <generation>" after each persist.

#include "CrashSafetyLists.h"

#include "model/DeviceStore.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/TemporaryDocumentsDirectory.h"

#include <QCoreApplication>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace {
// Ends an orphaned writer even if nobody kills it.
constexpr int kMaxPersists = 5000;
} // namespace

int main(int argc, char **argv)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QSettingsKeyValueStore keyValues(QString::fromLocal8Bit(argv[1]));
    const std::optional<QByteArray> stored = keyValues.value(DeviceStore::kStorageKey);
    std::printf("stored %s\n", stored ? stored->toBase64().constData() : "-");
    std::fflush(stdout);

    MemoryCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    DeviceStore store(keyValues, credentials, documents, images);
    int generation = std::max(0, CrashSafetyLists::generationOf(store.savedDevices()));
    for (int i = 0; i < kMaxPersists; ++i) {
        store.setSavedDevices(CrashSafetyLists::make(++generation));
        store.persist();
        std::printf("persisted %d\n", generation);
        std::fflush(stdout);
    }
    return 1;
}
