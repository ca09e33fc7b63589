/*
 * Pins the theme's colours, tones, icons, text fitting, fonts and artwork lookup to literal
 * values, so that a changed value fails a named row. Most tests come in pairs: the _data function
 * fills a table, and Qt Test then runs its partner once for each row, which fetches the columns by
 * name. Plain colours and font sizes are read by property name through the meta-object, while
 * tones, opacities and fitting go through static functions. The contrast helper has a test of its
 * own, because the readability check rests on it. No test leaves state behind for another.
 */
#include "StrictWarnings.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ArtworkLookup.h"
#include "ui/theme/SymbolIcons.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The WCAG contrast ratio of two opaque colours.
static qreal contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel is made linear first and then weighted. The weights add up
    // to 1, so white gives 1 and black gives 0.
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB curve, which is a straight line near black and a power above it. For
        // example 0x76 is 0.463 and becomes about 0.181.
        const auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    // Taking the larger luminance as the numerator makes the order of the arguments irrelevant.
    // The 0.05 keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class tst_AppTheme : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name before every data row, not just once for each test
    // function.
    void init() { failOnAnyWarning(); }

    void contrastFormula_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same colour") << QColor("#777777") << QColor("#777777") << 1.0;
        // The WCAG's own example of a grey that just passes on white.
        QTest::newRow("#767676 on white") << QColor("#767676") << QColor(Qt::white) << 4.54;
    }
    void contrastFormula()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(qreal, ratio);
        // The tolerance is needed because the expected values are rounded: #767676 on white comes
        // to about 4.542. The second check swaps the colours and must give the same ratio.
        QVERIFY(qAbs(contrast(a, b) - ratio) < 0.01);
        QVERIFY(qAbs(contrast(b, a) - ratio) < 0.01);
    }

    void colours_data()
    {
        // The hex column must be in lower case with six digits, since it is compared as text with
        // what QColor::name() returns.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hex");
        QTest::newRow("deepBlack") << "deepBlack"
                                   << "#090b10";
        QTest::newRow("darkSurface") << "darkSurface"
                                     << "#0f1218";
        QTest::newRow("cardBackground") << "cardBackground"
                                        << "#151a23";
        QTest::newRow("cardBorder") << "cardBorder"
                                    << "#1e2635";
        QTest::newRow("neonBlue") << "neonBlue"
                                  << "#00bfff";
        QTest::newRow("neonCyan") << "neonCyan"
                                  << "#00ffea";
        QTest::newRow("neonGreen") << "neonGreen"
                                   << "#39ff14";
        QTest::newRow("authOrange") << "authOrange"
                                    << "#ffab00";
        QTest::newRow("neonRed") << "neonRed"
                                 << "#ff1744";
        QTest::newRow("textPrimary") << "textPrimary"
                                     << "#eceff1";
        QTest::newRow("textSecondary") << "textSecondary"
                                       << "#78909c";
        QTest::newRow("textDisabled") << "textDisabled"
                                      << "#6f8793";
    }
    void colours()
    {
        QFETCH(QString, name);
        QFETCH(QString, hex);
        AppTheme theme;
        // The lookup is by name at run time, so a renamed property still compiles here. It then
        // yields an invalid colour, whose name is #000000, and the row fails.
        const QColor colour = theme.property(name.toLatin1()).value<QColor>();
        QCOMPARE(colour.name(), hex);
        // name() leaves the opacity out, so it has to be checked separately.
        QCOMPARE(colour.alpha(), 255);
    }

    // Every colour text is drawn in stays readable on every background the
    // screens draw text on: at least 4.5 : 1 (WCAG AA).
    void textContrast_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        const QStringList texts{"textPrimary", "textSecondary", "textDisabled", "neonBlue",
                                "neonCyan",    "neonGreen",     "authOrange",   "neonRed"};
        const QStringList backgrounds{"deepBlack", "darkSurface", "cardBackground"};
        // Crosses 8 text colours with 3 backgrounds into 24 rows. A colour added to either list is
        // checked against the whole of the other.
        for (const QString &text : texts) {
            for (const QString &background : backgrounds)
                QTest::addRow("%s on %s", qPrintable(text), qPrintable(background)) << text << background;
        }
    }
    void textContrast()
    {
        QFETCH(QString, text);
        QFETCH(QString, background);
        AppTheme theme;
        // The helper ignores opacity, so the ratio only holds for opaque colours; colours() checks
        // that these are.
        const qreal ratio = contrast(theme.property(text.toLatin1()).value<QColor>(),
                                     theme.property(background.toLatin1()).value<QColor>());
        // The limit applies to the unrounded ratio: 4.496 would be printed as 4.50 and still fail.
        // The closest pair is neonRed on cardBackground, at about 4.53, so darkening that red
        // slightly or lightening the card can break it.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 : 1").arg(ratio, 0, 'f', 2)));
    }

    // Colours with an opacity of their own, drawn over the screen.
    void translucentColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hex");
        // Alpha runs from 0 to 255: 153 / 255 is 0.6 of the scrim, which leaves 0.4 of what lies
        // behind.
        QTest::addColumn<int>("alpha");
        // Dims the screen behind a sheet or an alert to 40 %.
        QTest::newRow("scrim") << "scrim"
                               << "#090b10" << 153;
    }
    void translucentColours()
    {
        QFETCH(QString, name);
        QFETCH(QString, hex);
        QFETCH(int, alpha);
        AppTheme theme;
        const QColor colour = theme.property(name.toLatin1()).value<QColor>();
        // Checked first so that a missing property is reported by its name instead of as a wrong
        // colour.
        QVERIFY2(colour.isValid(), qPrintable(name));
        QCOMPARE(colour.name(), hex);
        QCOMPARE(colour.alpha(), alpha);
    }

    // The one mapping from what a presenter says to what is drawn.
    void tones_data()
    {
        using Tone = AppTheme::Tone;
        // The hex values repeat those in colours_data(): idle is textSecondary, plain is
        // textPrimary and disabled is textDisabled. Changing a theme colour means changing both
        // tables.
        QTest::addColumn<Tone>("tone");
        QTest::addColumn<QString>("hex");
        QTest::newRow("idle") << Tone::Idle << "#78909c";
        QTest::newRow("plain") << Tone::Plain << "#eceff1";
        QTest::newRow("disabled") << Tone::Disabled << "#6f8793";
        QTest::newRow("info") << Tone::Info << "#00bfff";
        QTest::newRow("searching") << Tone::Searching << "#00ffea";
        QTest::newRow("pending") << Tone::Pending << "#ffab00";
        QTest::newRow("good") << Tone::Good << "#39ff14";
        QTest::newRow("error") << Tone::Error << "#ff1744";
    }
    void tones()
    {
        QFETCH(AppTheme::Tone, tone);
        QFETCH(QString, hex);
        const QColor colour = AppTheme::toneColor(tone);
        QCOMPARE(colour.name(), hex);
        QCOMPARE(colour.alpha(), 255);
        // With the last argument left out the control counts as usable, and content is drawn in
        // the tone's own colour at full opacity.
        QCOMPARE(AppTheme::toneSurface(tone, AppTheme::Part::Content), colour);
        // A control that cannot be used now is disabled whatever its tone.
        QCOMPARE(AppTheme::toneColor(tone, false).name(), "#6f8793");
        // An unusable control's border and fill drop to the cardBorder and darkSurface colours,
        // even for a loud tone such as Error.
        QCOMPARE(AppTheme::toneSurface(tone, AppTheme::Part::Border, false).name(), "#1e2635");
        QCOMPARE(AppTheme::toneSurface(tone, AppTheme::Part::Fill, false).name(), "#0f1218");
        QCOMPARE(AppTheme::usableColor(colour, true), colour);
        QCOMPARE(AppTheme::usableColor(colour, false).name(), "#6f8793");
        // Only a plain tone leaves a thing its own colour.
        const QColor accent(Qt::magenta);
        // With a magenta accent, Plain gives magenta back, while Good gives its green.
        QCOMPARE(AppTheme::accentColor(tone, accent), tone == AppTheme::Tone::Plain ? accent : colour);
    }

    // A loud tone is its colour at the part's opacity; a quiet one takes the
    // part's quiet colour, except on a status outline, which stays tinted.
    void toneSurfaces_data()
    {
        using Tone = AppTheme::Tone;
        using Part = AppTheme::Part;
        QTest::addColumn<Tone>("tone");
        QTest::addColumn<Part>("part");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<int>("alpha");
        // 153 of 255 is 60 %. The quiet tones in this table are Idle, Plain and Disabled; their
        // alpha is 255 except on the status outline.
        QTest::newRow("border, good") << Tone::Good << Part::Border << "#39ff14" << 153;
        QTest::newRow("border, pending") << Tone::Pending << Part::Border << "#ffab00" << 153;
        QTest::newRow("border, idle") << Tone::Idle << Part::Border << "#1e2635" << 255;
        QTest::newRow("border, disabled") << Tone::Disabled << Part::Border << "#1e2635" << 255;
        // 51 of 255 is 20 %, a good deal fainter than the border, so that content on the fill
        // stands out.
        QTest::newRow("fill, info") << Tone::Info << Part::Fill << "#00bfff" << 51;
        QTest::newRow("fill, disabled") << Tone::Disabled << Part::Fill << "#0f1218" << 255;
        // The switch has a weaker fill than Part::Fill: 0.18 * 255 = 45.9, rounded to 46.
        QTest::newRow("switch, good") << Tone::Good << Part::SwitchFill << "#39ff14" << 46;
        QTest::newRow("switch, plain") << Tone::Plain << Part::SwitchFill << "#0f1218" << 255;
        // A frame gets a bare hint of the tone, 0.05 * 255 = 12.75 or 13, while its border below
        // is strong at 179, about 70 %.
        QTest::newRow("frame, good") << Tone::Good << Part::Frame << "#39ff14" << 13;
        QTest::newRow("frame, plain") << Tone::Plain << Part::Frame << "#151a23" << 255;
        QTest::newRow("frame border, good") << Tone::Good << Part::FrameBorder << "#39ff14" << 179;
        QTest::newRow("frame border, plain") << Tone::Plain << Part::FrameBorder << "#1e2635" << 255;
        QTest::newRow("status, error") << Tone::Error << Part::StatusBorder << "#ff1744" << 128;
        // The exception: an idle status outline keeps #78909c at half opacity, where an idle
        // border above turns into the opaque #1e2635.
        QTest::newRow("status, idle") << Tone::Idle << Part::StatusBorder << "#78909c" << 128;
    }
    void toneSurfaces()
    {
        QFETCH(AppTheme::Tone, tone);
        QFETCH(AppTheme::Part, part);
        QFETCH(QString, hex);
        QFETCH(int, alpha);
        const QColor colour = AppTheme::toneSurface(tone, part);
        QCOMPARE(colour.name(), hex);
        QCOMPARE(colour.alpha(), alpha);
    }

    void panelOpacity()
    {
        // QCOMPARE allows doubles a tiny relative difference, so 0.42 need not match to the last
        // bit.
        QCOMPARE(AppTheme::panelOpacity(true), 1.0);
        QCOMPARE(AppTheme::panelOpacity(false), 0.42);
    }

    // Black at each stop's opacity; over a photo lighter, so the photo shows.
    void darkening_data()
    {
        QTest::addColumn<bool>("photoShown");
        // One alpha for each gradient stop, in order. In both rows the middle stop is the
        // lightest: 77 is about 30 % with a photo, 179 about 70 % without.
        QTest::addColumn<QList<int>>("alphas");
        QTest::newRow("photo") << true << QList<int>{140, 77, 166};
        QTest::newRow("no photo") << false << QList<int>{230, 179, 242};
    }
    void darkening()
    {
        QFETCH(bool, photoShown);
        QFETCH(QList<int>, alphas);
        const QVariantList colours = AppTheme::darkening(photoShown);
        // Must come before the loop, which runs over colours but also indexes alphas; a failed
        // comparison returns here.
        QCOMPARE(colours.size(), alphas.size());
        for (qsizetype i = 0; i < colours.size(); ++i) {
            const QColor colour = colours.at(i).value<QColor>();
            QCOMPARE(colour.name(), "#090b10");
            QCOMPARE(colour.alpha(), alphas.at(i));
        }
    }

    void symbols_data()
    {
        using Frame = AppTheme::IconFrame;
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("codepoint");
        QTest::addColumn<AppTheme::IconFrame>("frame");
        // The codepoints lie in Unicode's private use area, so they mean something only in the
        // icon font. Another font would need this whole column changed.
        QTest::newRow("menu") << "line.3.horizontal" << 0xF35C << Frame::Unframed;
        QTest::newRow("pencil") << "pencil" << 0xF3EB << Frame::Unframed;
        QTest::newRow("check") << "checkmark.circle.fill" << 0xF5E0 << Frame::Unframed;
        QTest::newRow("back") << "arrow.left" << 0xF04D << Frame::Unframed;
        QTest::newRow("search") << "magnifyingglass" << 0xF349 << Frame::Unframed;
        QTest::newRow("no radio") << "antenna.radiowaves.left.and.right.slash" << 0xF0B2 << Frame::Unframed;
        QTest::newRow("radio") << "dot.radiowaves.left.and.right" << 0xF002 << Frame::Unframed;
        QTest::newRow("key") << "key.fill" << 0xF306 << Frame::Unframed;
        // The filled and the plain trash share one glyph, whereas the two save symbols further
        // down have one each.
        QTest::newRow("trash.fill") << "trash.fill" << 0xF1C0 << Frame::Unframed;
        QTest::newRow("trash") << "trash" << 0xF1C0 << Frame::Unframed;
        QTest::newRow("photo") << "photo.on.rectangle.angled" << 0xF2F9 << Frame::Unframed;
        QTest::newRow("warning") << "exclamationmark.triangle.fill" << 0xF026 << Frame::Unframed;
        QTest::newRow("save.fill") << "square.and.arrow.down.fill" << 0xF193 << Frame::Unframed;
        QTest::newRow("save") << "square.and.arrow.down" << 0xF1DA << Frame::Unframed;
        // On and off share the glyph 0xF425, so the frame alone tells them apart: a disc for on, a
        // ring for off.
        QTest::newRow("power on") << "power.circle.fill" << 0xF425 << Frame::Disc;
        QTest::newRow("power off") << "power.circle" << 0xF425 << Frame::Ring;
    }
    void symbols()
    {
        QFETCH(QString, symbol);
        QFETCH(int, codepoint);
        QFETCH(AppTheme::IconFrame, frame);
        AppTheme theme;
        const QString glyph = theme.icon(symbol);
        // Guards the at(0) below, and shows that the codepoint fits in one UTF-16 unit.
        QCOMPARE(glyph.size(), 1);
        QCOMPARE(int(glyph.at(0).unicode()), codepoint);
        QCOMPARE(theme.iconFrame(symbol), frame);
        // The embedded font really has the glyph.
        QFont font(theme.iconFontFamily());
        QVERIFY(QFontMetrics(font).inFontUcs4(uint(codepoint)));
    }

    void unknownSymbolHasNoGlyph()
    {
        AppTheme theme;
        QVERIFY(!SymbolIcons::lookup(QStringLiteral("car.side")));
        QVERIFY(theme.icon(QStringLiteral("car.side")).isEmpty());
        QCOMPARE(theme.iconFrame(QString()), AppTheme::IconFrame::Unframed);
    }

    // The sizes as QML reads them, in the order the theme declares them: a
    // step added out of order, or one equal to its neighbour, fails here.
    void typeScaleIsOrdered()
    {
        AppTheme theme;
        const QMetaObject *meta = theme.metaObject();
        QList<int> sizes;
        QStringList names;
        // Starting at the offset skips the properties inherited from QObject. The index follows
        // the order of declaration, which is what makes the comparison of neighbours meaningful.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QString name = QString::fromLatin1(property.name());
            // The type check drops properties that begin with "font" but hold no pixel size, such
            // as a family name.
            if (!name.startsWith(u"font") || property.metaType().id() != QMetaType::Int)
                continue;
            names << name;
            sizes << property.read(&theme).toInt();
        }
        // Pinning both ends means that a new smallest or largest step has to be entered here as
        // well.
        QCOMPARE(names.first(), u"fontMini"_s);
        QCOMPARE(names.last(), u"fontDisplay"_s);
        for (qsizetype i = 1; i < sizes.size(); ++i)
            QVERIFY2(sizes[i - 1] < sizes[i], qPrintable(names[i - 1] + u" is not below "_s + names[i]));
        // A fitted text shrinks to the smallest step and no further.
        QCOMPARE(qreal(sizes.first()), AppTheme::kSmallestPixelSize);
        // Fitting 1000 into 10 would need a scale of 0.01, so the result is the lower limit:
        // smallest step divided by largest.
        QCOMPARE(AppTheme::fitScale(1000, 10, sizes.last()), qreal(sizes.first()) / sizes.last());
    }

    void fitScale_data()
    {
        QTest::addColumn<qreal>("natural");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("pixelSize");
        QTest::addColumn<qreal>("scale");
        // The scale is available / natural, held between 8 / pixelSize and 1; spare room never
        // enlarges the text.
        QTest::newRow("fits") << 200.0 << 300.0 << 20.0 << 1.0;
        QTest::newRow("exactly") << 300.0 << 300.0 << 20.0 << 1.0;
        QTest::newRow("shrinks to fit") << 600.0 << 300.0 << 20.0 << 0.5;
        // 300 / 1000 = 0.3 would draw 20 px text at 6 px, so the limit of 8 / 20 = 0.4 applies and
        // the text stays too wide.
        QTest::newRow("not below 8 px") << 1000.0 << 300.0 << 20.0 << 0.4;
        // At 8 px the lower limit is itself 1, so the text keeps its size although it needs twice
        // the room.
        QTest::newRow("small text stays") << 600.0 << 300.0 << 8.0 << 1.0;
        // A negative width, as a layout may give for a moment, must not turn into a negative
        // scale.
        QTest::newRow("no room") << 600.0 << -10.0 << 20.0 << 0.4;
        // Zero width in zero room must not become 0 / 0.
        QTest::newRow("empty text") << 0.0 << 0.0 << 20.0 << 1.0;
    }
    void fitScale()
    {
        QFETCH(qreal, natural);
        QFETCH(qreal, available);
        QFETCH(qreal, pixelSize);
        QFETCH(qreal, scale);
        QCOMPARE(AppTheme::fitScale(natural, available, pixelSize), scale);
    }

    void fitLetterSpacing_data()
    {
        // The plain width is measured without letter spacing; each letter then adds its own share.
        QTest::addColumn<qreal>("plain");
        QTest::addColumn<int>("letters");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("spacing");
        // 20 px text shrinks to 8 px at most: 300 px hold 750 px of it.
        QTest::newRow("fits whole") << 100.0 << 10 << 300.0 << 5.0;
        // 500 + 40 * 5 = 700 stays under the 750, so the full spacing is kept and the text is left
        // to shrink.
        QTest::newRow("fits shrunk") << 500.0 << 40 << 300.0 << 5.0;
        QTest::newRow("exactly shrunk") << 550.0 << 40 << 300.0 << 5.0;
        // 750 - 650 leaves 100 for 40 letters, which is 2.5 each.
        QTest::newRow("narrower") << 650.0 << 40 << 300.0 << 2.5;
        // The letters alone exceed 750. The spacing stops at 0 and does not go negative, which
        // would push letters into each other.
        QTest::newRow("none left") << 800.0 << 40 << 300.0 << 0.0;
        QTest::newRow("no room") << 100.0 << 10 << -10.0 << 0.0;
        // With no letters there is nothing to divide by, and the wanted spacing comes back
        // unchanged.
        QTest::newRow("empty text") << 0.0 << 0 << 0.0 << 5.0;
    }
    void fitLetterSpacing()
    {
        QFETCH(qreal, plain);
        QFETCH(int, letters);
        QFETCH(qreal, available);
        QFETCH(qreal, spacing);
        // The wanted spacing of 5 and the size of 20 px are the same for all rows; the expected
        // values depend on both.
        QCOMPARE(AppTheme::fitLetterSpacing(plain, letters, 5, available, 20), spacing);
    }

    void textFontHasTheLettersAndSymbols()
    {
        AppTheme theme;
        QCOMPARE(theme.fontFamily(), QStringLiteral("DejaVu Sans"));
        QVERIFY(QFontDatabase::families().contains(theme.iconFontFamily()));
        const QFontMetrics metrics{QFont(theme.fontFamily())};
        // Goes through UTF-16 units, so a character added here must fit in one unit; a surrogate
        // pair would be tested as two halves.
        for (const QChar c : QStringLiteral("ŐŰőűÁÉÍÓÖÚÜ▲▼•–✔⚠"))
            QVERIFY2(metrics.inFontUcs4(c.unicode()), qPrintable(QString(c)));
    }

    void artworkAbsentByDefault_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("logo") << "zarvek_logo";
        QTest::newRow("car") << "car_logo";
        QTest::newRow("wiring") << "conn_logo";
    }
    void artworkAbsentByDefault()
    {
        QFETCH(QString, name);
        // Absent artwork must be reported as an empty result, which a caller can test for.
        QVERIFY(AppTheme().artwork(name).isEmpty());
    }

    void artworkFoundByName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("png") << "car_logo.png"
                             << "car_logo" << true;
        QTest::newRow("jpg") << "car_logo.jpg"
                             << "car_logo" << true;
        // A picture in the folder is not enough: its base name has to be the one asked for.
        QTest::newRow("other name") << "car_logo.png"
                                    << "zarvek_logo" << false;
        QTest::newRow("other type") << "car_logo.gif"
                                    << "car_logo" << false;
        QTest::newRow("path in name") << "car_logo.png"
                                      << "../x/car_logo" << false;
        // An empty name must find nothing, even with a picture in the folder.
        QTest::newRow("empty name") << "car_logo.png"
                                    << "" << false;
    }
    void artworkFoundByName()
    {
        QFETCH(QString, file);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        // A new folder for each row keeps an earlier row's picture from being found. It is removed
        // on every way out, a failed check included.
        QTemporaryDir dir;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QFile out(dir.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The bytes are PNG whatever the suffix, so the rows differ in file name alone. The format
        // must be given, as a device has no suffix to take it from.
        QVERIFY(image.save(&out, "PNG"));
        // Closing writes out what is still buffered before the lookup runs.
        out.close();
        // The folders to search are passed in, which keeps the result independent of where the
        // theme itself looks.
        const QUrl url = ArtworkLookup::find(asked, {dir.path()});
        QCOMPARE(!url.isEmpty(), found);
        if (found)
            QCOMPARE(url, QUrl::fromLocalFile(dir.filePath(file)));
    }
};

// The font checks need a GUI application object, which this macro creates before running the
// tests.
QTEST_MAIN(tst_AppTheme)
#include "tst_AppTheme.moc"
