#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// The app's fixed palette and fonts, one QML singleton shared read-only by
/// every screen. Colours are opaque; views apply opacity where they use them.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor deepBlack MEMBER m_deepBlack CONSTANT)
    Q_PROPERTY(QColor darkSurface MEMBER m_darkSurface CONSTANT)
    Q_PROPERTY(QColor cardBackground MEMBER m_cardBackground CONSTANT)
    Q_PROPERTY(QColor cardBorder MEMBER m_cardBorder CONSTANT)
    Q_PROPERTY(QColor neonBlue MEMBER m_neonBlue CONSTANT)
    Q_PROPERTY(QColor neonCyan MEMBER m_neonCyan CONSTANT)
    Q_PROPERTY(QColor neonGreen MEMBER m_neonGreen CONSTANT)
    Q_PROPERTY(QColor authOrange MEMBER m_authOrange CONSTANT)
    Q_PROPERTY(QColor neonRed MEMBER m_neonRed CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER m_textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER m_textSecondary CONSTANT)
    Q_PROPERTY(QColor textDisabled MEMBER m_textDisabled CONSTANT)

    /// Plain white and black, used by the glows and shadows of the widgets.
    Q_PROPERTY(QColor white MEMBER m_white CONSTANT)
    Q_PROPERTY(QColor black MEMBER m_black CONSTANT)
    Q_PROPERTY(QColor transparent MEMBER m_transparent CONSTANT)
    /// Laid over the screen behind a sheet or an alert, so the modal reads as one.
    Q_PROPERTY(QColor scrim MEMBER m_scrim CONSTANT)
    /// The ring around the control the keyboard's keys go to.
    Q_PROPERTY(QColor focusRing MEMBER m_focusRing CONSTANT)
    /// The drawn car's body gradient, top and bottom.
    /// The log chart: its grid, and the shading while a relay or the hold was on.
    Q_PROPERTY(QColor chartGrid MEMBER m_chartGrid CONSTANT)
    Q_PROPERTY(QColor chartRelayShade MEMBER m_chartRelayShade CONSTANT)
    Q_PROPERTY(QColor chartHoldShade MEMBER m_chartHoldShade CONSTANT)
    Q_PROPERTY(QColor carBodyTop MEMBER m_carBodyTop CONSTANT)
    Q_PROPERTY(QColor carBodyBottom MEMBER m_carBodyBottom CONSTANT)

    /// Text font (with the Hungarian letters and ▲ ▼ • – ✔ ⚠) and icon font.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

    /// The type scale, smallest first, in pixels: every text is set in one of
    /// these (a fitted text starts from one and shrinks no further than fontMini).
    Q_PROPERTY(int fontMini MEMBER m_fontMini CONSTANT)
    Q_PROPERTY(int fontCaption MEMBER m_fontCaption CONSTANT)
    Q_PROPERTY(int fontSmall MEMBER m_fontSmall CONSTANT)
    Q_PROPERTY(int fontBody MEMBER m_fontBody CONSTANT)
    Q_PROPERTY(int fontSubtitle MEMBER m_fontSubtitle CONSTANT)
    Q_PROPERTY(int fontHeading MEMBER m_fontHeading CONSTANT)
    Q_PROPERTY(int fontTitle MEMBER m_fontTitle CONSTANT)
    Q_PROPERTY(int fontDisplay MEMBER m_fontDisplay CONSTANT)

public:
    static constexpr QRgb kDeepBlack = 0xFF090B10;
    static constexpr QRgb kDarkSurface = 0xFF0F1218;
    static constexpr QRgb kCardBackground = 0xFF151A23;
    static constexpr QRgb kCardBorder = 0xFF1E2635;
    static constexpr QRgb kNeonBlue = 0xFF00BFFF;
    static constexpr QRgb kNeonCyan = 0xFF00FFEA;
    static constexpr QRgb kNeonGreen = 0xFF39FF14;
    static constexpr QRgb kAuthOrange = 0xFFFFAB00;
    static constexpr QRgb kNeonRed = 0xFFFF1744;
    static constexpr QRgb kTextPrimary = 0xFFECEFF1;
    static constexpr QRgb kTextSecondary = 0xFF78909C;
    // Dim, yet readable (4.5 : 1) on every background: the footer and the
    // empty-list hints carry information in it.
    static constexpr QRgb kTextDisabled = 0xFF6F8793;
    /// The screen behind a modal keeps 40 % of its light.
    static constexpr qreal kScrimOpacity = 0.6;
    /// The log chart's shading lets the lines show through.
    static constexpr qreal kChartShadeOpacity = 0.16;
    /// The drive panel while it cannot be used.
    static constexpr qreal kDimmedPanelOpacity = 0.42;

    /// What a presenter says about a thing it shows; the theme alone turns it
    /// into a colour.
    enum class Tone {
        Idle,      ///< offline, unchanged, off
        Plain,     ///< an ordinary control, nothing to say
        Disabled,  ///< not usable now
        Info,      ///< usable, or the link on its way
        Searching, ///< looking for controllers
        Pending,   ///< waiting for the user: unsaved, logging in, chosen
        Good,      ///< on, working, saved
        Error,     ///< a fault
    };
    Q_ENUM(Tone)

    /// Where a tone is drawn. The loud tones are their colour at the part's
    /// opacity; idle, plain and disabled sink into the part's quiet colour.
    enum class Part {
        Content,      ///< text and icons
        Border,       ///< a box's or a button's outline
        Fill,         ///< a button's face
        SwitchFill,   ///< a toggle's face
        Frame,        ///< a card's face
        FrameBorder,  ///< a card's outline
        StatusBorder, ///< a status box's outline, tinted even when quiet
    };
    Q_ENUM(Part)

    /// How an icon's glyph is framed where the font has no circled form of it.
    enum class IconFrame {
        Unframed,
        Ring, ///< an outline in the icon's colour
        Disc, ///< a disc in the icon's colour, the glyph cut out of it
    };
    Q_ENUM(IconFrame)

    /// Lamp labels, card captions, the hold line and the footer.
    static constexpr int kFontMini = 8;
    /// Units, chips, warnings and the chart's labels.
    static constexpr int kFontCaption = 10;
    /// Badges, tabs and field captions.
    static constexpr int kFontSmall = 11;
    /// Running text, hints and buttons.
    static constexpr int kFontBody = 12;
    /// A section's title and status line.
    static constexpr int kFontSubtitle = 13;
    /// A card's or a list entry's name.
    static constexpr int kFontHeading = 15;
    /// A sheet's title and the PIN field.
    static constexpr int kFontTitle = 18;
    /// The live readings and the car's name.
    static constexpr int kFontDisplay = 20;

    /// The smallest text the screens are designed with (card captions, lamp
    /// labels); a long name never shrinks below it.
    static constexpr qreal kSmallestPixelSize = kFontMini;

    explicit AppTheme(QObject *parent = nullptr);

    /// Registers the embedded fonts once; safe to call again.
    static void registerFonts();

    /// \a color with its opacity multiplied by \a opacity: the palette's
    /// colours are opaque, and each view states the opacity it draws them at.
    Q_INVOKABLE static QColor withOpacity(const QColor &color, qreal opacity);

    /// The drive panel's opacity: dimmed while it cannot be used.
    Q_INVOKABLE static qreal panelOpacity(bool usable);
    /// The scale that fits a text \a naturalWidth wide, set at \a pixelSize,
    /// into \a availableWidth: 1 when it fits, else smaller, but never below
    /// kSmallestPixelSize (what still does not fit is elided).
    Q_INVOKABLE static qreal fitScale(qreal naturalWidth, qreal availableWidth, qreal pixelSize);
    /// The letter spacing for a text of \a letters characters, \a plainWidth
    /// wide without spacing, designed with \a letterSpacing at \a pixelSize:
    /// the designed one while fitScale can fit the text into \a availableWidth,
    /// else narrower (down to none) so that the smallest size still fits.
    Q_INVOKABLE static qreal fitLetterSpacing(qreal plainWidth, int letters, qreal letterSpacing, qreal availableWidth,
                                              qreal pixelSize);
    /// The screen's darkening gradient, top, middle and bottom: lighter over
    /// a photo, so the photo shows.
    Q_INVOKABLE static QVariantList darkening(bool photoShown);

    /// \a color, or the disabled grey while the control is not usable.
    Q_INVOKABLE static QColor usableColor(const QColor &color, bool enabled);
    /// The colour of \a tone as text; a control not \a enabled is disabled.
    Q_INVOKABLE static QColor toneColor(AppTheme::Tone tone, bool enabled = true);
    /// A thing with a colour of its own (a pressure card's accent): that
    /// colour while \a tone is plain, else the tone's colour.
    Q_INVOKABLE static QColor accentColor(AppTheme::Tone tone, const QColor &accent);
    /// The colour of \a tone drawn as \a part.
    Q_INVOKABLE static QColor toneSurface(AppTheme::Tone tone, AppTheme::Part part, bool enabled = true);

    QString fontFamily() const;
    QString iconFontFamily() const;

    /// The icon glyph for a system-symbol name; empty for an unknown name.
    Q_INVOKABLE QString icon(const QString &symbolName) const;
    /// The frame drawn around the glyph; unframed for an unknown name.
    Q_INVOKABLE AppTheme::IconFrame iconFrame(const QString &symbolName) const;
    /// URL of an optional artwork image, empty when the app has none.
    Q_INVOKABLE QUrl artwork(const QString &name) const;

private:
    QColor m_deepBlack{kDeepBlack};
    QColor m_darkSurface{kDarkSurface};
    QColor m_cardBackground{kCardBackground};
    QColor m_cardBorder{kCardBorder};
    QColor m_neonBlue{kNeonBlue};
    QColor m_neonCyan{kNeonCyan};
    QColor m_neonGreen{kNeonGreen};
    QColor m_authOrange{kAuthOrange};
    QColor m_neonRed{kNeonRed};
    QColor m_textPrimary{kTextPrimary};
    QColor m_textSecondary{kTextSecondary};
    QColor m_textDisabled{kTextDisabled};
    QColor m_white{Qt::white};
    QColor m_black{Qt::black};
    QColor m_transparent{Qt::transparent};
    QColor m_scrim = withOpacity(QColor(kDeepBlack), kScrimOpacity);
    QColor m_focusRing{kTextPrimary};
    QColor m_chartGrid{kCardBorder};
    QColor m_chartRelayShade = withOpacity(QColor(kAuthOrange), kChartShadeOpacity);
    QColor m_chartHoldShade = withOpacity(QColor(kNeonGreen), kChartShadeOpacity);
    QColor m_carBodyTop = QColor::fromRgbF(0.12f, 0.17f, 0.27f);
    QColor m_carBodyBottom = QColor::fromRgbF(0.04f, 0.06f, 0.12f);
    int m_fontMini{kFontMini};
    int m_fontCaption{kFontCaption};
    int m_fontSmall{kFontSmall};
    int m_fontBody{kFontBody};
    int m_fontSubtitle{kFontSubtitle};
    int m_fontHeading{kFontHeading};
    int m_fontTitle{kFontTitle};
    int m_fontDisplay{kFontDisplay};
};
