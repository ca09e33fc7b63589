#include "SoftwareRasterThreads.h"

#include <QThread>
#include <QtGlobal>

#include <algorithm>

namespace {
const char *const kVariable = "LP_NUM_THREADS";
} // namespace

QByteArray SoftwareRasterThreads::chosen(const QByteArray &setting, int cores)
{
    if (!setting.isNull())
        return {};
    // Fewer cores than the cap: the renderer's own count (one a core) stands.
    if (cores <= kMaxThreads)
        return {};
    return QByteArray::number(kMaxThreads);
}

void SoftwareRasterThreads::apply()
{
    const QByteArray setting = qEnvironmentVariableIsSet(kVariable) ? qgetenv(kVariable) : QByteArray();
    const QByteArray count = chosen(setting, QThread::idealThreadCount());
    if (!count.isEmpty())
        qputenv(kVariable, count);
}
