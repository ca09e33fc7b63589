// What the accessibility bus hears of a disabled item: disabled while
// Item.enabled (its own or a parent's) is false, enabled again after, and
// still Qt Quick's accessible in everything else.

#include "ui/theme/EnabledStateAccessible.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include <memory>

// One engine serves all rows. The items are locals of the test functions, so they are gone before
// the engine is destroyed.
class tst_EnabledStateAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void disabledState_data();
    void disabledState();
    void itemsOffTheBus();

private:
    // The caller owns the returned item. It is null when the QML does not compile or its root is
    // no QQuickItem, so check it before use.
    std::unique_ptr<QQuickItem> make(const QByteArray &qml);
    QQmlEngine m_engine;
};

void tst_EnabledStateAccessible::initTestCase()
{
    // Has to come before the first query, because Qt caches the interface it makes for an object.
    EnabledStateAccessible::install();
}

std::unique_ptr<QQuickItem> tst_EnabledStateAccessible::make(const QByteArray &qml)
{
    QQmlComponent component(&m_engine);
    // The imports are put in front here, so the rows hold only the item itself. The URL serves as
    // the base and as the name in error messages.
    component.setData("import QtQuick\nimport QtQuick.Controls\n" + qml,
                      QUrl(QStringLiteral("qrc:/tst_EnabledStateAccessible.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    if (!root)
        qWarning("%s", qPrintable(component.errorString()));
    return root;
}

void tst_EnabledStateAccessible::disabledState_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QByteArray>("switched");

    // The control on the bus is `target`; `switched` is the item whose enabled flips.
    QTest::newRow("drawn button") << QByteArray("Item { id: switched; Item { objectName: 'target'; "
                                                "Accessible.role: Accessible.Button; Accessible.name: 'Fel' } }")
                                  << QByteArray("target");
    // The target's own enabled is never touched; the change has to reach it from two levels up.
    QTest::newRow("inside a disabled panel")
        << QByteArray("Item { objectName: 'switched'; Item { Item { objectName: 'target'; "
                      "Accessible.role: Accessible.Button; Accessible.name: 'Fel' } } }")
        << QByteArray("switched");
    QTest::newRow("control") << QByteArray("Item { Button { objectName: 'target'; text: 'Mentés'; "
                                           "Accessible.name: text } }")
                             << QByteArray("target");
    QTest::newRow("text field") << QByteArray("Item { TextField { objectName: 'target'; Accessible.name: 'Nyomás' } }")
                                << QByteArray("target");
}

void tst_EnabledStateAccessible::disabledState()
{
    QFETCH(QByteArray, qml);
    QFETCH(QByteArray, switched);

    std::unique_ptr<QQuickItem> root = make(qml);
    QVERIFY(root);
    auto *target = root->findChild<QQuickItem *>(QStringLiteral("target"));
    QVERIFY(target);
    // findChild() searches below the root and never returns the root itself, so a root that is to
    // be switched is picked by its name here.
    QQuickItem *flip = switched == "target" ? target : root->objectName() == "switched" ? root.get() : nullptr;
    if (!flip)
        flip = root->findChild<QQuickItem *>(QString::fromLatin1(switched));
    QVERIFY(flip);

    // Fetched once and kept across both flips, so the state must be worked out at each call, not
    // stored when the interface is made.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
    QVERIFY(iface);
    const QString name = iface->text(QAccessible::Name);
    QVERIFY(!name.isEmpty());
    // Without this starting point, an interface that always says disabled would pass the next
    // check.
    QVERIFY(!iface->state().disabled);

    flip->setEnabled(false);
    QVERIFY(iface->state().disabled);
    // Everything else stays as Qt Quick has it.
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The same pointer shows that the flip did not replace the interface.
    QCOMPARE(QAccessible::queryAccessibleInterface(target), iface);

    flip->setEnabled(true);
    QVERIFY(!iface->state().disabled);
}

void tst_EnabledStateAccessible::itemsOffTheBus()
{
    // A plain item with nothing to say is not on the bus, disabled or not.
    std::unique_ptr<QQuickItem> root = make("Item { enabled: false; Rectangle { objectName: 'target' } }");
    QVERIFY(root);
    auto *plain = root->findChild<QQuickItem *>(QStringLiteral("target"));
    QVERIFY(plain);
    QVERIFY(!QAccessible::queryAccessibleInterface(plain));
    // For a class it does not serve, the factory must return null, so that Qt can go on to ask
    // others.
    QVERIFY(EnabledStateAccessible::create(QStringLiteral("QObject"), this) == nullptr);
}

QTEST_MAIN(tst_EnabledStateAccessible)
#include "tst_EnabledStateAccessible.moc"
