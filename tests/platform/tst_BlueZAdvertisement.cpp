/*
 * Feeds hand-built BlueZ property maps to BlueZAdvertisement::fromProperties and checks the
 * optional advertisement that comes back. The address decides whether there is a result; a name,
 * signal strength or service list of the wrong type or content costs only its own field. Tables
 * come in pairs: a _data slot fills the rows, and Qt Test runs the slot of the same name once for
 * each row. Many rows hold values that QVariant would readily convert, so they pin down that the
 * stored type counts.
 */
#include "StrictWarnings.h"
#include "platform/BlueZAdvertisement.h"

#include <QDBusObjectPath>
#include <QTest>

using Properties = QVariantMap;

// Device properties as BlueZ passes them on from whatever is in range, and
// what the central makes of them.
class tst_BlueZAdvertisement : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so the check is set up anew
    // for every malformed input.
    void init() { failOnAnyWarning(); }

    void address_data();
    void address();
    void name_data();
    void name();
    void rssi_data();
    void rssi();
    void serviceUuids_data();
    void serviceUuids();
    void otherPropertiesAreIgnored();
};

namespace {

const QString kAddress = QStringLiteral("C4:DE:E2:19:04:7A");
// Kept in lower case so that toUpper() in the duplicate row gives a different text for the same
// UUID.
const QString kService = QStringLiteral("6e400001-b5a3-f393-e0a9-e50e24dcca9e");

// The address is valid, so a row built with this can differ only through the property it adds.
// Inserting a key that is already there replaces its value.
Properties device(const QString &key, const QVariant &value)
{
    Properties p{{QStringLiteral("Address"), kAddress}};
    p.insert(key, value);
    return p;
}

} // namespace

void tst_BlueZAdvertisement::address_data()
{
    QTest::addColumn<Properties>("properties");
    QTest::addColumn<bool>("valid");
    QTest::newRow("text") << Properties{{QStringLiteral("Address"), kAddress}} << true;
    // The test compares with kAddress for this row too: the letter case must not change the parsed
    // address.
    QTest::newRow("lower case") << Properties{{QStringLiteral("Address"), kAddress.toLower()}} << true;
    QTest::newRow("missing") << Properties{{QStringLiteral("Alias"), QStringLiteral("Zarvek Air Ride 01")}} << false;
    // The same characters as a QByteArray. QVariant would convert them to a QString, so this row
    // fails if the type is not checked first.
    QTest::newRow("bytes") << Properties{{QStringLiteral("Address"), kAddress.toLatin1()}} << false;
    // The same 48 bits as kAddress, but as an integer; only text counts as an address.
    QTest::newRow("number") << Properties{{QStringLiteral("Address"), qulonglong(0xC4DEE219047A)}} << false;
    QTest::newRow("garbage") << Properties{{QStringLiteral("Address"), QStringLiteral("C4:DE:E2:19:04:ZZ")}} << false;
    QTest::newRow("too short") << Properties{{QStringLiteral("Address"), QStringLiteral("C4:DE")}} << false;
    // Well formed, yet it parses to the null QBluetoothAddress, which identifies no device.
    QTest::newRow("all zero") << Properties{{QStringLiteral("Address"), QStringLiteral("00:00:00:00:00:00")}} << false;
    QTest::newRow("empty") << Properties{{QStringLiteral("Address"), QString()}} << false;
}

void tst_BlueZAdvertisement::address()
{
    QFETCH(Properties, properties);
    QFETCH(bool, valid);
    const auto ad = BlueZAdvertisement::fromProperties(properties);
    // Compared before the dereference below, as a rejected map leaves nothing to read an address
    // from.
    QCOMPARE(ad.has_value(), valid);
    if (valid)
        QCOMPARE(ad->address, QBluetoothAddress(kAddress));
}

void tst_BlueZAdvertisement::name_data()
{
    QTest::addColumn<Properties>("properties");
    // Optional, so that "no name" stays distinct from an empty string.
    QTest::addColumn<std::optional<QString>>("name");
    const QString controller = QStringLiteral("Zarvek Air Ride 01");
    const auto some = [](const QString &s) { return std::optional<QString>(s); };

    QTest::newRow("alias") << device(QStringLiteral("Alias"), controller) << some(controller);
    Properties both = device(QStringLiteral("Alias"), QStringLiteral("My car"));
    both.insert(QStringLiteral("Name"), controller);
    QTest::newRow("alias before name") << both << some(QStringLiteral("My car"));
    Properties badAlias = device(QStringLiteral("Alias"), 42);
    badAlias.insert(QStringLiteral("Name"), controller);
    // QVariant could turn 42 into "42"; the alias must be passed over instead, and Name used.
    QTest::newRow("alias not text: name") << badAlias << some(controller);
    Properties emptyAlias = device(QStringLiteral("Alias"), QStringLiteral(" \t"));
    emptyAlias.insert(QStringLiteral("Name"), controller);
    QTest::newRow("alias blank: name") << emptyAlias << some(controller);
    QTest::newRow("none") << device(QStringLiteral("RSSI"), qint16(-40)) << std::optional<QString>();
    QTest::newRow("bytes are no text") << device(QStringLiteral("Name"), controller.toUtf8())
                                       << std::optional<QString>();
    // A list with a single string also converts to QString in QVariant, so one entry is the case
    // that tells a type check from a conversion.
    QTest::newRow("list is no text") << device(QStringLiteral("Name"), QStringList{controller})
                                     << std::optional<QString>();
    // Covers controls below U+0020 and one from the U+0080 to U+009F block. The ordinary spaces
    // beside them stay, which gives back the controller's name exactly.
    QTest::newRow("control characters go")
        << device(QStringLiteral("Name"), QStringLiteral("Zarvek\a Air\u0085 Ride\x1b 01\n")) << some(controller);
    // Nothing is left after the cleaning, and that counts as no name rather than an empty one.
    QTest::newRow("only control characters")
        << device(QStringLiteral("Name"), QStringLiteral("\x01\x02\r\n")) << std::optional<QString>();
    // A high surrogate without a low one after it, and a low one without a high one before it.
    // Each becomes one replacement character, so the length stays 3.
    QTest::newRow("lone surrogates replaced")
        << device(QStringLiteral("Name"), QString(QChar(0xD800)) + QStringLiteral("A") + QChar(0xDC00))
        << some(QString(QChar::ReplacementCharacter) + QStringLiteral("A") + QChar(QChar::ReplacementCharacter));
    QTest::newRow("pairs kept") << device(QStringLiteral("Name"), QStringLiteral("Autó 🚗"))
                                << some(QStringLiteral("Autó 🚗"));
    QTest::newRow("long name cut") << device(QStringLiteral("Name"), QString(1000, u'x'))
                                   << some(QString(BlueZAdvertisement::kMaxNameLength, u'x'));
    // The emoji takes two UTF-16 units, so the text is one unit over the limit. A plain cut would
    // keep half the pair; the whole pair goes, leaving kMaxNameLength - 1 units.
    QTest::newRow("pair at the limit not split")
        << device(QStringLiteral("Name"), QString(BlueZAdvertisement::kMaxNameLength - 1, u'x') + QStringLiteral("🚗"))
        << some(QString(BlueZAdvertisement::kMaxNameLength - 1, u'x'));
}

void tst_BlueZAdvertisement::name()
{
    QFETCH(Properties, properties);
    QFETCH(std::optional<QString>, name);
    const auto ad = BlueZAdvertisement::fromProperties(properties);
    QVERIFY(ad);
    QCOMPARE(ad->name, name);
}

void tst_BlueZAdvertisement::rssi_data()
{
    // A QVariant column lets each row choose the exact type, and an invalid one stands for a
    // property that is not there.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<std::optional<int>>("rssi");
    const auto some = [](int v) { return std::optional<int>(v); };
    QTest::newRow("int16 as BlueZ sends") << QVariant::fromValue(qint16(-60)) << some(-60);
    QTest::newRow("int") << QVariant(-48) << some(-48);
    // Both ends of the accepted range, -127 and 20, are inclusive; the rows for -128 and 21 lie
    // just outside.
    QTest::newRow("weakest") << QVariant::fromValue(qint16(-127)) << some(-127);
    QTest::newRow("strongest") << QVariant::fromValue(qint16(20)) << some(20);
    QTest::newRow("zero is a signal") << QVariant::fromValue(qint16(0)) << some(0);
    // Seen, with no strength to show.
    const auto unknown = some(BleRssi::kUnknown);
    QTest::newRow("not available (127)") << QVariant::fromValue(qint16(127)) << unknown;
    QTest::newRow("above range") << QVariant::fromValue(qint16(21)) << unknown;
    QTest::newRow("below range") << QVariant::fromValue(qint16(-128)) << unknown;
    QTest::newRow("int16 minimum") << QVariant::fromValue(qint16(-32768)) << unknown;
    // Narrowed to a signed int this would be -60 (0xC4 is 196, and 196 - 256 = -60), a believable
    // strength. The range check must come before any narrowing.
    QTest::newRow("huge") << QVariant::fromValue(qulonglong(0xFFFFFFFFFFFFFFC4)) << unknown;
    // The low 32 bits are all zero, so a cut to int would read as 0, which is a valid signal.
    QTest::newRow("beyond int") << QVariant::fromValue(qint64(1) << 40) << unknown;
    // 65476 becomes -60 when cut to 16 bits, so it must be judged at full width.
    QTest::newRow("wraps in 16 bits") << QVariant(65536 - 60) << unknown;
    // QVariant::toInt() would make -60 of this text and of the double below, and 1 of the bool,
    // all within range. Only integer types may count.
    QTest::newRow("text") << QVariant(QStringLiteral("-60")) << unknown;
    QTest::newRow("double") << QVariant(-60.0) << unknown;
    QTest::newRow("bool") << QVariant(true) << unknown;
    // Listed, not seen now.
    QTest::newRow("missing") << QVariant() << std::optional<int>();
}

void tst_BlueZAdvertisement::rssi()
{
    QFETCH(QVariant, value);
    QFETCH(std::optional<int>, rssi);
    Properties p{{QStringLiteral("Address"), kAddress}};
    // The key is left out altogether for an invalid value: a missing RSSI gives no value, while an
    // unusable one gives kUnknown.
    if (value.isValid())
        p.insert(QStringLiteral("RSSI"), value);
    const auto ad = BlueZAdvertisement::fromProperties(p);
    QVERIFY(ad);
    QCOMPARE(ad->rssi, rssi);
}

void tst_BlueZAdvertisement::serviceUuids_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<QBluetoothUuid>>("uuids");
    const QBluetoothUuid service(kService);
    const QBluetoothUuid battery(QStringLiteral("0000180f-0000-1000-8000-00805f9b34fb"));
    // toString() puts braces around the battery UUID, so the row covers both the bare and the
    // braced spelling, and the order of the list.
    QTest::newRow("list") << QVariant(QStringList{kService, battery.toString()})
                          << QList<QBluetoothUuid>{service, battery};
    QTest::newRow("invalid dropped") << QVariant(QStringList{QStringLiteral("nonsense"), QString(), kService})
                                     << QList<QBluetoothUuid>{service};
    // Unlike "nonsense" this text parses, but to the null UUID, which names no service.
    QTest::newRow("null dropped") << QVariant(QStringList{QStringLiteral("00000000-0000-0000-0000-000000000000")})
                                  << QList<QBluetoothUuid>{};
    // Duplicates are found by UUID, not by text: the upper-case spelling is the same service.
    QTest::newRow("each once") << QVariant(QStringList{kService, kService.toUpper(), kService})
                               << QList<QBluetoothUuid>{service};
    // QVariant would convert one string to a list of one, so this too needs a check of the type.
    QTest::newRow("one text is no list") << QVariant(kService) << QList<QBluetoothUuid>{};
    QTest::newRow("bytes") << QVariant(kService.toLatin1()) << QList<QBluetoothUuid>{};
    QTest::newRow("missing") << QVariant() << QList<QBluetoothUuid>{};
}

void tst_BlueZAdvertisement::serviceUuids()
{
    QFETCH(QVariant, value);
    QFETCH(QList<QBluetoothUuid>, uuids);
    Properties p{{QStringLiteral("Address"), kAddress}};
    if (value.isValid())
        p.insert(QStringLiteral("UUIDs"), value);
    const auto ad = BlueZAdvertisement::fromProperties(p);
    QVERIFY(ad);
    QCOMPARE(ad->serviceUuids, uuids);
}

// Oversized or wrongly typed values under keys that are not read must not cost the device its name
// or strength. Without a UUIDs key the service list is empty.
void tst_BlueZAdvertisement::otherPropertiesAreIgnored()
{
    Properties p{{QStringLiteral("Address"), kAddress},
                 {QStringLiteral("Name"), QStringLiteral("Zarvek Air Ride 02")},
                 {QStringLiteral("RSSI"), QVariant::fromValue(qint16(-70))},
                 {QStringLiteral("ManufacturerData"), QVariantMap{{QStringLiteral("x"), QByteArray(5000, '\xff')}}},
                 {QStringLiteral("ServiceData"), 12},
                 {QStringLiteral("Adapter"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/bluez/hci0")))},
                 {QStringLiteral("TxPower"), QStringLiteral("loud")}};
    const auto ad = BlueZAdvertisement::fromProperties(p);
    QVERIFY(ad);
    QCOMPARE(ad->name, std::optional<QString>(QStringLiteral("Zarvek Air Ride 02")));
    QCOMPARE(ad->rssi, std::optional<int>(-70));
    QVERIFY(ad->serviceUuids.isEmpty());
}

QTEST_GUILESS_MAIN(tst_BlueZAdvertisement)
#include "tst_BlueZAdvertisement.moc"
