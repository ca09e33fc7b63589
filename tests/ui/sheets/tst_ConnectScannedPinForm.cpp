/*
 * Exercises the PIN form of the pairing sheet on its own: a PIN is set, canConnect() judges it,
 * and submit() turns it into a connect request only when it is complete. The placeholder is built
 * separately from the factory PIN hint.
 */
#include "StrictWarnings.h"
#include "ui/sheets/ConnectScannedPinForm.h"

#include <QSignalSpy>
#include <QTest>

class TestConnectScannedPinForm : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void submit_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("connects");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("three digits") << QStringLiteral("496") << false;
        QTest::newRow("four digits") << QStringLiteral("4962") << true;
        QTest::newRow("four non-ASCII digits") << QStringLiteral("٤٩٦٢") << true;
        // The digit 6 here takes two UTF-16 units, so the QString has size 5 although it holds
        // four characters; the form must count characters.
        QTest::newRow("a digit outside the BMP counts once") << QStringLiteral("49𝟔2") << true;
        QTest::newRow("five characters") << QStringLiteral("49621") << false;
    }

    void submit()
    {
        QFETCH(QString, pin);
        QFETCH(bool, connects);
        ConnectScannedPinForm form;
        QSignalSpy pinChanged(&form, &ConnectScannedPinForm::pinInputChanged);
        QSignalSpy requested(&form, &ConnectScannedPinForm::connectRequested);
        form.setPinInput(pin);
        QCOMPARE(pinChanged.count(), 1);
        // The form stores the text unfiltered: "49621" stays five characters long and simply
        // cannot connect.
        QCOMPARE(form.pinInput(), pin);
        QCOMPARE(form.canConnect(), connects);
        // Called in the refused rows too, because submit() has to check the PIN itself and not
        // rely on a disabled button.
        form.submit();
        QCOMPARE(requested.count(), connects ? 1 : 0);
    }

    void placeholderHintsTheFactoryPinFromTheSetting_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("the default") << "4962"
                                     << "4 jegyű PIN (alapértelmezett: 4962)";
        QTest::newRow("another") << "1234"
                                 << "4 jegyű PIN (alapértelmezett: 1234)";
        // With no hint the whole parenthesis goes, not only the number.
        QTest::newRow("none") << ""
                              << "4 jegyű PIN";
    }
    void placeholderHintsTheFactoryPinFromTheSetting()
    {
        QFETCH(QString, hint);
        QFETCH(QString, placeholder);
        ConnectScannedPinForm form;
        QSignalSpy changed(&form, &ConnectScannedPinForm::factoryPinHintChanged);
        form.setFactoryPinHint(hint);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(form.placeholder(), placeholder);
    }
};

QTEST_GUILESS_MAIN(TestConnectScannedPinForm)
#include "tst_ConnectScannedPinForm.moc"
