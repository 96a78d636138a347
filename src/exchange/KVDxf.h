// DXF release 12 (AC1009) export of drawings: every entity on its upper-cased layer
// with its colour and dashed line type, texts in Windows-1250 with "@" as "%%c".
// Model millimetres at 1:1; numbers with four decimals and a decimal point.
#pragma once

#include <string>
#include <vector>

#include "drawing/KVDraw.h"

namespace kv {

// The complete file as it goes to disk: Windows-1250 bytes, every line ended by
// CR LF. Drawing k is shifted up by YOffsets[k]; drawings past the end of
// YOffsets are not shifted. Null drawings are skipped.
std::string DxfContent(const std::vector<const TDrawing*>& Drawings, const std::vector<double>& YOffsets);

// The offset that puts Lower under Upper, separated by 15 % of Lower's own height:
// the DXF command's stacking of the model drawing below the reinforcement drawing.
double StackedBelowOffset(const TDrawing& Upper, const TDrawing& Lower);

// Writes DxfContent to FileName in one replace; false with a Croatian Error when the
// file cannot be written, and then any existing file of that name is left as it was.
[[nodiscard]] bool WriteDxf(const std::string& FileName, const std::vector<const TDrawing*>& Drawings,
                            const std::vector<double>& YOffsets, std::string& Error);

}  // namespace kv
