/*
 * Supplies the colours, fonts, icons and text-fitting sums that the screens draw with. A tone
 * first becomes a palette colour in toneColor, and toneSurface then adjusts it for the part being
 * drawn, using the table in lookOf. The fonts are registered once per process and their family
 * names kept in file-level strings that all instances share. Icons and artwork are passed on to
 * their own lookups.
 */
#include "AppTheme.h"

#include "ArtworkLookup.h"
#include "SymbolIcons.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace {

QString s_textFamily;
QString s_iconFamily;
bool s_registered = false;

struct PartLook
{
    qreal opacity;
    QRgb quiet; // 0: the quiet tones keep their own colour
};

PartLook lookOf(AppTheme::Part part)
{
    switch (part) {
    case AppTheme::Part::Content:
        return {1.0, 0};
    case AppTheme::Part::Border:
        return {0.6, AppTheme::kCardBorder};
    case AppTheme::Part::Fill:
        return {0.2, AppTheme::kDarkSurface};
    case AppTheme::Part::SwitchFill:
        return {0.18, AppTheme::kDarkSurface};
    case AppTheme::Part::Frame:
        return {0.05, AppTheme::kCardBackground};
    case AppTheme::Part::FrameBorder:
        return {0.7, AppTheme::kCardBorder};
    case AppTheme::Part::StatusBorder:
        return {0.5, 0};
    }
    return {1.0, 0};
}

bool isQuiet(AppTheme::Tone tone)
{
    return tone == AppTheme::Tone::Idle || tone == AppTheme::Tone::Plain || tone == AppTheme::Tone::Disabled;
}

QString addFont(const QString &resource)
{
    // A negative id means the font could not be loaded; the empty name returned lets the caller
    // choose a fallback.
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
    // Set before loading, so a font that fails is not tried again by later calls.
    s_registered = true;
    s_textFamily = addFont(QStringLiteral(":/AirRide/Theme/fonts/DejaVuSans.ttf"));
    // The returned name is not needed: registering the file is what makes the bold face available,
    // and text is set by the family of the regular one.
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

AppTheme::IconFrame AppTheme::iconFrame(const QString &symbolName) const
{
    const auto entry = SymbolIcons::lookup(symbolName);
    return entry ? entry->frame : IconFrame::Unframed;
}

QUrl AppTheme::artwork(const QString &name) const
{
    return ArtworkLookup::find(name);
}

QColor AppTheme::withOpacity(const QColor &color, qreal opacity)
{
    QColor shown = color;
    shown.setAlphaF(float(color.alphaF() * opacity));
    return shown;
}

qreal AppTheme::fitScale(qreal naturalWidth, qreal availableWidth, qreal pixelSize)
{
    // Beyond text that already fits, this also keeps a zero width out of the division below and
    // leaves text at or under the smallest size unscaled.
    if (naturalWidth <= availableWidth || naturalWidth <= 0 || pixelSize <= kSmallestPixelSize)
        return 1;
    const qreal smallest = kSmallestPixelSize / pixelSize;
    // Text 200 wide at 16 pixels may shrink to 8 / 16 = 0.5. With 150 available the scale is 0.75;
    // with 60 it would be 0.3 and is held at 0.5.
    return std::max(smallest, std::max<qreal>(availableWidth, 0) / naturalWidth);
}

qreal AppTheme::fitLetterSpacing(qreal plainWidth, int letters, qreal letterSpacing, qreal availableWidth,
                                 qreal pixelSize)
{
    if (letters <= 0 || letterSpacing <= 0)
        return letterSpacing;
    // This must be the same lower limit that fitScale uses, since the spacing is chosen for text
    // that fitScale shrinks afterwards.
    const qreal smallest = pixelSize > kSmallestPixelSize ? kSmallestPixelSize / pixelSize : 1;
    // The widest the text may be at its designed size and still fit once shrunk.
    const qreal widest = std::max<qreal>(availableWidth, 0) / smallest;
    if (plainWidth + letters * letterSpacing <= widest)
        return letterSpacing;
    // Ten letters 100 wide with spacing 2, at 16 pixels in 55 available, may be 110 wide, so the
    // spacing becomes (110 - 100) / 10 = 1. Letters too wide by themselves give a negative result,
    // which is raised to 0. The early return above keeps the upper bound positive, as std::clamp
    // needs.
    return std::clamp((widest - plainWidth) / letters, qreal(0), letterSpacing);
}

QColor AppTheme::usableColor(const QColor &color, bool enabled)
{
    return enabled ? color : QColor(kTextDisabled);
}

QColor AppTheme::toneColor(Tone tone, bool enabled)
{
    if (!enabled)
        tone = Tone::Disabled;
    switch (tone) {
    case Tone::Idle:
        return QColor(kTextSecondary);
    case Tone::Plain:
        return QColor(kTextPrimary);
    case Tone::Disabled:
        return QColor(kTextDisabled);
    case Tone::Info:
        return QColor(kNeonBlue);
    case Tone::Searching:
        return QColor(kNeonCyan);
    case Tone::Pending:
        return QColor(kAuthOrange);
    case Tone::Good:
        return QColor(kNeonGreen);
    case Tone::Error:
        return QColor(kNeonRed);
    }
    return QColor(kTextSecondary);
}

QColor AppTheme::accentColor(Tone tone, const QColor &accent)
{
    // Only the plain tone gives way to the accent, so an error or a disabled state still shows on
    // a thing with its own colour.
    return tone == Tone::Plain ? accent : toneColor(tone);
}

QColor AppTheme::toneSurface(Tone tone, Part part, bool enabled)
{
    if (!enabled)
        tone = Tone::Disabled;
    const PartLook look = lookOf(part);
    // The quiet colour is returned opaque, without the part's opacity: an idle Fill is solid
    // kDarkSurface, while a good one is green at 0.2. Content and StatusBorder have no quiet
    // colour, so their quiet tones go on to the line below.
    if (look.quiet != 0 && isQuiet(tone))
        return QColor(look.quiet);
    return withOpacity(toneColor(tone), look.opacity);
}

qreal AppTheme::panelOpacity(bool usable)
{
    return usable ? 1.0 : kDimmedPanelOpacity;
}

QVariantList AppTheme::darkening(bool photoShown)
{
    const QList<qreal> stops = photoShown ? QList<qreal>{0.55, 0.3, 0.65} : QList<qreal>{0.9, 0.7, 0.95};
    QVariantList colours;
    // The order of the stops is the order of the gradient, top to bottom, and must be kept.
    for (const qreal opacity : stops)
        colours.append(withOpacity(QColor(kDeepBlack), opacity));
    return colours;
}
