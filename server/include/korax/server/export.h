#pragma once

// The server's API is exported from libkorax_server and imported by its users; both sides
// need default visibility because the whole project builds with hidden visibility.
#if defined(KORAX_SERVER_BUILD)
#  define KORAX_SERVER_EXPORT __attribute__((visibility("default")))
#else
#  define KORAX_SERVER_EXPORT __attribute__((visibility("default")))
#endif
