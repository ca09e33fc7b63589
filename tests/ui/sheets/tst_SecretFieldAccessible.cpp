// What the accessibility bus is handed of a masked field: its name, the
// password state and one bullet per typed character, never the characters.
// A normal field stays Qt's own.

#include "shell/QmlPlugins.h"
#include "ui/sheets/SecretFieldAccessible.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Types 1234 into fields built from QML snippets, then reads each field back through QAccessible.
// field_data() supplies the rows, and field() builds one window per row, with the snippet as its
// first item. A masked row must yield a SecretFieldAccessible whose text is all bullets, while the
// normal row must yield some other interface and stops there. The last checks edit through the
// interface and compare both sides, the item's real text and the bullets.
class tst_SecretFieldAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void field_data();
    void field();

private:
    // Shared by the rows; it outlives each row's window, which is local to field().
    QQmlEngine m_engine;
};

void tst_SecretFieldAccessible::initTestCase()
{
    // Comes before any row queries an interface, because Qt caches the interface it first makes
    // for an object.
    SecretFieldAccessible::install();
    m_engine.addImportPath(QString::fromLatin1(kQmlImportPath));
}

void tst_SecretFieldAccessible::field_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("masked");
    // An empty name stands for "Jelszó", which field() fills in. The normal row's name is not
    // compared, since field() returns first.
    QTest::addColumn<QString>("name");

    // The sheets' own field, named from its label.
    QTest::newRow("sheet field") << QByteArray("SheetField { label: 'A vezérlő PIN-kódja'; numeric: true }") << true
                                 << QStringLiteral("A vezérlő PIN-kódja");
    // A plain input named only through Accessible.
    QTest::newRow("text input") << QByteArray("TextInput { width: 200; height: 30; echoMode: TextInput.Password; "
                                              "Accessible.role: Accessible.EditableText; Accessible.name: 'Jelszó' }")
                                << true << QString();
    // Masked after it was made, as a "show the password" switch turns back.
    QTest::newRow("masked later") << QByteArray("TextField { Accessible.name: 'Jelszó'; "
                                                "Component.onCompleted: echoMode = TextInput.Password }")
                                  << true << QString();
    QTest::newRow("normal field") << QByteArray("TextField { Accessible.name: 'Név' }") << false
                                  << QStringLiteral("Név");
}

void tst_SecretFieldAccessible::field()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, masked);
    QFETCH(QString, name);

    QQmlComponent component(&m_engine);
    // The snippet is spliced in as source text, so a mistake in a row shows up as a component
    // error below.
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport AirRide.Sheets\n"
                      "Window { width: 320; height: 120; visible: true\n"
                          + field + "\n}",
                      QUrl(QStringLiteral("qrc:/tst_SecretFieldAccessible.qml")));
    // create() hands ownership to the caller, so the window is destroyed at the end of the row,
    // also when a failed check returns early.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem *input = window->contentItem()->childItems().constFirst();
    // Key events go to the window, which passes them to the item with active focus.
    input->forceActiveFocus();
    for (const char digit : {'1', '2', '3', '4'})
        QTest::keyClick(window, digit);
    // The item itself must hold the real digits; otherwise the bullets below would prove nothing.
    QCOMPARE(input->property("text").toString(), QStringLiteral("1234"));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(input);
    QVERIFY(iface);
    QCOMPARE(dynamic_cast<SecretFieldAccessible *>(iface) != nullptr, masked);
    if (!masked)
        return;
    const QString expectedName = name.isEmpty() ? QStringLiteral("Jelszó") : name;
    QCOMPARE(iface->text(QAccessible::Name), expectedName);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().passwordEdit);
    QVERIFY(iface->state().focused);
    QVERIFY(iface->state().editable);
    QCOMPARE(iface->childCount(), 0);
    QVERIFY(iface->parent());
    // rect() is in screen coordinates, so a point 5 pixels inside the field is mapped from item to
    // scene to screen.
    QVERIFY(iface->rect().contains(window->mapToGlobal(input->mapToScene(QPointF(5, 5)).toPoint())));

    const QString bullets(4, SecretFieldAccessible::kMask);
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 4);
    QCOMPARE(text->text(0, -1), bullets);
    // The end offset is exclusive: 1 to 3 covers offsets 1 and 2, hence two bullets.
    QCOMPARE(text->text(1, 3), bullets.left(2));
    QCOMPARE(iface->text(QAccessible::Value), bullets);
    int start = 0;
    int end = 0;
    // Words and lines are the bullets' too.
    QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end), bullets);
    QCOMPARE(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QString(SecretFieldAccessible::kMask));
    QCOMPARE(text->cursorPosition(), 4);

    // Editing through the bus edits the field, still masked on the way back.
    iface->editableTextInterface()->deleteText(0, 1);
    // Deleting offsets 0 to 1 removes the "1", leaving three characters and so three bullets.
    QCOMPARE(input->property("text").toString(), QStringLiteral("234"));
    QCOMPARE(text->text(0, -1), bullets.left(3));
    QVERIFY(iface->actionInterface());
    QCOMPARE(iface->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::setFocusAction()});
}

// The .moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_SecretFieldAccessible)
#include "tst_SecretFieldAccessible.moc"
