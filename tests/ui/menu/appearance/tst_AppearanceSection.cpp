/*
 * Runs the appearance section's form object against a rig's view model, real photo files and a
 * picker that answers with a prepared URL. A pick sets the URL, asks the form to pick and advances
 * the rig until the answer and the photo load are through. The outcome is then read from the
 * form's flag, the active device's record and the bg_*.jpg files on disk, which must agree. Tests
 * that expect a stored photo log in first, because a pick without an active controller stores
 * nothing.
 */
#include "AppRig.h"
#include "AppearanceTestFiles.h"
#include "StrictWarnings.h"
#include "app/LoginFlow.h"
#include "ui/menu/appearance/AppearanceSection.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The appearance section's actions against the view model, with a picker
// that answers with prepared files.
class TestAppearanceSection : public QObject
{
    Q_OBJECT

    /// Paired with controller \a index (PIN remembered) and logged in.
    bool logIn(int index)
    {
        // The id check makes sure the login made this very controller the active one; the test
        // that switches between two controllers relies on it.
        return m_rig->logIn(index) && m_rig->viewModel().activeDeviceId() == m_rig->controllerId(index);
    }

    /// Picks \a file through the form and lets the answer arrive, and the
    /// photo load it starts (off the GUI thread) end.
    void pick(const QUrl &file)
    {
        // The spy has to exist before the pick, or a load that ends during the first advance would
        // go uncounted.
        QSignalSpy loaded(m_rig->viewModelPointer(), &MainViewModel::backgroundImageFileLoaded);
        m_rig->photoPicker().setPreparedFile(file);
        m_form->pickPhoto();
        m_rig->advance(10);
        // An empty URL stands for a cancelled picker. In that case, or without an active
        // controller, no load is expected, and waiting for one would run into the timeout.
        if (!file.isEmpty() && m_rig->viewModel().hasActiveDevice()) {
            // The count comes first because wait() returns true only for a further signal, not for
            // one already received. A file that is no image is waited for too, so the signal must
            // also come when loading fails. A failed QVERIFY leaves just this helper; the calling
            // test runs on, already marked as failed.
            QVERIFY(loaded.count() == 1 || loaded.wait(10000));
            m_rig->advance(10);
        }
    }

    // Gives nullopt both without an active controller and for one without a photo; a test that
    // must tell them apart checks hasActiveDevice() as well.
    std::optional<QString> activeFilename() const
    {
        const auto active = m_rig->viewModel().activeDevice();
        return active ? active->backgroundFilename : std::nullopt;
    }

    // Lists what is on disk, whatever the records say, so a replaced or reset photo that left its
    // file behind shows up here.
    QStringList photoFiles() const
    {
        return QDir(m_rig->documents().path()).entryList({QStringLiteral("bg_*.jpg")}, QDir::Files);
    }

private slots:
    void init()
    {
        failOnAnyWarning();
        m_rig = std::make_unique<AppRig>();
        // Goes 100 ms past the start-up reconnect delay, so that the view model's delayed
        // reconnect is not still pending when a test logs in.
        m_rig->advance(MainViewModel::kStartupReconnectDelay.count() + 100);
        m_files = std::make_unique<AppearanceTestFiles>();
        m_form = std::make_unique<AppearanceSection>();
        m_form->setViewModel(m_rig->viewModelPointer());
        m_form->setPhotoPicker(&m_rig->photoPicker());
    }

    void cleanup()
    {
        // The form was given pointers to the rig's view model and picker, so it goes before the
        // rig.
        m_form.reset();
        m_files.reset();
        m_rig.reset();
    }

    void customBackgroundFlag_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<std::optional<QString>>("filename");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no active controller") << false << std::optional<QString>() << false;
        QTest::newRow("no photo") << true << std::optional<QString>() << false;
        QTest::newRow("photo") << true << std::optional<QString>(QStringLiteral("bg_a_1.jpg")) << true;
        // A present but empty file name still counts as a photo: the flag depends on whether the
        // optional holds a value, not on its text.
        QTest::newRow("empty file name") << true << std::optional<QString>(QString()) << true;
    }

    void customBackgroundFlag()
    {
        QFETCH(bool, active);
        QFETCH(std::optional<QString>, filename);
        QFETCH(bool, expected);
        SavedDevice device = SavedDevice::newlyPaired(QStringLiteral("A"), QStringLiteral("Zarvek Air Ride 01"),
                                                      std::nullopt);
        device.backgroundFilename = filename;
        QCOMPARE(AppearanceSection::hasCustomBackground(active ? std::optional(device) : std::nullopt), expected);
    }

    void pickedPhotoBecomesBackgroundKeepingCarName()
    {
        QVERIFY(logIn(0));
        // The name is set before the photo, so that the last check can show that storing the photo
        // leaves the rest of the record alone.
        m_rig->viewModel().setCarName(QStringLiteral("Fekete Golf"));
        m_rig->advance(10);
        QVERIFY(!m_form->hasCustomBackground());

        const QUrl photo = m_files->photo();
        pick(photo);
        QCOMPARE(m_rig->photoPicker().requestCount(), 1);
        QCOMPARE(m_form->selectedPhoto(), photo);
        QVERIFY(!m_form->picking());
        const auto filename = activeFilename();
        QVERIFY(filename);
        QCOMPARE(photoFiles(), QStringList{*filename});
        QVERIFY(m_form->hasCustomBackground());
        QCOMPARE(m_rig->viewModel().activeCarName(), QStringLiteral("Fekete Golf"));
    }

    void secondPhotoReplacesTheFirstFile()
    {
        QVERIFY(logIn(0));
        pick(m_files->photo(QStringLiteral("first.png")));
        const auto first = activeFilename();
        QVERIFY(first);

        // Sets the clock 60 seconds past the rig's start before the second pick; the checks then
        // expect a new file name and the first file gone.
        m_rig->setUnixSeconds(AppRig::kStartUnixSeconds + 60);
        pick(m_files->photo(QStringLiteral("second.png")));
        const auto second = activeFilename();
        QVERIFY(second);
        QVERIFY(*second != *first);
        QCOMPARE(photoFiles(), QStringList{*second});
    }

    void pickThatChangesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("file that is no image") << false;
        QTest::newRow("picker cancelled") << true;
    }

    void pickThatChangesNothing()
    {
        QFETCH(bool, cancel);
        QVERIFY(logIn(0));
        pick(m_files->photo());
        const auto before = activeFilename();
        QVERIFY(before);
        // Attached after the good pick, so it counts just what the second pick causes. A flag that
        // went false and back to true would pass the value check but not the count.
        QSignalSpy flagChanges(m_form.get(), &AppearanceSection::hasCustomBackgroundChanged);

        pick(cancel ? QUrl() : m_files->brokenPhoto());
        QVERIFY(!m_form->picking());
        QCOMPARE(activeFilename(), before);
        QCOMPARE(photoFiles(), QStringList{*before});
        QVERIFY(m_form->hasCustomBackground());
        QCOMPARE(flagChanges.count(), 0);
    }

    void pickWithoutActiveControllerDoesNothing()
    {
        pick(m_files->photo());
        // The picker is still asked once; it is the answer that has no effect without a controller
        // to store it for.
        QCOMPARE(m_rig->photoPicker().requestCount(), 1);
        QVERIFY(!m_rig->viewModel().hasActiveDevice());
        QVERIFY(photoFiles().isEmpty());
        QVERIFY(!m_form->hasCustomBackground());
    }

    void resetDeletesFileAndKeepsCarName()
    {
        QVERIFY(logIn(0));
        m_rig->viewModel().setCarName(QStringLiteral("Fekete Golf"));
        pick(m_files->photo());
        QVERIFY(m_form->hasCustomBackground());

        m_form->resetBackground();
        m_rig->advance(10);
        QCOMPARE(activeFilename(), std::nullopt);
        QVERIFY(photoFiles().isEmpty());
        QVERIFY(!m_form->hasCustomBackground());
        QCOMPARE(m_rig->viewModel().activeCarName(), QStringLiteral("Fekete Golf"));
    }

    // A picker selection that does not change still means "use this photo":
    // after a reset, the same file applies again.
    void sameFileAgainAfterResetApplies()
    {
        QVERIFY(logIn(0));
        const QUrl photo = m_files->photo();
        pick(photo);
        m_form->resetBackground();
        m_rig->advance(10);
        QVERIFY(!m_form->hasCustomBackground());

        pick(photo);
        QVERIFY(activeFilename());
        QVERIFY(m_form->hasCustomBackground());
        QCOMPARE(photoFiles().size(), 1);
    }

    void flagFollowsTheActiveController()
    {
        QVERIFY(logIn(0));
        pick(m_files->photo());
        QVERIFY(m_form->hasCustomBackground());

        // Controller 1 has no photo of its own, so the flag must drop although controller 0 keeps
        // its photo.
        QVERIFY(logIn(1));
        QVERIFY(!m_form->hasCustomBackground());

        // Controller 0 is already saved with its PIN, so the login flow can reconnect it by id
        // without pairing again.
        m_rig->viewModel().loginFlow()->connectToDeviceId(m_rig->controllerId(0));
        m_rig->advance(3000);
        QCOMPARE(m_rig->viewModel().activeDeviceId(), m_rig->controllerId(0));
        QVERIFY(m_form->hasCustomBackground());
    }

    // The picker serves the whole app; a form applies only answers to its own requests.
    void answerToAnotherRequestIsIgnored()
    {
        QVERIFY(logIn(0));
        m_rig->photoPicker().setPreparedFile(m_files->photo());
        // Asks the picker directly instead of through the form. A controller is logged in, so a
        // missing one cannot be the reason that the photo is not applied.
        m_rig->photoPicker().pickPhoto();
        m_rig->advance(10);
        QVERIFY(!activeFilename());
        QVERIFY(m_form->selectedPhoto().isEmpty());
    }

private:
    // Members are destroyed in reverse order, so the form goes before the rig here too if
    // cleanup() has not run.
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<AppearanceTestFiles> m_files;
    std::unique_ptr<AppearanceSection> m_form;
};

QTEST_GUILESS_MAIN(TestAppearanceSection)
#include "tst_AppearanceSection.moc"
