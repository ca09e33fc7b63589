#pragma once

#include <QLoggingCategory>

// The link to a controller: connections made, lost and refused, and (at
// debug level) every command written, its secrets redacted.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
