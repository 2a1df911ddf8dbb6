#pragma once

namespace korax::runtime {

// Qt wants a private runtime folder (XDG_RUNTIME_DIR) and complains on every start without
// one, as on servers and in CI. When none is set, this sets one of the user's own, mode 0700,
// in the temporary folder. Call before the QApplication is created.
void ensurePrivateRuntimeDir();

} // namespace korax::runtime
