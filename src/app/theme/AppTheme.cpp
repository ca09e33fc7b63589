/*
 * Loads the embedded fonts once per process and answers lookups of font families, symbol glyphs
 * and artwork. The first AppTheme constructed does the loading; the family names are kept in
 * file-level variables that later instances share.
 */
#include "AppTheme.h"

#include "ArtworkLookup.h"
#include "SymbolIcons.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QString s_textFamily;
QString s_iconFamily;
bool s_registered = false;

QString addFont(const QString &resource)
{
    // A failed load gives id -1 and so an empty family name, which registerFonts() tests for.
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

AppTheme::AppTheme(QObject *parent) : QObject(parent)
{
    registerFonts();
}

void AppTheme::registerFonts()
{
    if (s_registered)
        return;
    // Set before loading, so a font that fails is not tried again.
    s_registered = true;
    s_textFamily = addFont(QStringLiteral(":/AirRide/Theme/fonts/DejaVuSans.ttf"));
    // Registering the bold face is enough; its family name is not needed.
    addFont(QStringLiteral(":/AirRide/Theme/fonts/DejaVuSans-Bold.ttf"));
    s_iconFamily = addFont(QStringLiteral(":/AirRide/Theme/fonts/materialdesignicons-webfont.ttf"));
    // Without the embedded copy, the installed DejaVu is still the first choice.
    if (s_textFamily.isEmpty())
        s_textFamily = QStringLiteral("DejaVu Sans");
}

QString AppTheme::fontFamily() const
{
    return s_textFamily;
}

QString AppTheme::iconFontFamily() const
{
    return s_iconFamily;
}

QString AppTheme::icon(const QString &symbolName) const
{
    const auto entry = SymbolIcons::lookup(symbolName);
    return entry ? entry->glyph : QString();
}

int AppTheme::iconFrame(const QString &symbolName) const
{
    const auto entry = SymbolIcons::lookup(symbolName);
    return entry ? int(entry->frame) : int(SymbolIcons::Frame::none);
}

QUrl AppTheme::artwork(const QString &name) const
{
    return ArtworkLookup::find(name);
}

QColor AppTheme::withOpacity(const QColor &color, qreal opacity)
{
    QColor shown = color;
    // The factor scales the alpha already there: a colour at 0.5 with opacity 0.5 ends at 0.25.
    shown.setAlphaF(float(color.alphaF() * opacity));
    return shown;
}
