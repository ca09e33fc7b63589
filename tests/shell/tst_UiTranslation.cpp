// The app's languages: Hungarian, the source, by default and with every
// screen's texts as they were; English from the compiled translation when the
// user's languages ask for it, complete, and shown on every screen of the
// real window.

#include "AppRig.h"
#include "StrictWarnings.h"
#include "VisibleItem.h"
#include "app/MainViewModel.h"
#include "link/BleConnectionState.h"
#include "model/DeviceStore.h"
#include "shell/QmlPlugins.h"
#include "shell/UiTranslation.h"
#include "shell/ZarvekAirRideApp.h"
#include "ui/main/StatusBadgeText.h"
#include "ui/menu/MenuSection.h"
#include "ui/menu/pressuresensor/PressureSensorText.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kHoldTime = 4000;

struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Relies on the order within a .ts file: a context's name comes before its messages, and a
// message's source before its translation. A file that cannot be opened or is not well formed
// gives an empty list, so callers check for that before they loop.
QList<TsMessage> readTs(const QString &path)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name"_s) {
            context = xml.readElementText();
        } else if (xml.name() == u"message"_s) {
            // Starts from empty fields, so nothing of the previous message is carried over.
            message = TsMessage{context, {}, {}, {}};
        } else if (xml.name() == u"source"_s) {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation"_s) {
            message.type = xml.attributes().value(u"type"_s).toString();
            // Reads plain text only. A child element inside the translation, such as a plural
            // form, is a reading error and makes the whole result empty.
            message.translation = xml.readElementText();
            messages.append(message);
        }
    }
    return xml.hasError() ? QList<TsMessage>{} : messages;
}

// Every text an item on the screen shows, its fields' placeholders included.
void collectTexts(QQuickItem *item, QStringList &texts)
{
    // An item is visible only if its parents are too, so a hidden item ends the search of its
    // whole branch.
    if (!item->isVisible())
        return;
    // Asked for by name, since the items are of many types. A property that an item lacks comes
    // back invalid, and one that is not a string is passed over.
    for (const char *property : {"text", "placeholderText", "label", "caption", "title"}) {
        const QVariant value = item->property(property);
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            texts.append(value.toString());
    }
    for (QQuickItem *child : item->childItems())
        collectTexts(child, texts);
}

} // namespace

class tst_UiTranslation : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnAnyWarning(); }
    // The app goes before the rig whose parts it was given. The translation goes last, which puts
    // the Hungarian texts back for the next test.
    void cleanup()
    {
        m_app.reset();
        m_rig.reset();
        m_translation.reset();
    }

    void languageIsTheFirstTheAppSpeaks_data();
    void languageIsTheFirstTheAppSpeaks();
    void englishReplacesTheHungarianTexts();
    void everyTextHasItsEnglishTranslation();
    void defaultPresetNamesFollowTheLanguage();
    void hungarianScreensShowTodaysTexts();
    void everyScreenIsInEnglish();

private:
    // The name is "main" or "section 0", "section 1" and so on, the same key that the file of
    // Hungarian texts and the table of English ones use.
    struct Screen
    {
        QString name;
        QStringList texts;
    };

    void useEnglish();
    bool launch();
    QStringList textsOnScreen() const;
    /// The texts of the main screen, then of each menu section.
    QList<Screen> walkScreens();

    std::unique_ptr<UiTranslation> m_translation;
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<ZarvekAirRideApp> m_app;
};

// English stays in force for as long as m_translation lives; resetting it brings the source
// language back. Loading alone changes no text of the app, only install() does.
void tst_UiTranslation::useEnglish()
{
    m_translation = std::make_unique<UiTranslation>();
    QVERIFY(m_translation->load({u"en-US"_s}));
    m_translation->install();
}

// The first language in the list that the app speaks wins, whatever its region. German is passed
// over for a later English, and a list with neither language falls back to Hungarian.
void tst_UiTranslation::languageIsTheFirstTheAppSpeaks_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("Hungarian") << QStringList{u"hu-HU"_s, u"hu-Latn-HU"_s, u"hu"_s} << u"hu"_s;
    QTest::newRow("English") << QStringList{u"en-US"_s, u"en-Latn-US"_s, u"en"_s} << u"en"_s;
    QTest::newRow("British English") << QStringList{u"en-GB"_s} << u"en"_s;
    QTest::newRow("LANGUAGE=en") << QStringList{u"en"_s} << u"en"_s;
    QTest::newRow("Hungarian before English") << QStringList{u"hu"_s, u"en"_s} << u"hu"_s;
    QTest::newRow("German, then English") << QStringList{u"de-DE"_s, u"de"_s, u"en"_s} << u"en"_s;
    QTest::newRow("only German") << QStringList{u"de-DE"_s, u"de"_s} << u"hu"_s;
    QTest::newRow("C locale") << QStringList{u"C"_s} << u"hu"_s;
    QTest::newRow("none") << QStringList{} << u"hu"_s;
}

void tst_UiTranslation::languageIsTheFirstTheAppSpeaks()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, chosen);
    UiTranslation translation;
    // True only when a translation is in use. Hungarian is the text in the source itself, so
    // load() returns false for it, and text() then gives back the text it was asked for.
    QCOMPARE(translation.load(languages), chosen != u"hu"_s);
    QCOMPARE(translation.language(), chosen);
    const QString help = translation.text("Shell", "Ez a súgó.");
    QCOMPARE(help, chosen == u"hu"_s ? u"Ez a súgó."_s : u"Shows this help."_s);
}

void tst_UiTranslation::englishReplacesTheHungarianTexts()
{
    // Checked before English is installed, so the change seen afterwards comes from the
    // translation.
    QCOMPARE(MenuSections::title(MenuSection::devices), u"MENTETT ESZKÖZÖK"_s);
    useEnglish();
    QCOMPARE(MenuSections::title(MenuSection::devices), u"SAVED DEVICES"_s);
    QCOMPARE(MenuSections::title(MenuSection::autoHold), u"AUTO HOLD"_s);
    QCOMPARE(StatusBadgeText::text(BleConnectionState::connecting, {}), u"CONN..."_s);
    QCOMPARE(StatusBadgeText::text(BleConnectionState::error, {}), u"ERROR"_s);
    QCOMPARE(PressureSensorText::statusText(false, true), u"Pressure sensor module: connect to the device"_s);
    QCOMPARE(PressurePreset::shown(PressurePreset::defaults()).at(0).name, u"PRESET 1"_s);

    // Taken away again, the Hungarian is back as it was.
    m_translation.reset();
    QCOMPARE(MenuSections::title(MenuSection::devices), u"MENTETT ESZKÖZÖK"_s);
    QCOMPARE(StatusBadgeText::text(BleConnectionState::error, {}), u"HIBA"_s);
}

// A preset never named shows in the language of the day, whatever language
// stored it; one the user named stays as named.
void tst_UiTranslation::defaultPresetNamesFollowTheLanguage()
{
    AppRig rig(false);
    {
        // A store of its own over the rig's storage, gone again before start(), so the app meets
        // the presets as data saved earlier.
        DeviceStore store(rig.keyValues(), rig.credentials(), rig.documents(), rig.images());
        SavedDevice device = SavedDevice::newlyPaired(rig.controllerId(0), rig.controllerName(0), std::nullopt);
        // As older versions stored them: in Hungarian, in English, and one named.
        device.presets = {{0, u"1. ÉRTÉK"_s, 65, 52},
                          {1, u"PRESET 2"_s, 80, 70},
                          {2, u"Hegyi út"_s, 45, 40},
                          {3, u"4. ÉRTÉK"_s, 30, 25}};
        store.upsert(device);
    }
    rig.start();
    rig.settle();
    MainViewModel &vm = rig.viewModel();
    // Asks the view model anew on each call, so the same lambda shows the names before and after a
    // change of language.
    const auto names = [&vm] {
        QStringList list;
        for (const PressurePreset &preset : vm.presets())
            list << preset.name;
        return list;
    };
    // The second preset was stored as "PRESET 2" and still shows in Hungarian: a default name is
    // recognised in either language. "Hegyi út" is no default and stays as it is.
    QCOMPARE(names(), (QStringList{u"1. ÉRTÉK"_s, u"2. ÉRTÉK"_s, u"Hegyi út"_s, u"4. ÉRTÉK"_s}));

    useEnglish();
    QCOMPARE(names(), (QStringList{u"PRESET 1"_s, u"PRESET 2"_s, u"Hegyi út"_s, u"PRESET 4"_s}));
    // Saved unchanged in English, a default keeps following the language.
    vm.savePreset(0, PressurePreset{0, u"PRESET 1"_s, 66, 52});
    rig.settle();
    // Saved under its English name but stored in the Hungarian form, so what is stored does not
    // depend on the language in use at the time.
    QCOMPARE(vm.deviceStore()->savedDevices().at(0).presets.at(0).name, u"1. ÉRTÉK"_s);
    m_translation.reset();
    QCOMPARE(names().at(0), u"1. ÉRTÉK"_s);
    // The edit itself, from 65 to 66, was kept while the name was turned back into the default.
    QCOMPARE(vm.presets().at(0).frontPsi, 66.0f);
}

void tst_UiTranslation::everyTextHasItsEnglishTranslation()
{
    const QList<TsMessage> messages = readTs(QStringLiteral(AIRRIDE_TS_FILE));
    // An empty list would let the loop below pass without checking a single text.
    QVERIFY2(!messages.isEmpty(), AIRRIDE_TS_FILE);
    UiTranslation translation;
    // Not installed: text() asks this object directly, so the rest of the app stays in Hungarian.
    QVERIFY(translation.load({u"en"_s}));
    for (const TsMessage &message : messages) {
        const QString where = message.context + u": "_s + message.source;
        // Finished messages carry no type, so a new text without a translation fails here, as does
        // one that is no longer in use.
        QVERIFY2(message.type.isEmpty(), qPrintable(message.type + u" "_s + where));
        QVERIFY2(!message.translation.trimmed().isEmpty(), qPrintable(where));
        // Compiled into the app as written in the file.
        QCOMPARE(translation.text(message.context.toUtf8().constData(), message.source.toUtf8().constData()),
                 message.translation);
        // The placeholder has to occur as often as in the source, or a value filled in at run time
        // would be lost or repeated.
        QCOMPARE(message.translation.count(u"%1"_s), message.source.count(u"%1"_s));
    }
}

// Brings the app to a logged-in state with a preset being held, so that the screens show their
// live texts too. The language must be chosen before this call.
bool tst_UiTranslation::launch()
{
    m_rig = std::make_unique<AppRig>(false);
    m_rig->seedSavedDevice(0, m_rig->controllerPin(0));
    m_app = std::make_unique<ZarvekAirRideApp>(AppParts{m_rig->clock(), m_rig->central(), m_rig->keyValues(),
                                                        m_rig->credentials(), m_rig->documents(), m_rig->images(),
                                                        m_rig->photoPicker()});
    if (!m_app->show() || !QTest::qWaitForWindowExposed(m_app->window()))
        return false;
    m_rig->advance(AppRig::kStartupTime + AppRig::kLoginTime);
    MainViewModel &viewModel = *m_app->viewModel();
    // Counted from 0, so this is the preset that the English screens call "PRESET 2".
    viewModel.holdPreset(1);
    m_rig->advance(kHoldTime);
    // Without the login and the active hold, the texts that the tests look for would not all be on
    // the screens.
    return viewModel.link().authenticated() && viewModel.link().holdState.active;
}

QStringList tst_UiTranslation::textsOnScreen() const
{
    QStringList texts;
    QQuickItem *root = m_app->window()->contentItem()->parentItem();
    collectTexts(root ? root : m_app->window()->contentItem(), texts);
    return texts;
}

// Reads the main screen first, then opens the menu with a click and steps through its sections.
// Any failure gives an empty list, which the callers notice by comparing the number of screens.
QList<tst_UiTranslation::Screen> tst_UiTranslation::walkScreens()
{
    QList<Screen> screens{{u"main"_s, textsOnScreen()}};
    QQuickItem *menuButton = findVisible(m_app->window()->contentItem(), u"menuButton"_s);
    if (!menuButton)
        return {};
    m_app->window()->contentItem()->ensurePolished();
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {},
                      menuButton->mapToScene(QPointF(menuButton->width() / 2, menuButton->height() / 2)).toPoint());
    m_rig->settle();
    // Looked up only after the click has settled, when the loader's item is the menu and no longer
    // the main screen.
    QObject *loader = m_app->window()->findChild<QObject *>(u"routeLoader"_s);
    QQuickItem *menu = loader ? qvariant_cast<QQuickItem *>(loader->property("item")) : nullptr;
    if (!menu)
        return {};
    for (int section = 0; section < int(MenuSections::kAll.size()); ++section) {
        if (!menu->setProperty("currentSection", section))
            return {};
        m_rig->settle();
        // Collected from the whole window, so the texts around a section, such as the menu's tabs,
        // are in each section's list as well.
        screens.append({u"section %1"_s.arg(section), textsOnScreen()});
    }
    return screens;
}

void tst_UiTranslation::hungarianScreensShowTodaysTexts()
{
    // Every text each screen showed before the translation, exactly; a screen
    // may show more (a new section's tab, a new line).
    QFile file(QStringLiteral(AIRRIDE_HUNGARIAN_TEXTS));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), AIRRIDE_HUNGARIAN_TEXTS);
    QHash<QString, QStringList> today;
    // Each line holds a screen's name, a tab and one text. A line break inside a text is written
    // as a backslash and an n, and turned back here.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        // A line without a tab, or with no screen name before it, fails the test instead of being
        // skipped.
        QVERIFY(tab > 0);
        today[line.left(tab)].append(line.mid(tab + 1).replace(u"\\n"_s, u"\n"_s));
    }
    QVERIFY(!today.isEmpty());
    QVERIFY(launch());
    const QList<Screen> screens = walkScreens();
    // A failed walk gives no screens, and the loop below would then pass without checking
    // anything.
    QCOMPARE(screens.size(), 1 + int(MenuSections::kAll.size()));
    for (const Screen &screen : screens) {
        // A screen that the file does not mention gives an empty list and is not checked.
        for (const QString &text : today.value(screen.name))
            QVERIFY2(screen.texts.contains(text), qPrintable(screen.name + u": no "_s + text));
    }
}

void tst_UiTranslation::everyScreenIsInEnglish()
{
    // Hungarian texts that have an English of their own must not show.
    QSet<QString> hungarian;
    for (const TsMessage &message : readTs(QStringLiteral(AIRRIDE_TS_FILE))) {
        // A text that reads the same in both languages is left out, since it would rightly show on
        // an English screen.
        if (message.translation != message.source)
            hungarian.insert(message.source);
    }
    QVERIFY(!hungarian.isEmpty());
    // Comes before launch(), so the window is created with English already in force.
    useEnglish();
    QVERIFY(launch());
    // Only a sample of each screen's texts. It shows that the English is really there, which the
    // absence of Hungarian alone would not: an empty screen would pass that check.
    const QHash<QString, QStringList> expected{
        {u"main"_s,
         {u"FRONT AXLE"_s, u"REAR\nAXLE"_s, u"▲  ALL UP  ▲"_s, u"R2\nFRONT DN"_s,
          u"AUTOMATIC HOLD ACTIVE  •  PRESET 2"_s, u"TARGETpsi: 80"_s}},
        {u"section 0"_s, {u"SAVED DEVICES"_s, u"DISCONNECT"_s, u"Car: AIR RIDE"_s}},
        {u"section 1"_s, {u"FIND A NEW DEVICE"_s}},
        {u"section 2"_s, {u"APPEARANCE"_s, u"MAIN SCREEN BACKGROUND"_s}},
        {u"section 3"_s, {u"SENSORS"_s, u"FRONT AXLE (A0)"_s, u"ZERO"_s, u"SPAN"_s, u"Reference pressure (psi)"_s}},
        {u"section 4"_s, {u"AUTO HOLD"_s, u"Pressure hold ACTIVE: PRESET 2"_s, u"ON – tap to turn it off"_s}},
        {u"section 5"_s, {u"LOG"_s, u"PRESSURE LOG"_s, u"LEAK-DOWN TEST"_s, u"Choose the length of the test."_s}},
        {u"section 6"_s, {u"INFO"_s, u"TERMS AND NOTES ON USE"_s}},
    };
    const QList<Screen> screens = walkScreens();
    QCOMPARE(screens.size(), 1 + int(MenuSections::kAll.size()));
    for (const Screen &screen : screens) {
        // Compares whole texts, so a source with %1 in it does not match once the value is filled
        // in. The sample above covers some of the texts that carry a name or a value.
        for (const QString &text : screen.texts)
            QVERIFY2(!hungarian.contains(text), qPrintable(screen.name + u": "_s + text));
        for (const QString &text : expected.value(screen.name)) {
            // Lists everything the screen did show, so a changed wording can be told from a
            // missing item.
            QVERIFY2(screen.texts.contains(text),
                     qPrintable(screen.name + u": no "_s + text + u" in "_s + screen.texts.join(u" | "_s)));
        }
    }
}

QTEST_MAIN(tst_UiTranslation)
#include "tst_UiTranslation.moc"
