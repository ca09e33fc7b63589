/*
 * Chooses one language from a preference list, loads the catalogues for it and serves texts
 * directly or through the application's translators. load() settles the language and both loaded
 * flags; text() and install() then go by them.
 */
#include "UiTranslation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

bool UiTranslation::load(const QStringList &languages)
{
    // Goes first: loadQtTexts() reads the language chosen here.
    const bool loaded = loadOwn(languages);
    loadQtTexts();
    return loaded;
}

bool UiTranslation::loadOwn(const QStringList &languages)
{
    for (const QString &tag : languages) {
        // Only the language part counts: "de_AT" gives "de", hence airride_de.qm.
        const QLocale::Language language = QLocale(tag).language();
        // "C" and unknown tags say nothing of a language; the next one may.
        if (language == QLocale::AnyLanguage || language == QLocale::C)
            continue;
        const QString code = QLocale::languageToCode(language);
        // The source language ends the search: "hu" before "de" stays Hungarian.
        if (code == kSourceLanguage)
            return false;
        const QString file = kFolder + QStringLiteral("/airride_") + code + QStringLiteral(".qm");
        if (QFileInfo::exists(file) && m_translator.load(file)) {
            m_language = code;
            m_loaded = true;
            return true;
        }
    }
    return false;
}

void UiTranslation::loadQtTexts()
{
    // Qt's own catalogue ("qt_hu.qm" brings qtbase's and the others'), as
    // Debian installs it; English is Qt's source and needs none.
    m_qtLoaded = m_language != QLatin1String("en")
                 && m_qtTranslator.load(QLocale(m_language), QStringLiteral("qt"), QStringLiteral("_"),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString UiTranslation::text(const char *context, const char *source) const
{
    // A text missing from the catalogue comes back empty and falls back to the source.
    const QString translated = m_loaded ? m_translator.translate(context, source) : QString();
    return translated.isEmpty() ? QString::fromUtf8(source) : translated;
}

void UiTranslation::install()
{
    // Qt asks the translator installed last first, so the app's own texts win over Qt's.
    if (m_qtLoaded)
        QCoreApplication::installTranslator(&m_qtTranslator);
    if (m_loaded)
        QCoreApplication::installTranslator(&m_translator);
}
