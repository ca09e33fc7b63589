/*
 * Creates the concrete platform objects, owns them, and lends them to the app as the references
 * and pointers of AppParts. The radio comes last because it is built from the others: it runs on
 * the scheduler, keeps the simulator's memory under the documents path and may take its adapter
 * name from the stored settings.
 */
#include "DesktopPlatform.h"

#include "platform/AppDataDocumentsDirectory.h"
#include "platform/BlueZCentral.h"
#include "platform/FileDialogPhotoPicker.h"
#include "platform/FileDialogSaveFileChooser.h"
#include "platform/PlatformLog.h"
#include "platform/QSettingsKeyValueStore.h"
#include "platform/QtImageCodec.h"
#include "platform/QtScheduler.h"
#include "platform/SecretServiceCredentialStore.h"
#include "platform/UnixSignalBridge.h"
#include "radio/Radio.h"

// Members are built in the header's declaration order and destroyed in reverse, so the radio goes
// before the scheduler it refers to; keep m_radio last. A requested simulator skips adapterName(),
// so a bad stored name causes no warning then.
DesktopPlatform::DesktopPlatform(bool simulatorRequested, const SimulatorSettings &simulator,
                                 const QString &adapterOption)
    : m_scheduler(std::make_unique<QtScheduler>())
    , m_keyValues(std::make_unique<QSettingsKeyValueStore>())
    , m_credentials(std::make_unique<SecretServiceCredentialStore>())
    , m_documents(std::make_unique<AppDataDocumentsDirectory>())
    , m_images(std::make_unique<QtImageCodec>())
    , m_photoPicker(std::make_unique<FileDialogPhotoPicker>())
    , m_saveFileChooser(std::make_unique<FileDialogSaveFileChooser>())
    , m_quitSignals(std::make_unique<UnixSignalBridge>())
    , m_radio(Radio::open(simulatorRequested, *m_scheduler, m_documents->path() + QStringLiteral("/simulator"),
                          simulator, simulatorRequested ? QString() : adapterName(adapterOption, *m_keyValues)))
{}

// The option is returned unchecked, as AppOptions::parse() has already tested it; only the stored
// text is validated here.
QString DesktopPlatform::adapterName(const QString &adapterOption, const KeyValueStore &settings)
{
    if (!adapterOption.isEmpty())
        return adapterOption;
    // A missing key and a blank value both end up empty, meaning the default adapter; " hci1 " is
    // read as "hci1".
    QString stored = QString::fromUtf8(settings.value(kAdapterSettingKey).value_or(QByteArray())).trimmed();
    if (stored.isEmpty() || BlueZCentral::isAdapterName(stored))
        return stored;
    qCWarning(lcPlatform, "%s: \"%s\" names no Bluetooth adapter (such as hci1); the default one is used",
              qPrintable(kAdapterSettingKey), qPrintable(stored));
    return {};
}

DesktopPlatform::~DesktopPlatform() = default;

AppParts DesktopPlatform::parts() const
{
    // Filled by position, so the order must follow the fields of AppParts. The save chooser is set
    // by name below because instanceGuard, which stays null here, is declared before it.
    AppParts parts{*m_scheduler,   m_radio->central(),  *m_keyValues,
                   *m_credentials, *m_documents,        *m_images,
                   *m_photoPicker, m_quitSignals.get(), m_radio->kind() == Radio::Kind::simulated};
    parts.saveFileChooser = m_saveFileChooser.get();
    return parts;
}
