#pragma once

#include <cstdint>

// The host calls the module with its register convention on 32-bit x86 (arguments in EAX,
// EDX, ECX, nothing on the stack); elsewhere the platform's C convention. Every argument is
// a 32-bit value.
#if defined(__i386__)
#define KORAX_HOST_CALL __attribute__((regparm(3)))
#else
#define KORAX_HOST_CALL
#endif

extern "C" {
// (ignored, the host's connection handle, ignored)
typedef void(KORAX_HOST_CALL *DBSyncProc)(std::uint32_t, std::uint32_t, std::uint32_t);
// (ignored, modal flag in the low byte)
typedef void(KORAX_HOST_CALL *ExFormProc)(std::uint32_t, std::uint32_t);
typedef void(KORAX_HOST_CALL *LibExitProc)();
}

namespace korax::module {

inline constexpr const char *kDBSyncName = "DBSync";
inline constexpr const char *kReportName = "Ex_F_RSumarioInventarioFisico";
inline constexpr const char *kLibExitName = "LibExit";

// The modal flag is one byte: the low byte of its argument.
constexpr bool modalFlag(std::uint32_t argument)
{
    return (argument & 0xFFu) != 0;
}

} // namespace korax::module
