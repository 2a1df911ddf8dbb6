#pragma once

// The access layer is one shared library used by the host and by the module, so its
// classes (and the typeinfo of its exceptions) must be visible on both sides.
#define KORAX_DB_EXPORT __attribute__((visibility("default")))
