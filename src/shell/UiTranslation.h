#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

/// The app's texts in the user's language, and Qt's own (the help's headings,
/// the standard buttons) in the same. Hungarian is the app's source language:
/// it, and any language the app has no translation for, load nothing of the
/// app's, and Qt's Hungarian.
class UiTranslation
{
public:
    /// Where the compiled translations are: "airride_<language>.qm".
    static inline const QString kFolder = QStringLiteral(":/i18n");
    static inline const QString kSourceLanguage = QStringLiteral("hu");

    /// Picks the first of \a languages (most wanted first, as
    /// QLocale::uiLanguages() lists them) the app speaks and loads its
    /// translation; true when one was loaded. Works before the application
    /// object exists. Qt's translation of the chosen language is loaded too,
    /// from Qt's translations folder, where there is one.
    bool load(const QStringList &languages);
    /// Qt's own texts of the chosen language were found and loaded.
    bool qtTextsLoaded() const { return m_qtLoaded; }
    /// The chosen language's code: "hu" until another one is loaded.
    QString language() const { return m_language; }
    /// \a source of \a context in the chosen language, also before the
    /// application object exists.
    QString text(const char *context, const char *source) const;
    /// Hands the loaded translations to the application for tr() and qsTr(). The object must outlive the application's use of it.
    void install();

private:
    bool loadOwn(const QStringList &languages);
    void loadQtTexts();

    QTranslator m_translator;
    QTranslator m_qtTranslator;
    QString m_language = kSourceLanguage;
    bool m_loaded = false;
    bool m_qtLoaded = false;
};
