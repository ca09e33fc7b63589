/*
 * Probes paths one by one: the outer loop goes through the roots and the inner one through the
 * suffixes, so a jpg in the first root wins over a png in the second.
 */
#include "ArtworkLookup.h"

#include <QFileInfo>

QStringList ArtworkLookup::defaultRoots()
{
    return {QStringLiteral(":/AirRide/Artwork")};
}

QUrl ArtworkLookup::find(const QString &name, const QStringList &roots)
{
    static const QStringList kSuffixes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("svg")};
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return {};
    for (const QString &root : roots) {
        for (const QString &suffix : kSuffixes) {
            const QString path = root + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
            if (!QFileInfo(path).isFile())
                continue;
            // QFileInfo reads ":/AirRide/Artwork/a.png" as a resource path, but a URL needs its
            // scheme: "qrc:/AirRide/Artwork/a.png".
            if (path.startsWith(QLatin1Char(':')))
                return QUrl(QStringLiteral("qrc") + path);
            return QUrl::fromLocalFile(path);
        }
    }
    return {};
}
