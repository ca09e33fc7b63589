/*
 * Opens the photo picker over a small QML window and checks the signal that answers each request:
 * photoPicked, cancelled or unavailable. showWindow() provides the window, pickPhoto() creates or
 * reopens the dialog, and the tests then act on the dialog through its properties and invokable
 * methods. Requests that cannot be served are answered from the event loop and not inside
 * pickPhoto(), so several tests check the count right after the call and again after waiting. The
 * engine owns the window and the window is the dialog's parent, so resetting the engine ends both.
 */
#include "StrictWarnings.h"
#include "platform/FileDialogPhotoPicker.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// The desktop picker: Qt Quick Dialogs' FileDialog over a QML window.
class TestFileDialogPhotoPicker : public QObject
{
    Q_OBJECT

    /// A shown QML window, as the app's.
    bool showWindow()
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->loadData("import QtQuick\nWindow { width: 640; height: 480; visible: true }\n");
        if (m_engine->rootObjects().isEmpty())
            return false;
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        // A false return also covers a root object that is not a window. Waiting for exposure
        // makes sure the window is really on screen before a dialog is opened over it.
        return m_window && QTest::qWaitForWindowExposed(m_window);
    }

    /// The dialog the user sees: Qt Quick Dialogs' own, without a native one.
    QObject *findDialogImplementation() const
    {
        // The class is private to Qt, so it is recognised by its meta-object name instead of a
        // cast. The result is null when the window has no such dialog.
        const QList<QObject *> objects = m_window->findChildren<QObject *>();
        const auto found = std::find_if(objects.cbegin(), objects.cend(),
                                        [](QObject *object) { return object->inherits("QQuickFileDialogImpl"); });
        return found == objects.cend() ? nullptr : *found;
    }

    // Before the first request, and after the window is gone, there is no dialog. The null check
    // lets this be polled at those times too.
    bool dialogVisible() const { return m_picker->dialog() && m_picker->dialog()->property("visible").toBool(); }

private slots:
    void init()
    {
        failOnAnyWarning();
        m_picker = std::make_unique<FileDialogPhotoPicker>();
    }

    void cleanup()
    {
        // The engine goes first and takes the window and its dialog along while the picker still
        // exists, the same order as in dialogGoesWithItsWindow().
        m_engine.reset();
        m_window = nullptr;
        m_picker.reset();
    }

    void nameFilters_data()
    {
        QTest::addColumn<QList<QByteArray>>("formats");
        QTest::addColumn<QString>("filter");
        // "JPG" and "jpg" become one entry in lower case, while "jpeg" stays separate because only
        // the spelling is compared. Five formats thus give four patterns in alphabetical order.
        QTest::newRow("sorted, lower case, once each")
            << QList<QByteArray>{"png", "JPG", "jpeg", "jpg", "bmp"} << u"Képek (*.bmp *.jpeg *.jpg *.png)"_s;
        // The empty name is left out and " webp " loses its spaces, so neither a bare "*." nor a
        // pattern with blanks in it appears.
        QTest::newRow("blanks skipped") << QList<QByteArray>{"", " webp "} << u"Képek (*.webp)"_s;
    }

    void nameFilters()
    {
        QFETCH(QList<QByteArray>, formats);
        QFETCH(QString, filter);
        QCOMPARE(FileDialogPhotoPicker::nameFilters(formats), QStringList{filter});
    }

    void opensOverTheWindowForImages()
    {
        QVERIFY(showWindow());
        m_picker->pickPhoto();
        QObject *dialog = m_picker->dialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialogVisible());
        // Being a child of the window is what makes the dialog disappear together with it.
        QCOMPARE(dialog->parent(), m_window.data());
        QCOMPARE(dialog->property("parentWindow").value<QWindow *>(), m_window.data());
        QCOMPARE(dialog->property("title").toString(), FileDialogPhotoPicker::kTitle);
        const QStringList filters = dialog->property("nameFilters").toStringList();
        QCOMPARE(filters.size(), 1);
        // The full list depends on the image formats Qt offers on the machine, so only two common
        // ones are looked for.
        QVERIFY2(filters.constFirst().contains(u"*.jpg"_s) && filters.constFirst().contains(u"*.png"_s),
                 qPrintable(filters.constFirst()));

        // Asked again while open: the same dialog, still open.
        m_picker->pickPhoto();
        QCOMPARE(m_picker->dialog(), dialog);
        QVERIFY(dialogVisible());
    }

    void acceptedFileIsPicked()
    {
        QVERIFY(showWindow());
        QTemporaryDir folder;
        const QString path = folder.filePath(u"photo.png"_s);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path));
        QSignalSpy picked(m_picker.get(), &PhotoPicker::photoPicked);
        QSignalSpy cancelled(m_picker.get(), &PhotoPicker::cancelled);

        m_picker->pickPhoto();
        QTRY_VERIFY(dialogVisible());
        QObject *dialog = m_picker->dialog();
        // The dialog is sent to the file's folder before the file is selected, since it first
        // opens wherever its default is.
        QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path())));
        // What a click on the file in the dialog's list and on its accept button do.
        QObject *impl = findDialogImplementation();
        QVERIFY(impl);
        // The selection is made on the visible implementation and not on the object from dialog(),
        // so the choice has to travel the same way as a user's.
        QVERIFY(impl->setProperty("selectedFile", QUrl::fromLocalFile(path)));
        QVERIFY(QMetaObject::invokeMethod(impl, "accept"));
        QTRY_COMPARE(picked.count(), 1);
        QCOMPARE(picked.constFirst().constFirst().toUrl(), QUrl::fromLocalFile(path));
        QCOMPARE(cancelled.count(), 0);
        QVERIFY(!dialogVisible());
    }

    void rejectedDialogCancels()
    {
        QVERIFY(showWindow());
        QSignalSpy picked(m_picker.get(), &PhotoPicker::photoPicked);
        QSignalSpy cancelled(m_picker.get(), &PhotoPicker::cancelled);
        m_picker->pickPhoto();
        QTRY_VERIFY(dialogVisible());
        // Called by name through the meta-object system, as the test holds the dialog only as a
        // QObject.
        QVERIFY(QMetaObject::invokeMethod(m_picker->dialog(), "reject"));
        QTRY_COMPARE(cancelled.count(), 1);
        QCOMPARE(picked.count(), 0);

        // The next request opens the kept dialog again.
        QObject *dialog = m_picker->dialog();
        m_picker->pickPhoto();
        QTRY_VERIFY(dialogVisible());
        QCOMPARE(m_picker->dialog(), dialog);
    }

    void withoutWindowCancelsLater()
    {
        QSignalSpy cancelled(m_picker.get(), &PhotoPicker::cancelled);
        m_picker->pickPhoto();
        // The answer must not come from inside pickPhoto(), so nothing has been counted yet. It
        // arrives once the event loop runs.
        QCOMPARE(cancelled.count(), 0);
        QTRY_COMPARE(cancelled.count(), 1);
        QVERIFY(!m_picker->dialog());
    }

    // Without the dialog's module: each request is answered later with
    // unavailable(), and a warning says what is missing.
    void withoutTheDialogModuleItIsUnavailable()
    {
        QVERIFY(showWindow());
        // Replaces the picker from init() with one told to load a module that does not exist. The
        // spies are created afterwards because they must watch the new object.
        m_picker = std::make_unique<FileDialogPhotoPicker>(nullptr, u"AirRide.NoSuchDialogs"_s);
        QSignalSpy unavailable(m_picker.get(), &PhotoPicker::unavailable);
        QSignalSpy cancelled(m_picker.get(), &PhotoPicker::cancelled);
        QSignalSpy picked(m_picker.get(), &PhotoPicker::photoPicked);
        for (int request = 1; request <= 2; ++request) {
            // One expectation covers one message, so it is set up again in each round. A round
            // without the warning would fail the test, which shows that the second request warns
            // as well.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"photo picker unavailable:.*AirRide\\.NoSuchDialogs"_s));
            m_picker->pickPhoto();
            // In round 1 the count is still 0 after the call and then becomes 1, in round 2 it
            // goes from 1 to 2: one answer for each request, and always a later one.
            QCOMPARE(unavailable.count(), request - 1);
            QTRY_COMPARE(unavailable.count(), request);
            QVERIFY(!m_picker->dialog());
        }
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(picked.count(), 0);
    }

    void dialogGoesWithItsWindow()
    {
        QVERIFY(showWindow());
        m_picker->pickPhoto();
        QTRY_VERIFY(dialogVisible());
        m_engine.reset();
        // The picker has to notice the deletion and give null, not a pointer to a dialog that no
        // longer exists.
        QVERIFY(!m_picker->dialog());
    }

private:
    std::unique_ptr<FileDialogPhotoPicker> m_picker;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // The engine owns the window, so this pointer only watches it and turns null when the window
    // is deleted.
    QPointer<QQuickWindow> m_window;
};

// The dialog and its window need a GUI application, which the guiless variant would not create.
QTEST_MAIN(TestFileDialogPhotoPicker)
#include "tst_FileDialogPhotoPicker.moc"
