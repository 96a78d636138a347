// Where the window keeps the report pictures: a working folder under the system's
// temporary folder, and the copies of the pictures placed beside an HTML page,
// which refers to them by bare file name.
#pragma once

#include <string>

#include "report/KVReportCore.h"

namespace kv {

// The temporary folder followed by "KorvanSTM".
std::string ReportWorkingFolder();
// Creates Folder with its missing parents; false with a Croatian Error.
bool CreateFolder(const std::string& Folder, std::string& Error);
// Copies every picture of Pictures into Folder under its own file name, replacing
// an earlier file; a picture that cannot be copied is skipped. Returns the paths
// of the pictures in Folder.
TReportImages CopyPicturesInto(const TReportImages& Pictures, const std::string& Folder);

}  // namespace kv
