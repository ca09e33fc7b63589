#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

/// The app's texts in the user's language. Hungarian is the source language:
/// it, and any language the app has no translation for, load nothing.
class UiTranslation
{
public:
    /// Where the compiled translations are: "airride_<language>.qm".
    static inline const QString kFolder = QStringLiteral(":/i18n");
    static inline const QString kSourceLanguage = QStringLiteral("hu");

    /// Picks the first of \a languages (most wanted first, as
    /// QLocale::uiLanguages() lists them) the app speaks and loads its
    /// translation; true when one was loaded. Works before the application
    /// object exists, so the command-line help is translated too.
    bool load(const QStringList &languages);
    /// The chosen language's code: "hu" until another one is loaded.
    QString language() const { return m_language; }
    /// \a source of \a context in the chosen language, also before the
    /// application object exists.
    QString text(const char *context, const char *source) const;
    /// Hands the loaded translation to the application for tr() and qsTr();
    /// does nothing for Hungarian. The object must outlive the application's use of it.
    void install();

private:
    QTranslator m_translator;
    QString m_language = kSourceLanguage;
    bool m_loaded = false;
};
