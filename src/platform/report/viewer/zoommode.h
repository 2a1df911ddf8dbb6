#pragma once

namespace korax::report {

// How the viewer sizes the page: to the window's width, whole in the window, or at a
// percentage of its real size.
enum class ZoomMode { PageWidth, WholePage, Percentage };

} // namespace korax::report
