// The app on a machine without the optional Qt modules (Qt Quick Dialogs,
// the Qt 5 compatibility effects): the real window over an import path that
// holds every installed QML module but those, driven by mouse.

#include "AppRig.h"
#include "StrictWarnings.h"
#include "VisibleItem.h"
#include "app/MainViewModel.h"
#include "platform/FileDialogPhotoPicker.h"
#include "shell/QmlPlugins.h"
#include "shell/ZarvekAirRideApp.h"
#include "ui/theme/AppTheme.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Links every entry of \a from into \a to but those named in \a left out
// ("QtQuick/Dialogs" leaves out that folder inside QtQuick).
bool linkModules(const QString &from, const QString &to, const QStringList &leftOut)
{
    // Also makes the subfolder for each recursive call; a folder that is already there counts as
    // success.
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (leftOut.contains(name))
            continue;
        // The paths to leave out below this entry, relative to it: for the entry "QtQuick",
        // "QtQuick/Dialogs" becomes "Dialogs". The slash in the comparison keeps a name that
        // merely begins the same way from matching.
        QStringList inside;
        for (const QString &path : leftOut) {
            if (path.startsWith(name + u'/'))
                inside.append(path.mid(name.size() + 1));
        }
        const QString target = to + u'/' + name;
        // An entry with nothing to leave out becomes a single link. One with something to leave
        // out has to be a real folder filled link by link, because a link to the whole folder
        // would bring the unwanted module back in.
        if (!inside.isEmpty() ? !linkModules(entry.absoluteFilePath(), target, inside)
                              : !QFile::link(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

} // namespace

// The import folder is built once for all tests, while the rig, the picker and the engine are made
// anew by launch() and taken down after each test.
class tst_MissingModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { failOnAnyWarning(); }
    void cleanup()
    {
        // The engine goes first: its QML was handed plain pointers to the picker and to the rig's
        // view model, which must outlive it.
        m_engine.reset();
        m_picker.reset();
        m_rig.reset();
    }

    void everySectionOpens();
    void photoButtonTellsThePickerIsMissing();

private:
    bool launch();
    QQuickItem *item(const QString &name) const;
    QQuickItem *screen() const;
    bool tap(QQuickItem *target);

    QTemporaryDir m_imports;
    QString m_importFolder;
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<FileDialogPhotoPicker> m_picker;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned by the engine as its root object, so it is valid only from a successful launch() until
    // cleanup().
    QQuickWindow *m_window = nullptr;
};

void tst_MissingModules::initTestCase()
{
    AppTheme::registerFonts();
    const QString installed = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    // The modules must be there to be left out, or the test proves nothing.
    QVERIFY2(QFileInfo::exists(installed + u"/QtQuick/Dialogs"_s) && QFileInfo::exists(installed + u"/Qt5Compat"_s),
             qPrintable(installed));
    QVERIFY(m_imports.isValid());
    m_importFolder = m_imports.filePath(u"qml"_s);
    QVERIFY(linkModules(installed, m_importFolder, {u"Qt5Compat"_s, u"QtQuick/Dialogs"_s}));
    // A sibling that is present and the left-out folder that is absent show together that QtQuick
    // was rebuilt entry by entry, neither linked whole nor dropped.
    QVERIFY(QFileInfo::exists(m_importFolder + u"/QtQuick/Controls"_s));
    QVERIFY(!QFileInfo::exists(m_importFolder + u"/QtQuick/Dialogs"_s));
}

bool tst_MissingModules::launch()
{
    m_rig = std::make_unique<AppRig>(false);
    m_rig->seedSavedDevice(0, m_rig->controllerPin(0));
    m_rig->start();
    m_picker = std::make_unique<FileDialogPhotoPicker>();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // Replaces the engine's default list instead of adding to it. With the installed folder still
    // on the list, the left-out modules would be found there.
    m_engine->setImportPathList({QString::fromLatin1(kQmlImportPath), m_importFolder});
    // Has to come before load(), which creates the window with these values.
    m_engine->setInitialProperties({{u"viewModel"_s, QVariant::fromValue(&m_rig->viewModel())},
                                    {u"photoPicker"_s, QVariant::fromValue(m_picker.get())},
                                    {u"simulated"_s, true}});
    m_engine->load(ZarvekAirRideApp::kWindowUrl);
    // load() returns nothing; a window that could not be created shows only as an empty list of
    // root objects.
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window)
        return false;
    m_window->show();
    m_window->requestActivate();
    return QTest::qWaitForWindowExposed(m_window);
}

// Starts from the content item's parent when there is one, so that items beside the content item
// are found too.
QQuickItem *tst_MissingModules::item(const QString &name) const
{
    QQuickItem *root = m_window->contentItem()->parentItem();
    return findVisible(root ? root : m_window->contentItem(), name);
}

// Looked up on each call, because the loader's item changes when the app moves to another screen;
// a kept pointer could be stale.
QQuickItem *tst_MissingModules::screen() const
{
    QObject *loader = m_window->findChild<QObject *>(u"routeLoader"_s);
    return loader ? qvariant_cast<QQuickItem *>(loader->property("item")) : nullptr;
}

// False means that there was no item to press, so a test can wrap the lookup and the press in one
// QVERIFY. True says only that the click was sent to the item's centre: a 40 by 20 item at (100,
// 50) is clicked at (120, 60).
bool tst_MissingModules::tap(QQuickItem *target)
{
    if (!target)
        return false;
    m_window->contentItem()->ensurePolished();
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre);
    return true;
}

void tst_MissingModules::everySectionOpens()
{
    QVERIFY(launch());
    QVERIFY(tap(item(u"menuButton"_s)));
    QCOMPARE(screen()->objectName(), u"deviceMenu"_s);
    // Sections 0 to 6 are opened by setting the property, without their tabs. The last one stays
    // open, and the info checks after the loop look at it.
    for (int section = 0; section < 7; ++section) {
        QVERIFY(screen()->setProperty("currentSection", section));
        QObject *content = screen()->findChild<QObject *>(u"menuSection"_s);
        QVERIFY(content);
        // The section's holder exists even when its content could not be created, so it is the
        // object in "item" that proves the section opened. The message gives the section's number.
        QVERIFY2(qvariant_cast<QObject *>(content->property("item")), qPrintable(QString::number(section)));
        m_rig->advance(300);
    }
    // The info page is drawn, not blank.
    QVERIFY(item(u"infoTermsText"_s));
    QVERIFY(item(u"infoWiringLegend"_s));
}

void tst_MissingModules::photoButtonTellsThePickerIsMissing()
{
    QVERIFY(launch());
    QVERIFY(tap(item(u"menuButton"_s)));
    QVERIFY(tap(item(u"menuTab2"_s)));
    QCOMPARE(screen()->property("currentSection").toInt(), 2);
    // Not there before the press, so its later appearance is the answer to the press.
    QVERIFY(!item(u"pickerUnavailableText"_s));

    // Registered before the press that causes the warning. Each call covers one message and fails
    // the test if that message never comes, so the second press needs a call of its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"photo picker.*QtQuick\\.Dialogs"_s));
    QVERIFY(tap(item(u"pickPhotoButton"_s)));
    QTRY_VERIFY(item(u"pickerUnavailableText"_s));
    QCOMPARE(item(u"pickerUnavailableText"_s)->property("text").toString(),
             u"A fotóválasztó nem érhető el ezen a gépen."_s);
    QCOMPARE(m_rig->viewModel().activeBackgroundPath(), QString());

    // Asked again: the same answer, and the app goes on.
    QSignalSpy unavailable(m_picker.get(), &PhotoPicker::unavailable);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"photo picker.*QtQuick\\.Dialogs"_s));
    QVERIFY(tap(item(u"pickPhotoButton"_s)));
    // The spy was made after the first answer, so this one signal belongs to the second press.
    QTRY_COMPARE(unavailable.count(), 1);
    QVERIFY(item(u"pickerUnavailableText"_s));
    QVERIFY(tap(item(u"menuBackButton"_s)));
    QCOMPARE(screen()->objectName(), u"mainScreen"_s);
}

QTEST_MAIN(tst_MissingModules)
#include "tst_MissingModules.moc"
