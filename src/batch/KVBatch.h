// Headless batch run: the files of one calculated project (text and HTML reports
// with their pictures, DXF, IFC and a JSON dump of the whole result) written into
// an output folder, named from the element label.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/KVCalc.h"

namespace kv {

// The element label with every blank replaced by "_", the stem of every file name.
std::string FileStem(const std::string& Element);

// The whole result keyed by the program's type and field names: Input, Material,
// Model, Design and the Status line.
nlohmann::json ResultsJson(const TCalcResults& Results);

// Creates Dir when needed and writes the project's files into it, appending each
// path written to Written. False with a Croatian Error at the first file that cannot
// be written. Needs a GUI application object for the pictures.
bool WriteProjectFiles(const TCalcResults& Results, const std::string& Dir, bool Json,
                       std::vector<std::string>& Written, std::string& Error);

}  // namespace kv
