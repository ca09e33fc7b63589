// persist() and load() of 50 remembered controllers on the memory stores,
// and persist() into a settings file after a large unreadable list was kept aside.

#include "model/DeviceStore.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/TemporaryDocumentsDirectory.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kControllers = 50;

QList<SavedDevice> controllers()
{
    QList<SavedDevice> devices;
    for (int i = 0; i < kControllers; ++i) {
        SavedDevice d = SavedDevice::newlyPaired(QStringLiteral("6E400001-B5A3-F393-E0A9-%1").arg(i, 12, 10, QLatin1Char('0')),
                                                 QStringLiteral("Zarvek Air Ride"), QString::number(1000 + i));
        d.carName = QStringLiteral("Autó %1").arg(i);
        d.backgroundFilename = QStringLiteral("bg_%1_1700000000.jpg").arg(i);
        d.presets[1].frontPsi = 80.5f + float(i) / 10;
        devices.append(d);
    }
    return devices;
}

struct Stores
{
    MemoryKeyValueStore keyValues;
    MemoryCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    DeviceStore store{keyValues, credentials, documents, images};
};

void BM_Persist(benchmark::State &state)
{
    Stores stores;
    stores.store.setSavedDevices(controllers());
    for (auto _ : state)
        stores.store.persist();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Persist)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State &state)
{
    Stores stores;
    stores.store.setSavedDevices(controllers());
    stores.store.persist();
    for (auto _ : state) {
        stores.store.load();
        benchmark::DoNotOptimize(stores.store.savedDevices());
    }
    if (stores.store.savedDevices() != controllers())
        state.SkipWithError("load() did not give back the persisted list");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The kept-aside list lives in a file of its own: the settings every save
// rewrites hold only the list itself, however large the damaged one was.
void BM_PersistAfterUnreadableList(benchmark::State &state)
{
    constexpr qsizetype kUnreadableBytes = 52 * 1024 * 1024;
    QTemporaryDir dir;
    QSettingsKeyValueStore keyValues(dir.filePath(QStringLiteral("airride.conf")));
    keyValues.setValue(DeviceStore::storageKey, QByteArray(kUnreadableBytes, 'x'));
    MemoryCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    DeviceStore store(keyValues, credentials, documents, images);
    store.setSavedDevices(controllers());
    if (!store.persist())
        state.SkipWithError("the list was not stored");
    for (auto _ : state)
        store.persist();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PersistAfterUnreadableList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
