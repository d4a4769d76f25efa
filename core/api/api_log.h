#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the web-service client; never addresses' queries, header values or configuration values.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
