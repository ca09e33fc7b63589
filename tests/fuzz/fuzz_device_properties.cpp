// Arbitrary bytes as the org.bluez.Device1 properties of a device in radio
// range: keys, value types (also the wrong ones), empty, huge and invalid
// values. Nothing may crash, and what the central would report must be well
// formed. A violation aborts with a description.
//
// Input: a sequence of entries, each a key byte (a known property, or a key
// read from the input), a type byte and the value's bytes (see readValue).

#include "platform/BlueZAdvertisement.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A key byte below 14 picks the name at that position, so 0 is Address and 13 is Icon. Inserting
// or reordering names changes what every input already collected means.
const char *const kKeys[] = {"Address",          "Alias",       "Name",       "RSSI",    "UUIDs",
                             "ManufacturerData", "ServiceData", "TxPower",    "Adapter", "Connected",
                             "Paired",           "AddressType", "Appearance", "Icon"};
constexpr int kKeyCount = int(sizeof kKeys / sizeof kKeys[0]);
// Bounds the work of one input: at most this many properties, and containers nested no deeper than
// kMaxDepth.
constexpr int kMaxEntries = 24;
constexpr int kMaxDepth = 3;

// Reads the input front to back; past its end every read gives zeros.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    // Big-endian: the bytes 01 02 give 0x0102, which is 258. Past the end the missing low bytes
    // are zeros, so a short input still yields a number.
    quint64 number(int bytes)
    {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | byte();
        return v;
    }
    QByteArray bytes(size_t n)
    {
        // Clips the request to what is left: with 3 bytes remaining, a request for 10 gives 3.
        // m_pos therefore never passes m_size, and the subtraction cannot wrap around.
        n = std::min(n, m_size - std::min(m_pos, m_size));
        QByteArray b(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return b;
    }
    // A length byte, then that many bytes.
    QByteArray chunk() { return bytes(byte()); }
    // Raw UTF-16 units, so lone surrogates get in.
    QString utf16()
    {
        // Two bytes make one unit, high byte first. An odd last byte is dropped, so a chunk of 5
        // bytes gives 2 units.
        const QByteArray b = chunk();
        QString s;
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            s.append(QChar(char16_t((uchar(b[i]) << 8) | uchar(b[i + 1]))));
        return s;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// D-Bus lets only valid object paths through: "/" and segments of [A-Za-z0-9_].
QDBusObjectPath objectPath(const QByteArray &bytes)
{
    static const char kAllowed[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    QString path;
    for (const char b : bytes) {
        const uchar c = uchar(b);
        // A slash goes in only right before a character, so no segment is empty and the path never
        // ends in one. Bytes 1 and 8 give "/B/I": 1 gets its slash for being first, 8 for being a
        // multiple of 8.
        if (c % 8 == 0 || path.isEmpty())
            path.append(u'/');
        // The modulus is 63, leaving out the terminating zero of kAllowed, which would make the
        // path invalid.
        path.append(QLatin1Char(kAllowed[c % (sizeof kAllowed - 1)]));
    }
    return QDBusObjectPath(path.isEmpty() ? QStringLiteral("/") : path);
}

// Builds one value from a type byte and whatever bytes that type needs. Containers call back in
// with depth + 1; at kMaxDepth they still read their count but take no elements, which ends the
// recursion. At the end of the input the type byte reads as 0 and its length as 0, so the value is
// an empty string.
QVariant readValue(Reader &in, int depth)
{
    const uint8_t type = in.byte();
    // Remainder 16 falls to the default and gives an invalid QVariant. A type byte of 20 leaves 3,
    // a qint16.
    switch (type % 17) {
    case 0:
        return QString::fromUtf8(in.chunk()); // invalid UTF-8 becomes replacement characters
    case 1:
        return in.utf16();
    case 2:
        return in.chunk();
    case 3:
        // The narrowing keeps the bit pattern, so negative numbers occur: FF C4 becomes -60.
        return QVariant::fromValue(qint16(in.number(2)));
    case 4:
        return QVariant::fromValue(qint32(in.number(4)));
    case 5:
        return QVariant::fromValue(qint64(in.number(8)));
    case 6:
        return QVariant::fromValue(quint64(in.number(8)));
    case 7: {
        const quint64 bits = in.number(8);
        double d;
        // Copying the bits makes every double reachable, including NaN, the infinities and
        // negative zero.
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    case 8:
        return bool(in.byte() & 1);
    case 9: {
        QStringList list;
        // Stops at the end of the input, so a large count does not fill the list with empty
        // strings.
        for (int n = in.byte() % 32; n > 0 && !in.atEnd(); --n)
            list.append(in.byte() & 1 ? in.utf16() : QString::fromUtf8(in.chunk()));
        return list;
    }
    case 10: {
        QVariantList list;
        for (int n = in.byte() % 8; n > 0 && depth < kMaxDepth && !in.atEnd(); --n)
            list.append(readValue(in, depth + 1));
        return list;
    }
    case 11: {
        QVariantMap map;
        for (int n = in.byte() % 8; n > 0 && depth < kMaxDepth && !in.atEnd(); --n) {
            // Read into a variable before the value: as two arguments of one call, the order of
            // the reads would be unspecified and the same input could give different maps.
            const QString key = QString::number(in.number(2));
            map.insert(key, readValue(in, depth + 1));
        }
        return map;
    }
    case 12:
        return QVariant::fromValue(objectPath(in.chunk()));
    case 13:
        // At the depth limit this is an invalid QVariant, not a wrapper around one.
        return depth < kMaxDepth ? QVariant::fromValue(QDBusVariant(readValue(in, depth + 1))) : QVariant();
    case 14: {
        // Huge: one piece of text repeated up to 64 K units.
        const QString piece = in.utf16();
        const int times = int(in.number(2));
        // The division is reached only for a piece that is not empty. A piece of 3 units is
        // repeated at most 21845 times, giving 65535 units.
        return piece.isEmpty() ? QString(times, QChar(u'A')) : piece.repeated(qMin(times, 65536 / int(piece.size())));
    }
    case 15:
        return QVariant::fromValue(quint16(in.number(2)));
    default:
        return QVariant();
    }
}

QVariantMap readProperties(Reader &in)
{
    QVariantMap properties;
    for (int i = 0; i < kMaxEntries && !in.atEnd(); ++i) {
        const uint8_t k = in.byte();
        // From 14 up the key comes from the input: an even byte reads it as UTF-8, an odd one as
        // UTF-16, so lone surrogates can be in keys too.
        const QString key = k < kKeyCount ? QString::fromLatin1(kKeys[k])
                                          : (k & 1 ? in.utf16() : QString::fromUtf8(in.chunk()));
        // A key that comes twice keeps its last value.
        properties.insert(key, readValue(in, 0));
    }
    return properties;
}

[[noreturn]] void fail(const char *what)
{
    // stderr is written before abort(), which the fuzzer takes as a crash and so keeps the input.
    std::fprintf(stderr, "violation: %s\n", what);
    std::abort();
}

void require(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader in(data, size);
    const QVariantMap properties = readProperties(in);
    const std::optional<BlueZAdvertisement> ad = BlueZAdvertisement::fromProperties(properties);

    const QVariant address = properties.value(QStringLiteral("Address"));
    // The type must be exactly QString: a byte array that spells a valid address counts as
    // invalid. A missing property is an invalid QVariant and fails the same test.
    const bool validAddress = address.metaType().id() == QMetaType::QString
                              && !QBluetoothAddress(address.toString()).isNull();
    // Checks both directions: a bad address must give no advertisement, and bad values in other
    // properties must not suppress one with a good address.
    require(ad.has_value() == validAddress, "reported exactly when the address is a valid text");
    if (!ad)
        return 0;
    require(ad->address == QBluetoothAddress(address.toString()), "address differs from the property");

    if (ad->name) {
        const QString &name = *ad->name;
        require(!name.isEmpty(), "empty name reported");
        require(name.size() <= BlueZAdvertisement::kMaxNameLength, "name too long");
        require(name.isValidUtf16(), "name is not valid text");
        require(name == name.trimmed(), "name not trimmed");
        require(std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }),
                "name holds a control character");
        // Cleaning must be idempotent, or a name cleaned twice on its way would differ from one
        // cleaned once.
        require(BlueZAdvertisement::cleanName(name) == ad->name, "cleaning a clean name changed it");
        require(!name.toUtf8().isEmpty(), "name does not encode");
    }
    if (ad->rssi)
        require(BleRssi::isKnown(*ad->rssi) || *ad->rssi == BleRssi::kUnknown, "signal strength out of range");
    // Holds the UUIDs met so far, so a repeat is found wherever it stands in the list.
    QSet<QBluetoothUuid> seen;
    for (const QBluetoothUuid &uuid : ad->serviceUuids) {
        require(!uuid.isNull(), "null service UUID");
        require(!seen.contains(uuid), "service UUID listed twice");
        seen.insert(uuid);
    }
    return 0;
}
