#include "abort.h"

namespace korax::ui {

const char *Abort::what() const noexcept
{
    return "Operation aborted";
}

void abortSilently()
{
    throw Abort();
}

} // namespace korax::ui
