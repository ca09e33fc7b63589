// persist() and load() of remembered controllers: on the memory stores, and
// on the real ones (the settings file and gnome-keyring in a private D-Bus
// session) with 1, 50 and 500 controllers. The real-store figures are the
// time the GUI thread spends in the call (keyring calls run on the store's
// worker, which is let finish between iterations), beside the same JSON
// written to the same settings file without any keyring.
// Goal: persist() after a car-name change within 2x of that baseline. Also
// persist() into a settings file after a large unreadable list was kept aside.

#include "PrivateKeyringSession.h"
#include "model/DeviceStore.h"
#include "model/RecordJson.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/TemporaryDocumentsDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kControllers = 50;
constexpr double kPersistGoal = 2.0;
// A keyring with hundreds of entries takes its time to take them all in.
constexpr std::chrono::milliseconds kKeyringWait{600000};

QList<SavedDevice> controllers(int count = kControllers)
{
    QList<SavedDevice> devices;
    for (int i = 0; i < count; ++i) {
        SavedDevice d =
            SavedDevice::newlyPaired(QStringLiteral("6E400001-B5A3-F393-E0A9-%1").arg(i, 12, 10, QLatin1Char('0')),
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
        state.PauseTiming();
        stores.store.finishCredentialWork(kKeyringWait);
        state.ResumeTiming();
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
    keyValues.setValue(DeviceStore::kStorageKey, QByteArray(kUnreadableBytes, 'x'));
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
// The real stores with \a count remembered controllers already saved.
struct RealStores
{
    QTemporaryDir folder;
    QString settingsFile = folder.filePath(QStringLiteral("settings.ini"));
    QSettingsKeyValueStore keyValues{settingsFile};
    SecretServiceCredentialStore credentials;
    TemporaryDocumentsDirectory documents;
    QtImageCodec images;
    std::unique_ptr<DeviceStore> store;
    QList<SavedDevice> list;

    explicit RealStores(int count) : list(controllers(count))
    {
        store = std::make_unique<DeviceStore>(keyValues, credentials, documents, images);
        store->setSavedDevices(list);
        store->persist();
        store->finishCredentialWork(kKeyringWait);
    }
    ~RealStores()
    {
        // The next size starts from an empty keyring.
        store->setSavedDevices({});
        store->persist();
        store->finishCredentialWork(kKeyringWait);
    }

    bool keyringHoldsThePins() const
    {
        for (const SavedDevice &d : list) {
            if (credentials.read(DeviceStore::kStorageKey, d.id).value() != d.savedPin)
                return false;
        }
        return true;
    }

    // The same JSON to the same settings file, without a keyring.
    double baselineSeconds(const QList<SavedDevice> &devices)
    {
        QElapsedTimer clock;
        clock.start();
        const auto bytes = RecordJson::encodeList(devices);
        if (bytes)
            keyValues.setValue(DeviceStore::kStorageKey, *bytes);
        return double(clock.nsecsElapsed()) / 1e9;
    }
};

void BM_PersistCarNameRealStores(benchmark::State &state)
{
    const int count = int(state.range(0));
    RealStores stores(count);
    if (!stores.keyringHoldsThePins()) {
        state.SkipWithError("the keyring did not take the PINs (no Secret Service?)");
        return;
    }
    const QString id = stores.list.first().id;
    double storeSeconds = 0;
    double baselineSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        const QString carName = QStringLiteral("Kombi %1").arg(n++);
        QElapsedTimer clock;
        clock.start();
        stores.store->updateCarInfo(id, carName, std::nullopt);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        storeSeconds += seconds;
        baselineSeconds += stores.baselineSeconds(stores.store->savedDevices());
        // Whatever the worker was given is done before the next change.
        stores.store->finishCredentialWork(kKeyringWait);
    }
    const double ratio = baselineSeconds > 0 ? storeSeconds / baselineSeconds : 0;
    state.counters["gui_us"] = 1e6 * storeSeconds / n;
    state.counters["no_keyring_us"] = 1e6 * baselineSeconds / n;
    state.counters["ratio"] = ratio;
    state.counters["goal_met"] = ratio > 0 && ratio <= kPersistGoal;
    std::printf("persist after a car-name change, %d controllers: GUI thread %.1f us, same JSON without keyring "
                "%.1f us, ratio %.2f (goal <= %.1f: %s)\n",
                count, 1e6 * storeSeconds / n, 1e6 * baselineSeconds / n, ratio, kPersistGoal,
                ratio <= kPersistGoal ? "met" : "NOT met");
    if (!stores.keyringHoldsThePins())
        state.SkipWithError("a car-name change lost a PIN");
}
// Fixed counts: every run fills (and empties) a real keyring, which takes seconds at 500.
BENCHMARK(BM_PersistCarNameRealStores)
    ->Arg(1)
    ->Arg(50)
    ->Arg(500)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_LoadRealStores(benchmark::State &state)
{
    const int count = int(state.range(0));
    RealStores stores(count);
    double guiSeconds = 0;
    double allPinsSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        stores.store->load();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        guiSeconds += seconds;
        stores.store->finishCredentialWork(kKeyringWait);
        allPinsSeconds += double(clock.nsecsElapsed()) / 1e9;
        ++n;
    }
    if (stores.store->savedDevices() != stores.list)
        state.SkipWithError("load() did not give back every controller with its PIN");
    state.counters["gui_us"] = 1e6 * guiSeconds / n;
    state.counters["all_pins_read_ms"] = 1e3 * allPinsSeconds / n;
    std::printf("load, %d controllers: GUI thread %.1f us, every PIN read after %.1f ms (on the worker)\n", count,
                1e6 * guiSeconds / n, 1e3 * allPinsSeconds / n);
}
BENCHMARK(BM_LoadRealStores)->Arg(1)->Arg(50)->Arg(500)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Never the user's own keyring: a private session of our own.
    if (!PrivateKeyringSession::enter())
        return 1;
    {
        QCoreApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
