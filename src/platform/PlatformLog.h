#pragma once

#include <QLoggingCategory>

// The platform seams' own failures (Bluetooth adapter, settings file, files,
// the instance lock); the keyring has airride.keyring.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
