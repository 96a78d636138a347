// The copies of the report pictures placed beside an HTML page, which refers to them
// by bare file name; the pictures themselves are painted into the program's folder
// under the system's temporary folder.
#pragma once

#include <string>

#include "report/KVReportCore.h"

namespace kv {

// Copies every picture of Pictures into Folder under its own file name, replacing
// an earlier file; a picture that cannot be copied is skipped. Returns the paths
// of the pictures in Folder.
TReportImages CopyPicturesInto(const TReportImages& Pictures, const std::string& Folder);

}  // namespace kv
