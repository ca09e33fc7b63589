#include "FlatSceneRendering.h"

#include <QByteArray>
#include <QtGlobal>

void FlatSceneRendering::apply()
{
    // Both are read when Qt Quick sets up its first window and renderer.
    for (const char *name : {"QSG_NO_DEPTH_BUFFER", "QSG_NO_STENCIL_BUFFER"}) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, QByteArrayLiteral("1"));
    }
}
