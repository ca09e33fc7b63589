/*
 * Turns a link state into its case name through Qt's enum metadata.
 */
#include "BleConnectionState.h"

#include <QMetaEnum>

namespace BleConnection {

QString rawValue(State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}

} // namespace BleConnection
