#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

/// Optional artwork ("zarvek_logo", "car_logo", "conn_logo") looked up by
/// name among the app's resources. None is shipped; every caller has a
/// drawn or textual fallback.
class ArtworkLookup
{
public:
    /// Where artwork is looked for, in order.
    static QStringList defaultRoots();

    /// The first "<root>/<name>.<png|jpg|svg>" that exists, as a URL, or an
    /// empty URL when there is none or \a name is not a plain name.
    static QUrl find(const QString &name, const QStringList &roots = defaultRoots());
};
