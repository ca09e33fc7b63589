// The item map a scripted run presses the real window by: which items it
// lists, where, and that typed text (a PIN) never reaches the file.

#include "StrictWarnings.h"
#include "shell/ItemMap.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window with an item of each kind the map tells apart.
constexpr char kWindowQml[] = R"(
import QtQuick
Window {
    width: 300; height: 200; visible: true
    Rectangle {
        objectName: "card"; x: 10; y: 20; width: 100; height: 50
        Text { objectName: "label"; x: 5; y: 6; width: 40; height: 12; text: "ELSŐ\ttengely" }
        Item { objectName: "toggle"; x: 60; width: 30; height: 20; property bool checked: true }
        Item { objectName: "off"; x: 60; y: 25; width: 30; height: 20; enabled: false; property bool checked: false }
    }
    Item { width: 300; height: 200
        Rectangle { objectName: "nested"; x: 150; y: 100; width: 20; height: 10 }
    }
    TextInput { objectName: "pinField"; x: 10; y: 150; width: 80; height: 20; text: "4962"; echoMode: TextInput.Password }
    Rectangle { objectName: "hidden"; x: 10; y: 100; width: 20; height: 20; visible: false }
    Item { x: 200; y: 10; width: 20; height: 20; opacity: 0
        Rectangle { objectName: "transparent"; width: 20; height: 20 }
    }
    Rectangle { objectName: "empty"; x: 200; y: 50; width: 0; height: 20 }
    Rectangle { objectName: "outside"; x: 320; y: 10; width: 20; height: 20 }
    property Item moved: Rectangle { objectName: "slidOut"; x: -50; y: 10; width: 20; height: 20 }
}
)";

} // namespace

// Both tests share one window, built in initTestCase(), so a test that changes an item has to put
// it back for the rows that expect the original state.
class tst_ItemMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { failOnAnyWarning(); }
    void listsWhatAUserSees_data();
    void listsWhatAUserSees();
    void theFileIsReplacedWhenTheWindowChanges();

private:
    QString lineOf(const QString &path) const;

    // Declared before the window, so that it is destroyed after it: members go in reverse order,
    // and the window's items were created by this engine.
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void tst_ItemMap::initTestCase()
{
    QQmlComponent component(&m_engine);
    component.setData(kWindowQml, QUrl(u"qrc:/tst_ItemMap/Window.qml"_s));
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    auto *slidOut = m_window->property("moved").value<QQuickItem *>();
    QVERIFY(slidOut);
    // An item held only by a property gets no visual parent from the QML, so it would not be part
    // of the window's item tree. Parented here, it lies at x -50 to -30, wholly left of the
    // window.
    slidOut->setParentItem(m_window->contentItem());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Takes a new map on each call and compares the whole first field, so "label" does not find
// "card/label". A null string means that the path is not listed.
QString tst_ItemMap::lineOf(const QString &path) const
{
    const QStringList lines = ItemMap::describe(m_window.get()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.section(u'\t', 0, 0) == path)
            return line;
    }
    return {};
}

// The seven expected fields are x, y, width, height, enabled, checked ("-" for an item without
// that property) and the text. An empty text still adds its separator, hence the space at the end
// of most rows.
void tst_ItemMap::listsWhatAUserSees_data()
{
    QTest::addColumn<QString>("path");
    // The line after the path, the rectangle relative to the window; empty: not listed.
    QTest::addColumn<QString>("expected");
    QTest::newRow("named item") << u"card"_s << u"10 20 100 50 1 - "_s;
    // The position adds up through the parents: 10 + 5 = 15 and 20 + 6 = 26. The tab in the item's
    // text has to become a space, since a raw one would split the line into nine fields.
    QTest::newRow("text on one line, under its named parent") << u"card/label"_s << u"15 26 40 12 1 - ELSŐ tengely"_s;
    QTest::newRow("checked") << u"card/toggle"_s << u"70 20 30 20 1 1 "_s;
    QTest::newRow("disabled, unchecked") << u"card/off"_s << u"70 45 30 20 0 0 "_s;
    QTest::newRow("unnamed parents leave no trace") << u"nested"_s << u"150 100 20 10 1 - "_s;
    QTest::newRow("typed text is never written") << u"pinField"_s << u"10 150 80 20 1 - "_s;
    QTest::newRow("hidden") << u"hidden"_s << QString();
    // The item's own opacity is 1; only its unnamed parent has 0.
    QTest::newRow("transparent through its parent") << u"transparent"_s << QString();
    QTest::newRow("no size") << u"empty"_s << QString();
    QTest::newRow("beyond the window's edge") << u"outside"_s << QString();
    QTest::newRow("slid out to the left") << u"slidOut"_s << QString();
}

void tst_ItemMap::listsWhatAUserSees()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QString line = lineOf(path);
    if (expected.isEmpty()) {
        QVERIFY2(line.isEmpty(), qPrintable(line));
        return;
    }
    QStringList fields = line.split(u'\t');
    // Stops here when the path is missing, as an empty line splits into one field, before the
    // fields are read by index.
    QCOMPARE(fields.size(), 8);
    // The map gives screen positions. Taking off the window's origin makes the rows hold wherever
    // the window is placed: with the origin at (100, 200), a mapped x of 110 becomes 10.
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    fields[1] = QString::number(fields[1].toInt() - origin.x());
    fields[2] = QString::number(fields[2].toInt() - origin.y());
    fields.removeFirst();
    QCOMPARE(fields.join(u' '), expected);
    // Searches the whole map and not only this row's line, so the PIN may not turn up under
    // another path either.
    QVERIFY(!ItemMap::describe(m_window.get()).contains(u"4962"_s));
}

void tst_ItemMap::theFileIsReplacedWhenTheWindowChanges()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"items.map"_s);
    ItemMap map(m_window.get(), path);
    // Reads the file again on each call. One that cannot be opened counts as empty, which lets the
    // timed check below keep trying.
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QVERIFY(map.refresh());
    QVERIFY(contents().contains(u"card/label\t"_s));
    // The newline and the tab around the name make it a whole path, so a longer path that ends in
    // "hidden" does not match.
    QVERIFY(!contents().contains(u"\nhidden\t"_s));

    auto *hidden = m_window->findChild<QQuickItem *>(u"hidden"_s);
    QVERIFY(hidden);
    hidden->setVisible(true);
    // The map's own timer, as the scripted run meets it.
    QTRY_VERIFY_WITH_TIMEOUT(contents().contains(u"\nhidden\t"_s), 5 * ItemMap::kIntervalMs);
    // The window outlives this test, and the "hidden" row relies on this item being invisible.
    hidden->setVisible(false);

    // The folder does not exist, so the file cannot be written, and refresh() has to report that.
    QVERIFY(!ItemMap(m_window.get(), dir.filePath(u"no-such-folder/items.map"_s)).refresh());
}

QTEST_MAIN(tst_ItemMap)
#include "tst_ItemMap.moc"
