// The files of one calculated project, each written in one place for the window and
// the batch tool: the report pictures, the text and HTML reports, the DXF drawing and
// the IFC model, with the safe file names made from user text. Every writer returns
// false with the file system's (Croatian) message and leaves an existing file as it was.
#pragma once

#include <string>
#include <string_view>

#include "calc/KVCalc.h"
#include "report/KVReportCore.h"

namespace kv {

// Longest stem in characters: with the longest ending ("_proracun.docx") a name stays
// far below the 255 bytes file systems allow, even in multi-byte letters.
inline constexpr std::size_t kMaxStemLength = 100;

// A single safe file name from user text: path separators, the characters :*?"<>|,
// control characters and a leading dot become "_"; cut to kMaxStemLength characters
// (never inside a character); an empty stem becomes "projekt".
std::string SafeFileStem(std::string_view Text);
// The stem proposed from an element label: every blank as "_", then made safe.
std::string ElementFileStem(std::string_view Element);

enum class TPictureFormat { Bitmap, Png };

// The four report pictures in Folder, named "<Stem>_logo", "<Stem>_geometrija",
// "<Stem>_stm" and "<Stem>_armatura" with the format's extension.
TReportImages ReportPicturePaths(const std::string& Folder, const std::string& Stem, TPictureFormat Format);

// Paints the logo and the three drawings at the report's sizes, side by side, and saves them to
// Paths. Needs a Qt GUI application object (the offscreen platform will do).
bool WriteReportPictures(const TCalcResults& Results, const TReportImages& Paths, TPictureFormat Format,
                         std::string& Error);
// The plain-text report of the run, one line each, LF line ends, UTF-8.
bool WriteTextReport(const TCalcResults& Results, const std::string& Path, std::string& Error);
// The whole report as an HTML page referring to Images by bare file name.
bool WriteHtmlReport(const TCalcResults& Results, const TReportImages& Images, const std::string& Path,
                     std::string& Error);
// The page header of the Word report: program and version, project title, element label.
std::string WordHeaderText(const TKVInput& Input);
// The whole report as a Word document saved at Path, through the word processor
// registered as "Word.Application" (the built-in one in this program's tools), which
// then shows it.
bool WriteWordReport(const TCalcResults& Results, const TReportImages& Images, const std::string& Path,
                     std::string& Error);
// The reinforcement drawing at its own place with the model drawing stacked below it.
bool WriteDrawingsDxf(const TCalcResults& Results, const std::string& Path, std::string& Error);
// The beam with every bar of the schedule.
bool WriteIfcModel(const TCalcResults& Results, const std::string& Path, std::string& Error);

}  // namespace kv
