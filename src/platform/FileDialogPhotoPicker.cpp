#include "FileDialogPhotoPicker.h"

#include "PlatformLog.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>
#include <QWindow>

#include <algorithm>

namespace {
QByteArray dialogQml(const QString &module)
{
    return "import " + module.toUtf8() + "\nFileDialog { fileMode: FileDialog.OpenFile }\n";
}
} // namespace

FileDialogPhotoPicker::FileDialogPhotoPicker(QObject *parent, const QString &dialogModule)
    : PhotoPicker(parent), m_dialogModule(dialogModule)
{}

QStringList FileDialogPhotoPicker::nameFilters(const QList<QByteArray> &formats)
{
    QStringList patterns;
    for (const QByteArray &format : formats) {
        const QString suffix = QString::fromLatin1(format).trimmed().toLower();
        if (!suffix.isEmpty())
            patterns.append(QStringLiteral("*.") + suffix);
    }
    std::sort(patterns.begin(), patterns.end());
    patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
    return {tr("Képek (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

void FileDialogPhotoPicker::pickPhoto()
{
    QWindow *window = hostWindow();
    if (!window) {
        answerCancelledLater();
        return;
    }
    if (m_dialog && m_dialog->property("parentWindow").value<QWindow *>() != window)
        delete m_dialog;
    if (!m_dialog) {
        bool ready = true;
        m_dialog = createDialog(window, ready);
        if (!ready) {
            answerUnavailableLater();
            return;
        }
    }
    if (!m_dialog) {
        answerCancelledLater();
        return;
    }
    // Opening an open dialog leaves it as it is: the request joins it.
    QMetaObject::invokeMethod(m_dialog, "open");
}

QWindow *FileDialogPhotoPicker::hostWindow()
{
    // The dialog is built in the window's own engine, so only QML windows host it.
    QWindow *focused = QGuiApplication::focusWindow();
    if (focused && qmlEngine(focused))
        return focused;
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.cbegin(), windows.cend(),
                                    [](QWindow *window) { return window->isVisible() && qmlEngine(window); });
    return shown == windows.cend() ? nullptr : *shown;
}

QObject *FileDialogPhotoPicker::createDialog(QWindow *window, bool &ready)
{
    QQmlEngine *engine = qmlEngine(window);
    QQmlComponent component(engine);
    component.setData(dialogQml(m_dialogModule), QUrl());
    // Creating from a component in error crashes Qt 6.4; a missing module is
    // the usual cause.
    ready = component.isReady();
    if (!ready) {
        qCWarning(lcPlatform, "photo picker unavailable: %s", qPrintable(component.errorString().trimmed()));
        return nullptr;
    }
    QVariantMap properties{
        {QStringLiteral("parentWindow"), QVariant::fromValue(window)},
        {QStringLiteral("title"), tr(kTitle)},
        {QStringLiteral("acceptLabel"), tr(kAcceptLabel)},
        {QStringLiteral("rejectLabel"), tr(kRejectLabel)},
        {QStringLiteral("nameFilters"), nameFilters(QImageReader::supportedImageFormats())},
    };
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(pictures));
    QObject *dialog = component.createWithInitialProperties(properties);
    if (!dialog)
        return nullptr;
    // The window owns it, so it goes with the engine it was built in.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    dialog->setParent(window);
    connect(dialog, SIGNAL(accepted()), this, SLOT(dialogAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(dialogRejected()));
    return dialog;
}

void FileDialogPhotoPicker::dialogAccepted()
{
    const QUrl file = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
    if (file.isLocalFile())
        emit photoPicked(file);
    else
        emit cancelled();
}

void FileDialogPhotoPicker::dialogRejected()
{
    emit cancelled();
}

void FileDialogPhotoPicker::answerCancelledLater()
{
    QMetaObject::invokeMethod(this, &PhotoPicker::cancelled, Qt::QueuedConnection);
}

void FileDialogPhotoPicker::answerUnavailableLater()
{
    QMetaObject::invokeMethod(this, &PhotoPicker::unavailable, Qt::QueuedConnection);
}
