/*
 * Builds the controller's text commands by joining fixed prefixes with their arguments, and
 * classifies command text by the same grammar. A drive control takes two steps: it becomes a digit
 * selector, which is then wrapped into a relay switch. On the reading side, one digit scan serves
 * both the exact parse and the looser relay test. No state is kept, and sensor numbers and
 * pressures are formatted without a range check.
 */
#include "CommandFormat.h"

#include <algorithm>
#include <charconv>

QString CommandFormat::psi(float value)
{
    // to_chars is printf in the C locale, whose numbers read as en_US ones
    // (no grouping in "%f"), independent of setlocale().
    char buffer[64];
    // The largest finite float needs 42 characters here (sign, 39 digits, point, one decimal), so
    // the buffer cannot run out.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 1);
    // to_chars writes no terminating null; the length must come from result.ptr.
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

QString CommandFormat::relaySelector(DriveControl control)
{
    switch (control) {
    case DriveControl::frontUp:
        return QStringLiteral("1");
    case DriveControl::frontDown:
        return QStringLiteral("2");
    case DriveControl::rearUp:
        return QStringLiteral("3");
    case DriveControl::rearDown:
        return QStringLiteral("4");
    case DriveControl::allUp:
        // One digit per relay: 1 and 3 together, not a relay thirteen.
        return QStringLiteral("13");
    case DriveControl::allDown:
        return QStringLiteral("24");
    }
    return {};
}

QString CommandFormat::relaySwitch(const QString &selector, bool on)
{
    return QStringLiteral("R") + selector + (on ? QStringLiteral(":ON") : QStringLiteral(":OFF"));
}

namespace {
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Length of the digits after the leading "R", or 0 when there is no "R" or no digit.
qsizetype selectorLength(QStringView command)
{
    if (!command.startsWith(u'R'))
        return 0;
    qsizetype n = 1;
    while (n < command.size() && isDigit(command.at(n)))
        ++n;
    // Without the "R": for "R13:OFF" n stops at 3, giving 2.
    return n - 1;
}
} // namespace

std::optional<CommandFormat::RelaySwitch> CommandFormat::parseRelaySwitch(QStringView command)
{
    const qsizetype digits = selectorLength(command);
    if (digits == 0)
        return std::nullopt;
    const QStringView rest = command.sliced(1 + digits);
    if (rest != u":ON" && rest != u":OFF")
        return std::nullopt;
    return RelaySwitch{command.sliced(1, digits).toString(), rest == u":ON"};
}

bool CommandFormat::isRelayCommand(QStringView command)
{
    const qsizetype digits = selectorLength(command);
    // The size check must precede at(): "R1" has nothing at index 2.
    return digits > 0 && command.size() > 1 + digits && command.at(1 + digits) == u':';
}

bool CommandFormat::isLogin(QStringView command)
{
    // Case matters here, unlike in redacted(): "auth:1" is no login, yet is masked.
    return command.startsWith(kAuthPrefix) || command.startsWith(kAuthMasterPrefix);
}

bool CommandFormat::isRelayOff(QStringView command)
{
    const std::optional<RelaySwitch> relay = parseRelaySwitch(command);
    // A parsed selector has at least one digit, so all_of never passes on an empty one. "R13:OFF"
    // qualifies, "R5:OFF" does not.
    return relay && !relay->on && std::all_of(relay->selector.cbegin(), relay->selector.cend(), [](QChar c) {
               return c >= u'1' && c <= u'4';
           });
}

QString CommandFormat::redacted(const QString &command)
{
    // The master prefix first: "AUTH_MASTER:" does not start with "AUTH:", but stays explicit.
    for (const QString &prefix : {kAuthMasterPrefix, kAuthPrefix, kSetPinPrefix}) {
        if (command.startsWith(prefix, Qt::CaseInsensitive))
            return command.left(prefix.size()) + QStringLiteral("****");
    }
    return command;
}
