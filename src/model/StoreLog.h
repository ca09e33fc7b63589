#pragma once

#include <QLoggingCategory>

// Failures of the stored list, the photos and the pressure log ("airride.store").
Q_DECLARE_LOGGING_CATEGORY(lcStore)
