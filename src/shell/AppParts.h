#pragma once

class BleCentral;
class CredentialStore;
class DocumentsDirectory;
class ImageCodec;
class InstanceGuard;
class KeyValueStore;
class PhotoPicker;
class SaveFileChooser;
class QuitSignals;
class Scheduler;

/// The platform parts the app is assembled from. They belong to the caller
/// and must outlive the app.
struct AppParts
{
    Scheduler &scheduler;
    BleCentral &central;
    KeyValueStore &keyValues;
    CredentialStore &credentials;
    DocumentsDirectory &documents;
    ImageCodec &images;
    PhotoPicker &photoPicker;
    /// Requests from the outside to end the app; none: only the window ends it.
    QuitSignals *quitSignals = nullptr;
    /// The radio is the built-in simulated controllers, not a car's.
    bool simulated = false;
    /// Later launches asking for the window; none: no one asks.
    InstanceGuard *instanceGuard = nullptr;
    /// Where the log's export is saved; none: the log section offers no export.
    SaveFileChooser *saveFileChooser = nullptr;
};
