#include "model/DeviceStore.h"
#include "model/RecordJson.h"
#include "platform/MemoryCredentialStore.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/TemporaryDocumentsDirectory.h"

#include "StrictWarnings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// One string serves twice: as the settings key of the list and as the service name of the keyring
// entries, where the account is the controller's id.
const QString kService = DeviceStore::kStorageKey;
// Far more than the memory store ever needs; a hang fails instead of blocking.
constexpr std::chrono::milliseconds kWait{5000};

// Refuses writes to one key, as a full or failing store would.
class KeyRefusingStore : public MemoryKeyValueStore
{
public:
    bool setValue(const QString &key, const QByteArray &value) override
    {
        // A refused write never reaches the base class, so whatever was stored under that key
        // before stays readable.
        return key == refusedKey ? false : MemoryKeyValueStore::setValue(key, value);
    }
    QString refusedKey;
};

// The real codec, with switches to make encoding or writing fail.
class SwitchableCodec : public ImageCodec
{
public:
    std::optional<QImage> decode(const QByteArray &bytes) const override { return m_codec.decode(bytes); }
    std::optional<QByteArray> encodeJpeg(const QImage &image, double quality) const override
    {
        // Noted before the failure switch is looked at, so the quality asked for is known even
        // when the encoding then fails.
        lastQuality = quality;
        return failEncoding ? std::nullopt : m_codec.encodeJpeg(image, quality);
    }
    bool writeFileAtomically(const QString &path, const QByteArray &bytes) override
    {
        return !failWrites && m_codec.writeFileAtomically(path, bytes);
    }
    NewFile createFileAtomically(const QString &path, const QByteArray &bytes) override
    {
        // Obeys the same switch as writeFileAtomically(), so a test that blocks writing need not
        // know which of the two the store uses for photos or for lists kept aside.
        return failWrites ? NewFile::failed : m_codec.createFileAtomically(path, bytes);
    }
    std::optional<QByteArray> readFile(const QString &path, qint64 maxBytes) const override
    {
        return m_codec.readFile(path, maxBytes);
    }
    bool removeFile(const QString &path) override { return m_codec.removeFile(path); }

    bool failEncoding = false;
    bool failWrites = false;
    // Mutable because encodeJpeg() is const. init() does not set it back, so read it right after
    // an encode made by the same test.
    mutable double lastQuality = -1;

private:
    QtImageCodec m_codec;
};

// Gives equal records for equal arguments. The tests rely on that: they call it again to build the
// expected value instead of keeping a copy. The accented car name also sends non-ASCII text
// through the JSON.
SavedDevice device(const QString &id, const std::optional<QString> &pin = {})
{
    SavedDevice d = SavedDevice::newlyPaired(id, u"Zarvek Air Ride"_s, pin);
    d.carName = u"Autó "_s + id;
    return d;
}

// Announces warnings of the keyring log, each containing one of \a parts.
void expectKeyringWarnings(const QStringList &parts)
{
    // The parts are literal text, hence the escaping, and match anywhere in a message. Each call
    // announces one message, and QTest fails the test if that message never comes, so the list
    // must name exactly the warnings that are due.
    for (const QString &part : parts)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(part)));
}

// Width and height differ on purpose of the size check after reloading: a photo that came back
// with swapped sides would not compare equal to 32 by 24.
QImage photo()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

// Holds the fixtures that the stores work on by reference. The stores themselves are locals of the
// test functions, so they are gone before init() replaces the documents folder or empties the
// keyring.
class tst_DeviceStore : public QObject
{
    Q_OBJECT

private:
    KeyRefusingStore m_keyValues;
    MemoryCredentialStore m_credentials;
    std::unique_ptr<TemporaryDocumentsDirectory> m_documents;
    SwitchableCodec m_codec;
    // The clock of the stores, which ends up in the names of saved photos. A fixed start makes
    // those names predictable.
    qint64 m_now = 1700000000;

    // A store whose PINs have been read.
    std::unique_ptr<DeviceStore> makeStore()
    {
        // Waiting here means savedDevices() already carries the PINs when a test gets the store. A
        // timeout ends the whole run through qFatal(), since QVERIFY is meant for functions that
        // return nothing. Warnings caused by the load must therefore be announced before this
        // call.
        auto store = startStore();
        if (!store->finishCredentialWork(kWait))
            qFatal("the credential worker did not finish");
        return store;
    }
    // A store right after its constructor: PINs may still be being read.
    std::unique_ptr<DeviceStore> startStore()
    {
        // The lambda reads the member at each call, so a test that changes m_now moves the clock
        // of a store that already exists.
        return std::make_unique<DeviceStore>(m_keyValues, m_credentials, *m_documents, m_codec,
                                             [this] { return m_now; });
    }
    // A missing value and an empty one both come back as empty bytes. Tests that care about the
    // difference compare keys() as well.
    QByteArray stored() const { return m_keyValues.value(kService).value_or(QByteArray()); }
    QString keptPath(int number) const
    {
        return QDir(m_documents->path()).filePath(DeviceStore::keptAsideListFilename(number));
    }
    std::optional<QByteArray> keptFile(int number) const
    {
        // Reads without a size limit, because one of the lists kept aside is larger than the
        // store's own cap and is compared byte for byte.
        return m_codec.readFile(keptPath(number), std::numeric_limits<qint64>::max());
    }
    QStringList keptFiles() const
    {
        // Hidden files count too, so a leftover under a dotted name would not go unnoticed. Photos
        // do not match the pattern.
        return QDir(m_documents->path()).entryList({u"*unreadable*"_s}, QDir::Files | QDir::Hidden);
    }
    static void expectUnreadableWarning()
    {
        // Call this before the store is built: the list is read during construction, and the
        // warning comes from there.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot be read; it is kept aside"_s));
    }
    // A readable list of one controller whose car name makes it \a size bytes.
    static QByteArray hugeCarNameList(qsizetype size)
    {
        // Fills the car name so that the whole text is exactly the size asked for. The head takes
        // 46 bytes and the tail 3, so a size of 100 gets 51 times 'x', one byte each. A size below
        // 49 yields an empty name, as qMax() keeps the count from going negative.
        const QByteArray head = "[{\"id\":\"A\",\"name\":\"n\",\"presets\":[],\"carName\":\"";
        const QByteArray tail = "\"}]";
        return head + QByteArray(qMax<qsizetype>(0, size - head.size() - tail.size()), 'x') + tail;
    }
    // Shows the raw fields as written, which decoding into records would hide. Bytes that are not
    // a JSON array give an empty array.
    QJsonArray storedArray() const { return QJsonDocument::fromJson(stored()).array(); }

private slots:
    void cleanup()
    {
        // A failed test must not leave a stalled call behind for the next.
        m_credentials.setStalled(false);
    }

    void init()
    {
        failOnAnyWarning();
        // Assigning a fresh object drops the values, the write count and the failure switches of
        // the last test in one go.
        m_keyValues = KeyRefusingStore();
        m_credentials.reset();
        m_documents = std::make_unique<TemporaryDocumentsDirectory>();
        m_codec.failEncoding = m_codec.failWrites = false;
        m_now = 1700000000;
    }

    void nothingStoredLoadsEmpty()
    {
        const auto store = makeStore();
        QVERIFY(store->savedDevices().isEmpty());
        // A first start must not create an entry: loading alone writes nothing.
        QCOMPARE(m_keyValues.writeCount(), 0);
    }

    void unreadableListIsKeptAsideBeforeOverwrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << "{[no"_ba;
        // An entry that exists but is empty is treated as unreadable, unlike an entry that does
        // not exist, which just loads as an empty list without a warning.
        QTest::newRow("empty") << QByteArray();
        // Valid JSON, but the stored list has to be an array at the top level, so an object is
        // turned down as a whole.
        QTest::newRow("an object") << R"({"version":2,"devices":[]})"_ba;
        QTest::newRow("an element without presets") << R"([{"id":"A","name":"n","carName":"c"}])"_ba;
        // A complete, valid list with one stray byte behind it. It shows that the whole value must
        // parse: the good part in front is not loaded on its own.
        QTest::newRow("a damaged byte") << "[{\"id\":\"A\",\"name\":\"n\",\"carName\":\"c\",\"presets\":[]}\x01"_ba;
        // Readable, but larger than a list of controllers ever is.
        QTest::newRow("above the size cap") << hugeCarNameList(DeviceStore::kMaxStoredListBytes + 1);
    }
    void unreadableListIsKeptAsideBeforeOverwrite()
    {
        QFETCH(QByteArray, bytes);
        m_keyValues.setValue(kService, bytes);
        expectUnreadableWarning();
        const auto store = makeStore();
        QVERIFY(store->savedDevices().isEmpty());
        QVERIFY(store->unreadableListKeptAside());
        // Loading copies the bytes to a file and leaves the original entry in place. The entry is
        // replaced only by the save further down, so at no point are the bytes missing from both
        // places.
        QCOMPARE(stored(), bytes);
        QCOMPARE(m_keyValues.keys(), QStringList{kService});
        QCOMPARE(keptFile(1), std::optional(bytes));

        store->upsert(device(u"B"_s));
        QCOMPARE(RecordJson::decodeList(stored()), std::optional(QList<SavedDevice>{device(u"B"_s)}));
        // The second save finds a readable list in the settings, so it has nothing to set aside:
        // file 1 keeps its content and no file 2 appears.
        store->upsert(device(u"C"_s));
        QCOMPARE(keptFile(1), std::optional(bytes));
        // Only the list is in the settings: a save rewrites no kept-aside list.
        QCOMPARE(m_keyValues.keys(), QStringList{kService});
        QCOMPARE(keptFiles(), QStringList{DeviceStore::keptAsideListFilename(1)});
        // The notice stays for the session, also once the list is replaced.
        QVERIFY(store->unreadableListKeptAside());
        // The notice belongs to the store object and is not saved. The next store reads the good
        // list written above and starts without it.
        QVERIFY(!makeStore()->unreadableListKeptAside());
    }

    // The cap is on the stored bytes: a list just under it loads, long names and all.
    void listUnderTheSizeCapLoads()
    {
        // Exactly the cap, while the row "above the size cap" uses one byte more. Together they
        // pin the limit down as inclusive.
        const QByteArray bytes = hugeCarNameList(DeviceStore::kMaxStoredListBytes);
        m_keyValues.setValue(kService, bytes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"longer than 1024 characters .* were cut"_s));
        const auto store = makeStore();
        QCOMPARE(store->savedDevices().size(), 1);
        // Read, and its four-million-character name cut to what a screen can lay out.
        QCOMPARE(store->savedDevices().first().carName, QString(SavedDevice::kMaxStoredTextLength, u'x'));
        QVERIFY(!store->unreadableListKeptAside());
        QVERIFY(keptFiles().isEmpty());
    }

    // Every name a stored list gives the screens is bounded; the rest of the
    // record is kept, and names within the bound stay as they are.
    void overlongStoredNamesAreCut_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        constexpr int max = SavedDevice::kMaxStoredTextLength;
        for (const char *field : {"name", "carName", "preset"}) {
            // A name of exactly the permitted length must pass unchanged and without a warning.
            // The second row is fifty times as long and must come back at the bound.
            QTest::addRow("%s at the bound", field) << QString::fromLatin1(field) << max << max;
            QTest::addRow("%s past it", field) << QString::fromLatin1(field) << 50 * max << max;
        }
    }
    void overlongStoredNamesAreCut()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(int, kept);
        SavedDevice seeded = device(u"A"_s);
        seeded.carName = u"Kombi"_s;
        // This letter is one QChar but two bytes in UTF-8. A bound that counted bytes would keep
        // only half as many letters, and the comparison would fail.
        const QString text(length, u'Ő');
        if (field == u"name"_s)
            seeded.name = text;
        else if (field == u"carName"_s)
            seeded.carName = text;
        else
            seeded.presets[2].name = text;
        // Encoding does not shorten the name, so the overlong text really reaches the store, and
        // the cut is made when the list is loaded.
        m_keyValues.setValue(kService, RecordJson::encodeList({seeded}).value());
        if (length > kept)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"were cut"_s));
        const auto store = makeStore();
        QCOMPARE(store->savedDevices().size(), 1);
        // Starts from the seeded record and changes just the one field, so the final comparison
        // also proves that the id, the other names and the pressures came through untouched.
        SavedDevice expected = seeded;
        const QString cut(kept, u'Ő');
        if (field == u"name"_s)
            expected.name = cut;
        else if (field == u"carName"_s)
            expected.carName = cut;
        else
            expected.presets[2].name = cut;
        QCOMPARE(store->savedDevices().first(), expected);
    }

    // Walks through the numbering. "first" goes to file 1 and "second" to file 2; "second" again
    // finds its bytes already in file 2; file 3 is then occupied by foreign content, so "third"
    // moves on to file 4. Each upsert overwrites the unreadable entry, which is why the bytes are
    // seeded anew before every start.
    void laterUnreadableListsGetTheirOwnFile()
    {
        m_keyValues.setValue(kService, "first"_ba);
        expectUnreadableWarning();
        makeStore()->upsert(device(u"A"_s));
        m_keyValues.setValue(kService, "second"_ba);
        expectUnreadableWarning();
        makeStore()->upsert(device(u"A"_s));
        // The same bytes again are not kept twice.
        m_keyValues.setValue(kService, "second"_ba);
        expectUnreadableWarning();
        makeStore()->upsert(device(u"A"_s));
        // A file of that name that holds something else is not replaced.
        QVERIFY(m_codec.writeFileAtomically(keptPath(3), "not ours"));
        m_keyValues.setValue(kService, "third"_ba);
        expectUnreadableWarning();
        makeStore()->upsert(device(u"A"_s));

        QCOMPARE(keptFile(1), std::optional("first"_ba));
        QCOMPARE(keptFile(2), std::optional("second"_ba));
        QCOMPARE(keptFile(3), std::optional("not ours"_ba));
        QCOMPARE(keptFile(4), std::optional("third"_ba));
        // Four files although five lists or files went in: the repeated "second" added none.
        QCOMPARE(keptFiles().size(), 4);
        QCOMPARE(m_keyValues.keys(), QStringList{kService});
    }

    // If the copy cannot be written, the list is not overwritten; the copy
    // is tried again at the next save.
    void unreadableListStaysWhenItCannotBeKeptAside()
    {
        m_keyValues.setValue(kService, "garbage"_ba);
        m_codec.failWrites = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot be read; it could not be kept aside"_s));
        const auto store = makeStore();
        QVERIFY(!store->unreadableListKeptAside());
        // The change is accepted in memory even though it cannot be saved yet. The unreadable
        // bytes win over the new list as long as they exist nowhere else.
        store->upsert(device(u"A"_s, u"1234"_s));
        QCOMPARE(stored(), "garbage"_ba);
        QVERIFY(keptFiles().isEmpty());

        m_codec.failWrites = false;
        QSignalSpy noticed(store.get(), &DeviceStore::unreadableListKeptAsideChanged);
        // One persist() now does both steps in order: it writes the copy, then replaces the entry.
        // The flag goes from false to true, hence a single signal.
        QVERIFY(store->persist());
        QCOMPARE(noticed.count(), 1);
        QVERIFY(store->unreadableListKeptAside());
        QCOMPARE(keptFile(1), std::optional("garbage"_ba));
        // The controller added while saving was blocked is written now, without the caller having
        // to add it again.
        QCOMPARE(RecordJson::decodeList(stored())->size(), 1);
    }

    // Lists an earlier version kept under settings keys move into files: the
    // file first, then the key; a key whose file cannot be written stays.
    void keptAsideKeysMoveIntoFiles_data()
    {
        QTest::addColumn<bool>("filesWritable");
        QTest::newRow("moved") << true;
        QTest::newRow("file cannot be written") << false;
    }
    void keptAsideKeysMoveIntoFiles()
    {
        QFETCH(bool, filesWritable);
        m_keyValues.setValue(kService, RecordJson::encodeList({device(u"A"_s)}).value());
        m_keyValues.setValue(DeviceStore::kUnreadableListKey, "first"_ba);
        m_keyValues.setValue(DeviceStore::kUnreadableListKey + u"_2"_s, "second"_ba);
        // Holds the same bytes as the first key. It must lead to no third file, yet its key has to
        // go as well.
        m_keyValues.setValue(DeviceStore::kUnreadableListKey + u"_3"_s, "first"_ba);
        m_codec.failWrites = !filesWritable;
        if (filesWritable) {
            // One message for each of the three keys, the duplicate included, although only two
            // files come of them.
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"moved from the settings"_s));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"moved from the settings"_s));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"moved from the settings"_s));
        }
        const auto store = makeStore();
        QCOMPARE(store->savedDevices(), QList<SavedDevice>{device(u"A"_s)});
        // The notice is about a list found unreadable at this start. Older ones that are merely
        // moved do not raise it.
        QVERIFY(!store->unreadableListKeptAside());
        if (filesWritable) {
            QCOMPARE(m_keyValues.keys(), QStringList{kService});
            QCOMPARE(keptFile(1), std::optional("first"_ba));
            QCOMPARE(keptFile(2), std::optional("second"_ba));
            QCOMPARE(keptFiles().size(), 2);
        } else {
            // The list itself plus the three old keys: a key is dropped only after its bytes are
            // in a file. The list loads normally all the same.
            QCOMPARE(m_keyValues.keys().size(), 4);
            QCOMPARE(m_keyValues.value(DeviceStore::kUnreadableListKey + u"_2"_s), std::optional("second"_ba));
            QVERIFY(keptFiles().isEmpty());
        }
    }

    void failedWriteKeepsOldValue()
    {
        const auto store = makeStore();
        store->upsert(device(u"A"_s));
        const QByteArray before = stored();
        m_keyValues.setFailWrites(true);
        // Given as plain text, so the whole message must match, not just a part of it.
        QTest::ignoreMessage(QtWarningMsg, "could not write the list of controllers to the settings; "
                                           "the stored list is unchanged");
        store->upsert(device(u"B"_s));
        // The change that could not be written stays in memory. Settings and memory now differ
        // until a later save succeeds.
        QCOMPARE(store->savedDevices().size(), 2);
        QCOMPARE(stored(), before);
        m_keyValues.setFailWrites(false);
        // The restart sees only what reached the settings, so B, which lived in memory alone, is
        // gone.
        QCOMPARE(makeStore()->savedDevices(), QList<SavedDevice>{device(u"A"_s)});
    }

    void upsertAppendsOrReplacesInPlace()
    {
        const auto store = makeStore();
        // Gets a PIN, a photo name and an odd pressure, none of which the replacement has. If
        // upsert() merged records instead of replacing them, one of the three would survive and
        // the comparison would fail.
        SavedDevice b = device(u"B"_s, u"2222"_s);
        b.backgroundFilename = u"bg_B_1.jpg"_s;
        b.presets[0].frontPsi = 99;
        store->upsert(device(u"A"_s));
        store->upsert(b);
        store->upsert(device(u"C"_s));

        QSignalSpy changed(store.get(), &DeviceStore::savedDevicesChanged);
        const SavedDevice replacement = SavedDevice::newlyPaired(u"B"_s, u"új"_s, {});
        store->upsert(replacement);
        QCOMPARE(changed.count(), 1);
        const QList<SavedDevice> expected{device(u"A"_s), replacement, device(u"C"_s)};
        QCOMPARE(store->savedDevices(), expected);
        QCOMPARE(RecordJson::decodeList(stored()), std::optional(expected));
        // The keyring is updated behind the caller's back, so looking at the entry before this
        // wait could still find the old PIN.
        QVERIFY(store->finishCredentialWork(kWait));
        QVERIFY(!m_credentials.peek(kService, u"B"_s));
    }

    void pinLivesOnlyInCredentialStore()
    {
        const auto store = makeStore();
        store->upsert(device(u"A"_s, u"4962"_s));
        QVERIFY(store->finishCredentialWork(kWait));
        QCOMPARE(m_credentials.peek(kService, u"A"_s), std::optional(u"4962"_s));
        QVERIFY(!stored().contains("savedPin"));
        // Looks for the digits too, so a PIN stored under some other field name would be found as
        // well.
        QVERIFY(!stored().contains("4962"));

        store->updatePin(u"A"_s, u"1111"_s);
        QVERIFY(store->finishCredentialWork(kWait));
        QCOMPARE(m_credentials.peek(kService, u"A"_s), std::optional(u"1111"_s));
        QCOMPARE(store->savedDevices().first().savedPin, std::optional(u"1111"_s));
        QVERIFY(!stored().contains("1111"));

        store->updatePin(u"A"_s, std::nullopt);
        QVERIFY(store->finishCredentialWork(kWait));
        QVERIFY(!m_credentials.peek(kService, u"A"_s));
        // Counts the entries of the whole keyring: clearing the PIN removes the entry instead of
        // leaving an empty one behind.
        QCOMPARE(m_credentials.size(), 0);
        QVERIFY(!store->savedDevices().first().savedPin);
        QVERIFY(!stored().contains("savedPin"));
    }

    void oldJsonPinsMoveToCredentialStore()
    {
        // Three cases of the old format: A has a PIN only in the JSON, B has one there and another
        // in the keyring, and C has an explicit null, which means no PIN.
        const QByteArray old = R"([{"id":"A","name":"n","carName":"c","presets":[],"savedPin":"1111"},)"
                               R"({"id":"B","name":"n","carName":"c","presets":[],"savedPin":"2222"},)"
                               R"({"id":"C","name":"n","carName":"c","presets":[],"savedPin":null}])";
        m_keyValues.setValue(kService, old);
        m_credentials.write(kService, u"B"_s, u"9999"_s);
        const auto store = makeStore();
        const QList<SavedDevice> devices = store->savedDevices();
        QCOMPARE(devices.size(), 3);
        QCOMPARE(devices[0].savedPin, std::optional(u"1111"_s));
        QCOMPARE(devices[1].savedPin, std::optional(u"9999"_s)); // the credential entry wins
        QVERIFY(!devices[2].savedPin);
        // Loading leaves the old JSON alone, PINs included. Until a save moves them, the settings
        // may be the only place that holds A's PIN.
        QCOMPARE(stored(), old);

        store->persist();
        QVERIFY(store->finishCredentialWork(kWait));
        QVERIFY(!stored().contains("savedPin"));
        QCOMPARE(m_credentials.peek(kService, u"A"_s), std::optional(u"1111"_s));
        QCOMPARE(m_credentials.peek(kService, u"B"_s), std::optional(u"9999"_s));
        // A moved over and B kept its own entry. C gets none, since a missing PIN is not stored as
        // an empty one.
        QCOMPARE(m_credentials.size(), 2);
        QCOMPARE(makeStore()->savedDevices(), devices);
    }

    void credentialEntriesFollowTheList()
    {
        // An entry of a controller this list never held may belong to a list
        // kept aside: it stays.
        m_credentials.write(kService, u"stranger"_s, u"0000"_s);
        // The same account under a different service. Removing controller A later must not touch
        // it.
        m_credentials.write(u"other.service"_s, u"A"_s, u"5555"_s);
        const auto store = makeStore();
        store->upsert(device(u"A"_s, u"1111"_s));
        store->upsert(device(u"B"_s, u"2222"_s));
        QVERIFY(store->finishCredentialWork(kWait));
        QCOMPARE(m_credentials.accounts(kService), std::optional(QStringList{u"A"_s, u"B"_s, u"stranger"_s}));

        // Deletion as the view model does it: the list without the record, then persist().
        store->setSavedDevices({store->savedDevices().at(1)});
        // Waiting first makes the next check meaningful: the entry is still there because no
        // removal was asked for, not because the removal is still queued.
        QVERIFY(store->finishCredentialWork(kWait));
        QVERIFY(m_credentials.peek(kService, u"A"_s)); // not before the persist
        store->persist();
        QVERIFY(store->finishCredentialWork(kWait));
        // Only A went, as it was in the list saved before and is missing from this one. The entry
        // that this list never held is left alone.
        QCOMPARE(m_credentials.accounts(kService), std::optional(QStringList{u"B"_s, u"stranger"_s}));
        QCOMPARE(m_credentials.peek(u"other.service"_s, u"A"_s), std::optional(u"5555"_s));
    }

    void silentCredentialStoreKeepsNoPin()
    {
        m_credentials.write(kService, u"A"_s, u"1111"_s);
        m_keyValues.setValue(kService, RecordJson::encodeList({device(u"A"_s)}).value());
        // A keyring that does not answer makes its calls fail at once. A stalled one, used further
        // down, blocks them instead.
        m_credentials.setAnswering(false);
        expectKeyringWarnings({u"no keyring"_s, u"could not read the PIN of A"_s});
        const auto store = makeStore();
        QVERIFY(!store->savedDevices().first().savedPin);
        QVERIFY(!store->pinStorageAvailable());

        expectKeyringWarnings({u"could not store the PIN of B"_s});
        store->upsert(device(u"B"_s, u"2222"_s));
        QVERIFY(store->finishCredentialWork(kWait));
        // The PIN still works for this session. It is neither stored nor written to the JSON as a
        // fallback, so after the next start it is unknown.
        QCOMPARE(store->savedDevices().last().savedPin, std::optional(u"2222"_s));
        QCOMPARE(RecordJson::decodeList(stored())->size(), 2);
        QVERIFY(!stored().contains("2222"));
        QVERIFY(!stored().contains("savedPin"));
        expectKeyringWarnings({u"no keyring"_s, u"could not read the PIN of A"_s, u"could not read the PIN of B"_s});
        QVERIFY(!makeStore()->savedDevices().last().savedPin);

        m_credentials.setAnswering(true);
        // The failed calls did no harm to what was there: A's entry from before is intact, and B
        // never got one.
        QCOMPARE(m_credentials.peek(kService, u"A"_s), std::optional(u"1111"_s));
        QVERIFY(!m_credentials.peek(kService, u"B"_s));
    }

    void updatesOfUnknownIdAreIgnored_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("updatePin") << 0;
        QTest::newRow("updateCarInfo") << 1;
        QTest::newRow("updatePresets") << 2;
    }
    void updatesOfUnknownIdAreIgnored()
    {
        QFETCH(int, operation);
        const auto store = makeStore();
        store->upsert(device(u"A"_s, u"1"_s));
        // Taken after the seeding upsert, so any further write counts against the update under
        // test.
        const int writes = m_keyValues.writeCount();
        QSignalSpy changed(store.get(), &DeviceStore::savedDevicesChanged);
        // With a comparison that ignored case, the row "updatePin" would clear the PIN of A, and
        // the last check would catch it.
        const QString unknown = u"a"_s; // ids compare case-sensitively
        if (operation == 0)
            store->updatePin(unknown, std::nullopt);
        else if (operation == 1)
            store->updateCarInfo(unknown, u"x"_s, u"y.jpg"_s);
        else
            store->updatePresets(unknown, {});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_keyValues.writeCount(), writes);
        QCOMPARE(store->savedDevices(), QList<SavedDevice>{device(u"A"_s, u"1"_s)});
    }

    void updatesChangeOneRecordAndPersist()
    {
        const auto store = makeStore();
        store->upsert(device(u"A"_s));
        store->upsert(device(u"B"_s));
        QSignalSpy changed(store.get(), &DeviceStore::savedDevicesChanged);

        store->updateCarInfo(u"B"_s, u"Kombi"_s, u"bg_B_5.jpg"_s);
        QCOMPARE(changed.count(), 2); // car name and file name are two changes
        // No file name clears the one set before. The car name stays the same, yet assigning it
        // still notifies.
        store->updateCarInfo(u"B"_s, u"Kombi"_s, std::nullopt);
        const QList<PressurePreset> presets{{0, u"Egy"_s, 10, 20}};
        store->updatePresets(u"B"_s, presets);
        // Five in all: two from each updateCarInfo() call and one from updatePresets().
        QCOMPARE(changed.count(), 5);

        SavedDevice b = device(u"B"_s);
        b.carName = u"Kombi"_s;
        b.presets = presets;
        const QList<SavedDevice> expected{device(u"A"_s), b};
        QCOMPARE(store->savedDevices(), expected);
        QCOMPARE(RecordJson::decodeList(stored()), std::optional(expected));
        // A cleared file name leaves the field out of the JSON altogether, rather than writing a
        // null or an empty text.
        QVERIFY(!storedArray().at(1).toObject().contains(u"backgroundFilename"_s));
    }

    void presetsThatCannotBeStoredAreRefused_data()
    {
        QTest::addColumn<float>("front");
        QTest::addColumn<float>("rear");
        // JSON has no way to write NaN or an infinity, so a record holding one could not be
        // encoded.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        QTest::newRow("nan front") << nan << 20.0f;
        QTest::newRow("infinite rear") << 10.0f << inf;
        QTest::newRow("negative infinity") << -inf << 20.0f;
    }
    void presetsThatCannotBeStoredAreRefused()
    {
        QFETCH(float, front);
        QFETCH(float, rear);
        const auto store = makeStore();
        store->upsert(device(u"A"_s));
        store->updatePresets(u"A"_s, {{0, u"Rossz"_s, front, rear}});
        // The refused presets do not enter the list in memory either. If they did, every later
        // save would meet a value it cannot encode, and the list could no longer be stored.
        QCOMPARE(store->savedDevices(), QList<SavedDevice>{device(u"A"_s)});

        // Later changes are still stored.
        store->updateCarInfo(u"A"_s, u"Kombi"_s, std::nullopt);
        SavedDevice a = device(u"A"_s);
        a.carName = u"Kombi"_s;
        QCOMPARE(RecordJson::decodeList(stored()), std::optional(QList<SavedDevice>{a}));
    }

    void setSavedDevicesNotifiesEveryAssignment()
    {
        const auto store = makeStore();
        QSignalSpy changed(store.get(), &DeviceStore::savedDevicesChanged);
        // The list is empty before and after, and the signal comes all the same: listeners must
        // not take it as proof of a difference. Assigning also writes nothing; saving is left to
        // persist().
        store->setSavedDevices({});
        store->setSavedDevices({});
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_keyValues.writeCount(), 0);
    }

    void unencodableListStoresNothing()
    {
        const auto store = makeStore();
        store->upsert(device(u"A"_s, u"1111"_s));
        const QByteArray before = stored();
        SavedDevice broken = device(u"B"_s, u"2222"_s);
        // The bad value arrives inside a whole record here, not through updatePresets(). One
        // record that cannot be encoded stops the entire save, so the stored bytes stay as they
        // were, with A still in them.
        broken.presets[1].frontPsi = std::numeric_limits<float>::quiet_NaN();
        store->upsert(broken);
        QCOMPARE(stored(), before);
        QVERIFY(!m_credentials.peek(kService, u"B"_s));
    }

    // The list of an older version (or a damaged one) is kept aside; its
    // controllers' PINs stay in the keyring, so it can be restored with them.
    void unreadableListKeepsItsKeyringEntries()
    {
        const QByteArray list = RecordJson::encodeList({device(u"X"_s), device(u"Y"_s)}).value();
        m_credentials.write(kService, u"X"_s, u"1111"_s);
        m_credentials.write(kService, u"Y"_s, u"2222"_s);
        // The extra byte makes the list unreadable while the records in front remain whole, so the
        // same list without it can be put back below.
        m_keyValues.setValue(kService, list + "\x01"_ba);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot be read; it is kept aside"_s));
        auto store = makeStore();
        QVERIFY(store->savedDevices().isEmpty());

        store->upsert(device(u"B"_s, u"3333"_s));
        // A second save, made when the settings already hold a good list. Neither this one nor the
        // first may clear out entries whose controllers are not in the current list.
        store->updateCarInfo(u"B"_s, u"Kombi"_s, std::nullopt);
        // Destroying the store lets the queued keyring writes finish, so the entries can be
        // checked without a separate wait.
        store.reset();
        QCOMPARE(m_credentials.peek(kService, u"X"_s), std::optional(u"1111"_s));
        QCOMPARE(m_credentials.peek(kService, u"Y"_s), std::optional(u"2222"_s));
        QCOMPARE(m_credentials.peek(kService, u"B"_s), std::optional(u"3333"_s));

        // Restored by hand: every controller comes back with its PIN.
        m_keyValues.setValue(kService, list);
        // The list put back holds no PINs itself. Both come from the keyring entries that the
        // saves in between left alone.
        QCOMPARE(makeStore()->savedDevices(),
                 (QList<SavedDevice>{device(u"X"_s, u"1111"_s), device(u"Y"_s, u"2222"_s)}));
    }

    // A read that fails is no "no PIN": saves leave the entry alone, and the
    // next start with a working keyring has every PIN.
    // The real settings file refuses a write (here a folder stands where the
    // file goes, as a read-only or full disk would refuse it): the store says
    // so until a later change is written, and that one holds every change.
    void failedListWriteIsToldAndRetried()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"settings.conf"_s);
        // Makes a directory at the very path of the settings file, so writing there fails even for
        // a user with full rights, which a read-only flag would not ensure.
        QVERIFY(QDir().mkpath(file));
        QSettingsKeyValueStore settings(file);
        // Declared after the settings object, so it is destroyed first and never works on settings
        // that are already gone.
        DeviceStore store(settings, m_credentials, *m_documents, m_codec, [this] { return m_now; });
        QVERIFY(store.listStored());
        QSignalSpy told(&store, &DeviceStore::listStoredChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^could not write the list of controllers"_s));
        store.upsert(device(u"A"_s, std::nullopt));
        QVERIFY(!store.listStored());
        QCOMPARE(told.count(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^could not write the list of controllers"_s));
        QVERIFY(!store.updateCarInfo(u"A"_s, u"Kombi"_s, std::nullopt));
        // The second failure logs a warning again but sends no signal: listStoredChanged reports a
        // change of state, and the state was already "not stored".
        QCOMPARE(told.count(), 1);

        QVERIFY(QDir().rmdir(file));
        // Saves the whole list, so the upsert and the car name that failed before reach the file
        // along with the presets.
        QVERIFY(store.updatePresets(u"A"_s, {{0, u"Egy"_s, 10, 20}}));
        QVERIFY(store.listStored());
        QCOMPARE(told.count(), 2);
        QVERIFY(store.finishCredentialWork(kWait));
        QSettingsKeyValueStore reread(file);
        DeviceStore restarted(reread, m_credentials, *m_documents, m_codec, [this] { return m_now; });
        QCOMPARE(restarted.savedDevices().size(), 1);
        QCOMPARE(restarted.savedDevices().at(0).carName, u"Kombi"_s);
        // value(0) gives a default preset if the list is empty, so a lost preset shows as a failed
        // comparison instead of a crash.
        QCOMPARE(restarted.savedDevices().at(0).presets.value(0).name, u"Egy"_s);
    }

    void failedReadKeepsTheEntry_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("warnings");
        const QStringList reads{u"could not read the PIN of A"_s, u"could not read the PIN of B"_s};
        // Here the keyring itself can be reached and just the reads fail, so the warning about a
        // missing keyring is not due, unlike in the two rows below.
        QTest::newRow("reads fail") << u"reads"_s << reads;
        // A locked keyring lists no accounts either, as the Secret Service.
        QTest::newRow("locked") << u"locked"_s << QStringList{u"no keyring"_s} + reads;
        QTest::newRow("no secret service") << u"silent"_s << QStringList{u"no keyring"_s} + reads;
    }
    void failedReadKeepsTheEntry()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, warnings);
        {
            // The inner scope destroys the seeding store, which completes its keyring writes,
            // before the fault is switched on. Otherwise the seeds could fail too.
            auto seed = makeStore();
            seed->upsert(device(u"A"_s, u"1111"_s));
            seed->upsert(device(u"B"_s, u"2222"_s));
        }
        m_credentials.setFailReads(fault == u"reads"_s);
        m_credentials.setLocked(fault == u"locked"_s);
        m_credentials.setAnswering(fault != u"silent"_s);
        expectKeyringWarnings(warnings);
        auto store = makeStore();
        QCOMPARE(store->savedDevices().size(), 2);
        QVERIFY(!store->savedDevices().at(0).savedPin);
        // A failed read ends the waiting as well. Nobody is left waiting for a PIN that will not
        // come during this load.
        QVERIFY(!store->arePinsPending());
        QVERIFY(!store->pinStorageAvailable());

        // Both records have no PIN in memory at this point. The saves must not take that for "PIN
        // removed", or they would delete the entries that could not be read.
        store->updateCarInfo(u"A"_s, u"Kombi"_s, std::nullopt);
        store->updatePresets(u"B"_s, {{0, u"Egy"_s, 10, 20}});
        QVERIFY(store->finishCredentialWork(kWait));
        store.reset();
        QCOMPARE(m_credentials.peek(kService, u"A"_s), std::optional(u"1111"_s));
        QCOMPARE(m_credentials.peek(kService, u"B"_s), std::optional(u"2222"_s));

        m_credentials.setFailReads(false);
        m_credentials.setLocked(false);
        m_credentials.setAnswering(true);
        const auto restarted = makeStore();
        QCOMPARE(restarted->savedDevices().at(0).savedPin, std::optional(u"1111"_s));
        QCOMPARE(restarted->savedDevices().at(0).carName, u"Kombi"_s);
        QCOMPARE(restarted->savedDevices().at(1).savedPin, std::optional(u"2222"_s));
        // A start with working reads finds the storage available again; the earlier failure is not
        // remembered.
        QVERIFY(restarted->pinStorageAvailable());
    }

    // While the keyring does not answer, the list is there and saves go on;
    // the PINs arrive when it answers again, and a PIN set meanwhile wins.
    void stalledKeyringHoldsNothingUp()
    {
        {
            auto seed = makeStore();
            seed->upsert(device(u"A"_s, u"1111"_s));
            seed->upsert(device(u"B"_s, u"2222"_s));
        }
        m_credentials.setStalled(true);
        // Not makeStore(), which would wait for the stalled reads and abort the run after its
        // timeout.
        auto store = startStore();
        QSignalSpy read(store.get(), &DeviceStore::pinsRead);
        QCOMPARE(store->savedDevices().size(), 2);
        QVERIFY(store->isPinPending(u"A"_s));
        QVERIFY(store->arePinsPending());
        QVERIFY(!store->isPinPending(u"unknown"_s));

        store->updateCarInfo(u"A"_s, u"Kombi"_s, std::nullopt);
        QCOMPARE(RecordJson::decodeList(stored())->at(0).carName, u"Kombi"_s);
        // Setting a PIN settles the matter for B: it is no longer pending, and the read still
        // under way must not overwrite it when it returns 2222.
        store->updatePin(u"B"_s, u"3333"_s);
        QVERIFY(!store->isPinPending(u"B"_s));
        // With a wait of zero this only asks whether work is left, and the stalled calls are still
        // outstanding.
        QVERIFY(!store->finishCredentialWork(std::chrono::milliseconds(0)));

        m_credentials.setStalled(false);
        QVERIFY(store->finishCredentialWork(kWait));
        // One signal for the whole load, not one for each PIN. QTRY_COMPARE keeps the event loop
        // running in case the signal is delivered through it.
        QTRY_COMPARE(read.count(), 1);
        QCOMPARE(store->savedDevices().at(0).savedPin, std::optional(u"1111"_s));
        QCOMPARE(store->savedDevices().at(1).savedPin, std::optional(u"3333"_s));
        QCOMPARE(m_credentials.peek(kService, u"A"_s), std::optional(u"1111"_s));
        QCOMPARE(m_credentials.peek(kService, u"B"_s), std::optional(u"3333"_s));
    }

    // A keyring that fails a read is not asked for the other PINs of the
    // same load (one timeout, one unlock prompt); the next load asks again.
    void failedReadSparesTheReadsBehindIt()
    {
        {
            auto seed = makeStore();
            for (const QString &id : {u"A"_s, u"B"_s, u"C"_s})
                seed->upsert(device(id, u"1111"_s));
        }
        m_credentials.setFailReads(true);
        const int calls = m_credentials.callCount();
        // B and C are reported as unread although the keyring was never asked for them, so there
        // are three warnings but a single read.
        expectKeyringWarnings(
            {u"could not read the PIN of A"_s, u"could not read the PIN of B"_s, u"could not read the PIN of C"_s});
        auto store = makeStore();
        QCOMPARE(m_credentials.callCount(), calls + 2); // the probe and the first read
        QVERIFY(!store->arePinsPending());
        QVERIFY(!store->savedDevices().at(2).savedPin);

        m_credentials.setFailReads(false);
        // Reading again on the same object is enough to recover. The earlier failure does not keep
        // load() from asking the keyring for every PIN.
        store->load();
        QVERIFY(store->finishCredentialWork(kWait));
        QCOMPARE(store->savedDevices().at(2).savedPin, std::optional(u"1111"_s));
    }

    // A save hands the keyring only the PIN that changed.
    void onlyChangedPinsAreWritten()
    {
        {
            auto seed = makeStore();
            for (const QString &id : {u"A"_s, u"B"_s, u"C"_s})
                seed->upsert(device(id, u"1111"_s));
        }
        const auto store = makeStore();
        // Taken after makeStore() has finished, so the calls made while loading are not counted.
        const int calls = m_credentials.callCount();
        store->updateCarInfo(u"A"_s, u"Kombi"_s, std::nullopt);
        store->updatePresets(u"C"_s, {{0, u"Egy"_s, 10, 20}});
        // The record carries its PIN, which is the same as the one read at the start, so there is
        // nothing to hand over.
        store->upsert(store->savedDevices().at(1)); // unchanged record
        QVERIFY(store->finishCredentialWork(kWait));
        QCOMPARE(m_credentials.callCount(), calls);

        store->updatePin(u"B"_s, u"2222"_s);
        QVERIFY(store->finishCredentialWork(kWait));
        QCOMPARE(m_credentials.callCount(), calls + 1);
        QCOMPARE(m_credentials.peek(kService, u"B"_s), std::optional(u"2222"_s));
    }

    // Paired again without saving the PIN: the old entry goes, also when it
    // could not be read.
    void pairingAgainWithoutPinRemovesTheEntry()
    {
        {
            auto seed = makeStore();
            seed->upsert(device(u"A"_s, u"1111"_s));
        }
        m_credentials.setFailReads(true);
        expectKeyringWarnings({u"could not read the PIN of A"_s});
        const auto store = makeStore();
        // The keyring works again, but this store still knows nothing of A's PIN, because its own
        // read failed earlier.
        m_credentials.setFailReads(false);
        // A record passed in without a PIN is a decision to have none, so the entry is removed. In
        // failedReadKeepsTheEntry() the PIN is just unknown and the entry stays; the store has to
        // tell the two apart.
        store->upsert(SavedDevice::newlyPaired(u"A"_s, u"Zarvek Air Ride"_s, std::nullopt));
        QVERIFY(store->finishCredentialWork(kWait));
        QVERIFY(!m_credentials.peek(kService, u"A"_s));
    }

    // Going away waits a bounded time for the keyring: writes queued before
    // are done, a keyring that never answers is given up.
    void destructionWaitsForQueuedWrites()
    {
        m_credentials.setStalled(true);
        auto store = startStore();
        store->upsert(device(u"A"_s, u"1111"_s));
        store->upsert(device(u"B"_s, u"2222"_s));
        // Released once the destructor says it waits, from inside its lock:
        // nothing is written before the wait has begun.
        static std::atomic<bool> waiting;
        // Both are static because a Qt message handler is a plain function pointer, so the lambda
        // below cannot capture anything. Being static, they are set again at each run.
        static QtMessageHandler previous;
        waiting = false;
        // Takes out just the one message it waits for and passes the rest on, so the checks QTest
        // makes on other messages go on working.
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (message.startsWith(u"waiting up to"_s))
                    waiting = true;
                else
                    previous(type, context, message);
            });
        // The message is a debug message of this category and has to be enabled. Without it the
        // handler would not see it, and the thread below would never let the keyring go.
        QLoggingCategory::setFilterRules(u"airride.keyring.debug=true"_s);
        // The destructor blocks this thread, so the release has to come from another one.
        std::thread releaser([this] {
            while (!waiting)
                std::this_thread::yield();
            m_credentials.setStalled(false);
        });
        store.reset();
        releaser.join();
        // Handler and filter rules apply to the whole process, so they are put back before the
        // next test. The join above comes first because the other thread depends on the handler
        // until it ends.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(waiting);
        QCOMPARE(m_credentials.peek(kService, u"A"_s), std::optional(u"1111"_s));
        QCOMPARE(m_credentials.peek(kService, u"B"_s), std::optional(u"2222"_s));
    }
    void destructionGivesUpOnAStalledKeyring()
    {
        m_credentials.setStalled(true);
        auto store = startStore();
        store->upsert(device(u"A"_s, u"1111"_s));
        // One call hangs inside the keyring and cannot be taken back. The write of A's PIN waits
        // behind it, and that is the one dropped.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"did not answer within 2000 ms; queued calls dropped: 1"_s));
        store.reset();
        // The hanging call is still inside the fake keyring after the store is gone, so the
        // keyring must live longer than the store.
        QCOMPARE(m_credentials.stalledCalls(), 1);
        m_credentials.setStalled(false);
        // Lets the abandoned call return before the test ends, so it cannot run into the reset for
        // the next test. The check after it shows that the dropped write is not made up for later.
        QTRY_COMPARE(m_credentials.stalledCalls(), 0);
        QVERIFY(!m_credentials.peek(kService, u"A"_s));
    }

    void restartReadsTheSameList()
    {
        auto first = makeStore();
        SavedDevice a = device(u"A"_s, u"1111"_s);
        a.backgroundFilename = u"bg_A_1.jpg"_s;
        first->upsert(a);
        first->upsert(device(u"B"_s));
        const QList<SavedDevice> devices = first->savedDevices();
        // Ends the first store before the second starts, so the PIN of A is in the keyring by the
        // time it is read back.
        first.reset();
        QCOMPARE(makeStore()->savedDevices(), devices);
    }

    void photoFileName_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("platform uuid") << u"6E400001-B5A3-F393-E0A9-E50E24DCCA9E"_s
                                       << u"bg_6E400001-B5A3-F393-E0A9-E50E24DCCA9E_1700000000.jpg"_s;
        QTest::newRow("underscore kept") << u"ab_CD-09"_s << u"bg_ab_CD-09_1700000000.jpg"_s;
        QTest::newRow("space dot colon") << u"a b.c:d"_s << u"bg_a_b_c_d_1700000000.jpg"_s;
        // Dots and slashes each turn into an underscore, so "../x/y" becomes "___x_y" and the file
        // cannot land outside the folder. With the underscore after "bg", four stand in a row.
        QTest::newRow("path parts") << u"../x/y"_s << u"bg____x_y_1700000000.jpg"_s;
        QTest::newRow("accented") << u"Kék"_s << u"bg_K_k_1700000000.jpg"_s;
        // The character takes two QChars but gives one underscore: replacing goes by whole
        // characters, not by UTF-16 units.
        QTest::newRow("outside the basic plane") << u"a\U0001F697b"_s << u"bg_a_b_1700000000.jpg"_s;
        // An empty id is accepted. Nothing stands between the two separators, so two underscores
        // meet.
        QTest::newRow("empty") << QString() << u"bg__1700000000.jpg"_s;
    }
    void photoFileName()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        const auto store = makeStore();
        const auto saved = store->saveBackgroundImage(photo(), id);
        QCOMPARE(saved, std::optional(name));
        QVERIFY(QFile::exists(QDir(m_documents->path()).filePath(name)));
    }

    void savedPhotoIsAJpegThatLoadsBack()
    {
        const auto store = makeStore();
        QSignalSpy changed(store.get(), &DeviceStore::savedDevicesChanged);
        const auto first = store->saveBackgroundImage(photo(), u"A"_s);
        QVERIFY(first);
        QCOMPARE(m_codec.lastQuality, 0.85);
        QFile file(QDir(m_documents->path()).filePath(*first));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes that open a JPEG file, read from disk rather than through the codec, so the
        // format is checked independently of the code that wrote it.
        QVERIFY(file.readAll().startsWith("\xFF\xD8\xFF"));
        const auto loaded = store->loadBackgroundImage(*first);
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), QSize(32, 24));

        // The name is made of the id and the clock, so one step on gives a name ending in
        // 1700000001 instead of 1700000000.
        m_now += 1;
        const auto second = store->saveBackgroundImage(photo(), u"A"_s);
        QVERIFY(second);
        QVERIFY(*second != *first);
        // A new photo for the same controller leaves the old file in place. Removing it is up to
        // the caller, through deleteBackgroundImage().
        QVERIFY(file.exists());
        // Saving a photo only makes a file and returns its name. The record refers to it once the
        // caller passes that name to updateCarInfo().
        QCOMPARE(changed.count(), 0);
    }

    void failedPhotoSaveReturnsNone_data()
    {
        QTest::addColumn<bool>("failEncoding");
        QTest::addColumn<bool>("failWrites");
        QTest::newRow("encoding") << true << false;
        QTest::newRow("writing") << false << true;
    }
    void failedPhotoSaveReturnsNone()
    {
        QFETCH(bool, failEncoding);
        QFETCH(bool, failWrites);
        m_codec.failEncoding = failEncoding;
        m_codec.failWrites = failWrites;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(failEncoding ? u"^could not encode the background photo"_s
                                                             : u"^could not save the background photo bg_A_"_s));
        QVERIFY(!makeStore()->saveBackgroundImage(photo(), u"A"_s));
        // A failed save must leave nothing behind, neither a partly written photo nor a temporary
        // file.
        QVERIFY(QDir(m_documents->path()).isEmpty());
    }

    void deletePhotoRemovesOnlyPlainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removesInside");
        QTest::newRow("plain") << u"photo.jpg"_s << true;
        // A permitted name without a file: nothing is deleted, and no warning is announced for it.
        QTest::newRow("missing") << u"nincs.jpg"_s << false;
        QTest::newRow("parent") << u"../victim.jpg"_s << false;
        QTest::newRow("subfolder") << u"sub/photo.jpg"_s << false;
        QTest::newRow("backslash") << u"..\\victim.jpg"_s << false;
        QTest::newRow("dot") << u"."_s << false;
        QTest::newRow("dot dot") << u".."_s << false;
        QTest::newRow("empty") << QString() << false;
        // The text goes on after the NUL, but a C string would end there and name the existing
        // photo.jpg. That file must survive, so the name is refused instead of cut.
        QTest::newRow("nul") << u"photo.jpg\0x"_s << false;
        QTest::newRow("absolute") << u"/victim.jpg"_s << false;
    }
    void deletePhotoRemovesOnlyPlainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, removesInside);
        // The documents folder sits inside a folder holding the victim file.
        QTemporaryDir outer;
        QDir(outer.path()).mkdir(u"docs"_s);
        class : public DocumentsDirectory
        {
        public:
            QString path() const override { return dir; }
            QString dir;
        } documents;
        documents.dir = outer.filePath(u"docs"_s);
        const QString inside = documents.dir + u"/photo.jpg"_s;
        const QString victim = outer.filePath(u"victim.jpg"_s);
        // Creates a real file at each place a bad name could lead to, so a deletion that went
        // astray would show up as a missing file.
        for (const QString &path : {inside, victim, documents.dir + u"/sub/photo.jpg"_s}) {
            QDir().mkpath(QFileInfo(path).path());
            QVERIFY(m_codec.writeFileAtomically(path, "x"));
        }

        // Built without a clock, since no photo is saved here. It is declared after the folder
        // object it refers to and so is destroyed before it.
        DeviceStore store(m_keyValues, m_credentials, documents, m_codec);
        store.deleteBackgroundImage(name);
        QCOMPARE(QFile::exists(inside), !removesInside);
        QVERIFY(QFile::exists(victim));
        QVERIFY(QFile::exists(documents.dir + u"/sub/photo.jpg"_s));
        QVERIFY(QDir(documents.dir).exists());
        // The path depends on the form of the name alone: "nincs.jpg" gets one although no such
        // file exists, while a name with a separator gets none.
        QCOMPARE(store.backgroundImagePath(name).has_value(), DeviceStore::isPlainFilename(name));
        QCOMPARE(store.loadBackgroundImage(name).has_value(), false); // "x" is no image either way
    }

    void plainFilename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("photo") << u"bg_A_1.jpg"_s << true;
        QTest::newRow("hidden file") << u".bg"_s << true;
        // A leading dot is fine, and so are three dots below. Just the two names that mean a
        // directory, "." and "..", are ruled out.
        QTest::newRow("three dots") << u"..."_s << true;
        QTest::newRow("dot") << u"."_s << false;
        QTest::newRow("dot dot") << u".."_s << false;
        QTest::newRow("slash") << u"a/b"_s << false;
        QTest::newRow("trailing slash") << u"a/"_s << false;
        QTest::newRow("backslash") << u"a\\b"_s << false;
        // A text of length one that holds a NUL, so it is refused for its content and not for
        // being empty.
        QTest::newRow("nul") << QString(QChar(u'\0')) << false;
        QTest::newRow("empty") << QString() << false;
    }
    void plainFilename()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(DeviceStore::isPlainFilename(name), plain);
    }
};

// Runs with a QCoreApplication, so the tests need no display; QImage works without one. The moc
// file is included below because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(tst_DeviceStore)
#include "tst_DeviceStore.moc"
