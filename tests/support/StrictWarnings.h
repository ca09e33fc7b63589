#pragma once

#include <QRegularExpression>
#include <QTest>

// Call from every test class's init(): an unexpected Qt warning (a binding
// loop, a failed connection, a TypeError) fails the running test function.
// Messages announced with QTest::ignoreMessage still pass.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}
