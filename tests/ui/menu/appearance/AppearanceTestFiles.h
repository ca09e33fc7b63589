#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

/// Photo files for the appearance tests, made in a folder of their own
/// outside the app's documents (QML: AppearanceTestFiles).
class AppearanceTestFiles : public QObject
{
    Q_OBJECT

public:
    explicit AppearanceTestFiles(QObject *parent = nullptr);

    /// Registers the type as AirRide.AppearanceTest 1.0, with PreparedPhotoPicker.
    static void registerQmlTypes();

    /// A small PNG photo named \a fileName, in one colour.
    Q_INVOKABLE QUrl photo(const QString &fileName = QStringLiteral("photo.png"));
    /// A file named like a photo whose bytes are no image.
    Q_INVOKABLE QUrl brokenPhoto(const QString &fileName = QStringLiteral("broken.jpg"));
    Q_INVOKABLE static bool exists(const QString &path);

private:
    QTemporaryDir m_folder;
};
