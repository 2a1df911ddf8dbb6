#include "gallerymodule.h"

#include "hostsession.h"
#include "module.h"
#include "moduleparts.h"
#include "sharedinstances.h"

#include "application.h"

#include <utility>

GalleryModule::GalleryModule(const GalleryOptions &options)
    : m_options(options)
    , m_application(std::make_unique<korax::ui::Application>())
{
    korax::module::SharedInstances instances;
    korax::module::ModuleParts parts;
    korax::module::joinModuleParts(instances, parts);
    m_module = std::make_unique<korax::module::Module>(*m_application, std::move(instances), std::move(parts));
    m_module->load();

    HostOptions host;
    host.serverName = options.serverName;
    host.user = options.user;
    host.password = options.password;
    host.language = options.language;
    host.company = options.company;
    m_session = std::make_unique<HostSession>(host, options.rolePassword);
    m_session->writeSessionRows();
    m_module->dbSync(m_session->handle());
}

GalleryModule::~GalleryModule()
{
    // The module lets go of the connection before the session closes it.
    try {
        m_module->libExit();
    } catch (...) {
    }
    m_module.reset();
    m_session.reset();
}
