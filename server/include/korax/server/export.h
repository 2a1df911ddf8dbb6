#pragma once

#if defined(KORAX_SERVER_BUILD)
#  define KORAX_SERVER_EXPORT __attribute__((visibility("default")))
#else
#  define KORAX_SERVER_EXPORT __attribute__((visibility("default")))
#endif
