/*
 * Ties the text of each connection state to its number, from 0 "disconnected" to 6 "error".
 * Inserting or reordering an enumerator shifts the names and fails the test, as 3 must remain
 * "connected".
 */
#include "link/BleConnectionState.h"

#include "StrictWarnings.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_BleConnectionState : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void rawValueIsTheCaseName()
    {
        const QStringList names{u"disconnected"_s,   u"scanning"_s,      u"connecting"_s, u"connected"_s,
                                u"authenticating"_s, u"authenticated"_s, u"error"_s};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(BleConnection::rawValue(BleConnectionState(i)), names.at(i));
    }
};

QTEST_GUILESS_MAIN(tst_BleConnectionState)
#include "tst_BleConnectionState.moc"
