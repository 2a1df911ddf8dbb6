#pragma once

#include <QString>

namespace korax::runtime {

// Folder of the host executable, ending with a separator.
QString exeDir();

} // namespace korax::runtime
