#pragma once

#include "galleryoptions.h"

#include <memory>

class HostSession;

namespace korax::module {
class Module;
}
namespace korax::ui {
class Application;
}

// The module as the host drives it: its start-up (every shared window created), then DBSync
// on a session of the tool's own, prepared as the host prepares its sessions. LibExit runs
// when it goes.
class GalleryModule
{
public:
    explicit GalleryModule(const GalleryOptions &options);
    ~GalleryModule();
    GalleryModule(const GalleryModule &) = delete;
    GalleryModule &operator=(const GalleryModule &) = delete;

    korax::module::Module &module() { return *m_module; }
    korax::ui::Application &application() { return *m_application; }
    const GalleryOptions &options() const { return m_options; }

private:
    GalleryOptions m_options;
    std::unique_ptr<korax::ui::Application> m_application;
    std::unique_ptr<korax::module::Module> m_module;
    std::unique_ptr<HostSession> m_session;
};
