#include "CommandFormat.h"

#include <algorithm>
#include <charconv>

QString CommandFormat::psi(float value)
{
    // to_chars is printf in the C locale, whose numbers read as en_US ones
    // (no grouping in "%f"), independent of setlocale().
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 1);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString CommandFormat::calibrateZero(int sensor)
{
    return QStringLiteral("CAL_ZERO:") + QString::number(sensor);
}

QString CommandFormat::calibrateSpan(int sensor, float referencePsi)
{
    return QStringLiteral("CAL_SPAN:") + QString::number(sensor) + u':' + psi(referencePsi);
}

QString CommandFormat::calibrateReset(int sensor)
{
    return QStringLiteral("CAL_RESET:") + QString::number(sensor);
}

QString CommandFormat::holdOn(float frontPsi, float rearPsi)
{
    return QStringLiteral("HOLD:") + psi(frontPsi) + u',' + psi(rearPsi);
}

bool CommandFormat::isRelayOff(QStringView command)
{
    if (!command.startsWith(u'R') || !command.endsWith(u":OFF"))
        return false;
    const QStringView selector = command.sliced(1, command.size() - 5);
    return !selector.isEmpty()
            && std::all_of(selector.begin(), selector.end(), [](QChar c) { return c >= u'1' && c <= u'4'; });
}
