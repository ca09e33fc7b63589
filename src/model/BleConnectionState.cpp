#include "BleConnectionState.h"

#include <QMetaEnum>

namespace BleConnection {

QString rawValue(State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}

std::optional<State> fromRawValue(const QString &raw)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<State>().keyToValue(raw.toLatin1().constData(), &ok);
    // keyToValue also accepts qualified and '|'-joined keys; only a bare case name counts.
    if (!ok || rawValue(State(value)) != raw)
        return std::nullopt;
    return State(value);
}

} // namespace BleConnection
