/*
 * Turns the theme's colour constants into a complete dark palette and installs it for the
 * application together with the controls style. The entry point is apply(), which asks palette()
 * for the colours. No state is kept: palette() builds a new value on each call and can be used
 * alone.
 */
#include "DarkAppearance.h"

#include "app/theme/AppTheme.h"

#include <QGuiApplication>
#include <QQuickStyle>

QPalette DarkAppearance::palette()
{
    const QColor deepBlack{AppTheme::kDeepBlack};
    const QColor darkSurface{AppTheme::kDarkSurface};
    const QColor card{AppTheme::kCardBackground};
    const QColor border{AppTheme::kCardBorder};
    const QColor text{AppTheme::kTextPrimary};
    const QColor secondary{AppTheme::kTextSecondary};
    const QColor disabled{AppTheme::kTextDisabled};
    const QColor accent{AppTheme::kNeonBlue};

    QPalette p;
    // Every group gets the dark colours, then the disabled group dims its texts.
    p.setColor(QPalette::Window, deepBlack);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, darkSurface);
    p.setColor(QPalette::AlternateBase, card);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, secondary);
    p.setColor(QPalette::Button, card);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(AppTheme::kNeonRed));
    p.setColor(QPalette::Light, disabled);
    p.setColor(QPalette::Midlight, border);
    p.setColor(QPalette::Mid, border);
    p.setColor(QPalette::Dark, darkSurface);
    p.setColor(QPalette::Shadow, deepBlack);
    p.setColor(QPalette::Highlight, accent);
    // Selected text lies on the accent colour, so it takes the window colour instead of the
    // ordinary text colour.
    p.setColor(QPalette::HighlightedText, deepBlack);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, QColor(AppTheme::kNeonCyan));
    p.setColor(QPalette::ToolTipBase, card);
    p.setColor(QPalette::ToolTipText, text);

    // The two-argument setColor() writes all colour groups, so this loop has to follow those
    // calls; run earlier, its dimmed colours would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::PlaceholderText, QPalette::HighlightedText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    // A selection in a disabled control loses the accent and falls back to the border colour,
    // under the dimmed text set above.
    p.setColor(QPalette::Disabled, QPalette::Highlight, border);
    return p;
}

void DarkAppearance::apply()
{
    QQuickStyle::setStyle(QString::fromLatin1(kStyle));
    QGuiApplication::setPalette(palette());
}
