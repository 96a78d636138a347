// A drawing as an SVG picture: the entities scaled to fit a given width in pixels,
// y turned downward, colours by the palette, "@" shown as the diameter sign. Used
// for looking at drawings without the screen view and as an extra export.
#pragma once

#include <string>

#include "drawing/KVDraw.h"

namespace kv {

// The SVG text of the drawing, Width pixels wide (at least 100), its height from the
// drawing's proportions; line weights grow with the width.
std::string DrawingToSvg(const TDrawing& Drawing, int Width);

// Writes DrawingToSvg to Path; false with a Croatian Error when it cannot be written.
[[nodiscard]] bool WriteDrawingSvg(const TDrawing& Drawing, int Width, const std::string& Path,
                                   std::string& Error);

}  // namespace kv
