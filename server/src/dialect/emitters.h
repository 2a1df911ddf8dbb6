#pragma once

// The emitter that writes an engine's text.

#include "emit.h"
#include "translator.h"

#include <memory>

namespace korax::server::dialect {

std::unique_ptr<Emitter> emitterFor(Engine engine);

} // namespace korax::server::dialect
