/*
 * Checks PreparedPhotoPicker's two outcomes, a picked photo and a cancellation, by spying on both
 * signals. A test sets the prepared file, calls pickPhoto() and then lets the event loop run,
 * because the answer must not come from inside the call. The second test covers requests that
 * overlap: they are counted one by one but share a single answer.
 */
#include "StrictWarnings.h"
#include "platform/PreparedPhotoPicker.h"

#include <QSignalSpy>
#include <QTest>

// The tests' picker: one answer per request, a turn later, as a dialog would.
class TestPreparedPhotoPicker : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }

    void answersLaterWithThePreparedFile_data()
    {
        QTest::addColumn<QUrl>("prepared");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("cancelled");
        QTest::newRow("file") << QUrl::fromLocalFile(QStringLiteral("/tmp/photo.png")) << 1 << 0;
        QTest::newRow("nothing prepared") << QUrl() << 0 << 1;
    }

    void answersLaterWithThePreparedFile()
    {
        QFETCH(QUrl, prepared);
        QFETCH(int, picked);
        QFETCH(int, cancelled);
        PreparedPhotoPicker picker;
        picker.setPreparedFile(prepared);
        QSignalSpy pickedSpy(&picker, &PhotoPicker::photoPicked);
        QSignalSpy cancelledSpy(&picker, &PhotoPicker::cancelled);

        picker.pickPhoto();
        QCOMPARE(picker.requestCount(), 1);
        // Still zero here: an answer emitted inside pickPhoto() itself would already have been
        // counted.
        QCOMPARE(pickedSpy.count() + cancelledSpy.count(), 0);
        QTRY_COMPARE(pickedSpy.count() + cancelledSpy.count(), 1);
        QCOMPARE(pickedSpy.count(), picked);
        QCOMPARE(cancelledSpy.count(), cancelled);
        if (picked)
            QCOMPARE(pickedSpy.constFirst().constFirst().toUrl(), prepared);
    }

    void requestsBeforeTheAnswerShareIt()
    {
        PreparedPhotoPicker picker;
        picker.setPreparedFile(QUrl::fromLocalFile(QStringLiteral("/tmp/photo.png")));
        QSignalSpy pickedSpy(&picker, &PhotoPicker::photoPicked);
        picker.pickPhoto();
        picker.pickPhoto();
        QCOMPARE(picker.requestCount(), 2);
        QTRY_COMPARE(pickedSpy.count(), 1);
        // The wait above stops at the first signal. One more turn of the event loop lets a second
        // queued answer show itself.
        QCoreApplication::processEvents();
        QCOMPARE(pickedSpy.count(), 1);

        // A later request gets an answer of its own.
        picker.pickPhoto();
        QTRY_COMPARE(pickedSpy.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPreparedPhotoPicker)
#include "tst_PreparedPhotoPicker.moc"
