#include "LinkLog.h"

// Debug lines (every command) only when asked for, e.g. QT_LOGGING_RULES="airride.link.debug=true".
Q_LOGGING_CATEGORY(lcLink, "airride.link", QtInfoMsg)
