#pragma once

// Report geometry is kept in thousandths of a millimetre, as the layouts are designed.
namespace korax::report {

using Micron = int;

constexpr Micron micronsPerInch = 25400;

// Font sizes and line weights come in points (1/72 inch).
constexpr double pointsToMicrons(double points) { return points * micronsPerInch / 72.0; }
constexpr double micronsToPoints(double microns) { return microns * 72.0 / micronsPerInch; }

} // namespace korax::report
