#pragma once

#include <QRegularExpression>
#include <QTest>

// The link's report of a lost connection: the expected outcome of every test
// that drops one, so no unexpected warning (tst_LinkLog checks it is given).
inline constexpr char kLostConnectionReport[] =
    "(lost the connection to [0-9A-Fa-f-]{36}(; searching for it again)?"
    "|notifications from [0-9A-Fa-f-]{36} stopped: the connection is given up)";

// Call from every test class's init(): an unexpected Qt warning (a binding
// loop, a failed connection, a TypeError) fails the running test function.
// Messages announced with QTest::ignoreMessage still pass.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!%1$)").arg(QLatin1String(kLostConnectionReport)),
                                            QRegularExpression::DotMatchesEverythingOption));
}
