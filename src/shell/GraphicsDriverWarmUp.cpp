#include "GraphicsDriverWarmUp.h"

#include <QThread>
#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#endif

GraphicsDriverWarmUp::GraphicsDriverWarmUp()
{
#if QT_CONFIG(opengl)
    // Creating a context loads the driver; the context itself is not needed.
    m_thread.reset(QThread::create([] {
        QOpenGLContext context;
        context.create();
    }));
    m_thread->setObjectName(QStringLiteral("GraphicsDriverWarmUp"));
    m_thread->start();
#endif
}

GraphicsDriverWarmUp::~GraphicsDriverWarmUp()
{
    if (m_thread)
        m_thread->wait();
}
