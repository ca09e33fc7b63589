/*
 * Turns the property map of one device into a BlueZAdvertisement. fromProperties reads its text
 * and number values through text() and integer(), which give none for a missing value as well as
 * for one of the wrong type. Only a missing or invalid address rejects the device; another bad
 * value just leaves its field empty or unknown. Names also pass through cleanName, which can be
 * used alone.
 */
#include "BlueZAdvertisement.h"

#include <QMetaType>
#include <QSet>
#include <QStringList>

#include <limits>

namespace {

// Only the D-Bus types BlueZ uses count; a number is no text, text no number.
std::optional<QString> text(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> integer(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toLongLong();
    // A value above the qint64 maximum would wrap when cast: 2^64 - 60 would come out as -60 and
    // pass for a plausible signal strength, so it gives none.
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        return v > qulonglong(std::numeric_limits<qint64>::max()) ? std::nullopt : std::optional<qint64>(qint64(v));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> BlueZAdvertisement::cleanName(const QString &text)
{
    QString name;
    name.reserve(qMin(text.size(), kMaxNameLength));
    for (qsizetype i = 0; i < text.size() && name.size() < kMaxNameLength; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A surrogate pair is kept whole or not at all: with 247 units taken, a pair would
            // make 249, so the name ends at 247.
            if (name.size() + 2 > kMaxNameLength)
                break;
            name.append(c);
            name.append(text.at(++i));
        } else if (c.isSurrogate()) {
            name.append(QChar::ReplacementCharacter);
        } else if (c.category() != QChar::Other_Control) {
            name.append(c);
        }
    }
    // Trimmed after the cut, so blanks at the cut go too.
    name = name.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<BlueZAdvertisement> BlueZAdvertisement::fromProperties(const QVariantMap &properties)
{
    const std::optional<QString> address = text(properties.value(QStringLiteral("Address")));
    if (!address)
        return std::nullopt;
    BlueZAdvertisement ad;
    ad.address = QBluetoothAddress(*address);
    if (ad.address.isNull())
        return std::nullopt;

    // An Alias that cleans to nothing counts as missing, so Name gets its turn.
    for (const QString &key : {QStringLiteral("Alias"), QStringLiteral("Name")}) {
        if (const std::optional<QString> name = text(properties.value(key)))
            ad.name = cleanName(*name);
        if (ad.name)
            break;
    }

    // Any strength BlueZ lists means the device is seen now, even one that
    // says nothing (127 from radios that measure none) or cannot be read.
    const QVariant rssi = properties.value(QStringLiteral("RSSI"));
    if (rssi.isValid()) {
        const std::optional<qint64> value = integer(rssi);
        const bool known = value && *value >= BleRssi::kWeakest && *value <= BleRssi::kStrongest;
        ad.rssi = known ? int(*value) : BleRssi::kUnknown;
    }

    const QVariant uuids = properties.value(QStringLiteral("UUIDs"));
    if (uuids.metaType().id() == QMetaType::QStringList) {
        const QStringList texts = uuids.toStringList();
        QSet<QBluetoothUuid> seen;
        for (const QString &t : texts) {
            const QBluetoothUuid uuid(t);
            // Text that is no UUID parses to a null one and is skipped.
            if (!uuid.isNull() && !seen.contains(uuid)) {
                seen.insert(uuid);
                ad.serviceUuids.append(uuid);
            }
        }
    }
    return ad;
}
