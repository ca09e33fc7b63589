#pragma once

#include <memory>

class QThread;

/// Loads the OpenGL driver on a worker thread while the app builds its view
/// model and its QML. The window's first act is to check the driver, and a
/// software driver takes tens of milliseconds to load, all of them otherwise
/// spent on the GUI thread before the first frame. Needs the QGuiApplication.
class GraphicsDriverWarmUp
{
public:
    /// Starts loading at once.
    GraphicsDriverWarmUp();
    /// Waits for the loading to end.
    ~GraphicsDriverWarmUp();

    GraphicsDriverWarmUp(const GraphicsDriverWarmUp &) = delete;
    GraphicsDriverWarmUp &operator=(const GraphicsDriverWarmUp &) = delete;

private:
    std::unique_ptr<QThread> m_thread;
};
