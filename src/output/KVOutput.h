// The files of one calculated project, each written in one place for the window and
// the batch tool: the report pictures, the text, HTML and Word reports, the DXF drawing
// and the IFC model, with the safe file names made from user text and the endings of
// every file. Every writer returns false with a Croatian message for the user and
// leaves an existing file as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/KVCalc.h"
#include "platform/HandOver.h"
#include "report/KVReportCore.h"

namespace kv {

// Longest stem in bytes of UTF-8: with the longest ending ("_geometrija.png", 15
// bytes) and a "_2" of a repeated name a file name stays far below the 255 bytes file
// systems allow, whatever letters the stem holds.
inline constexpr std::size_t kMaxStemBytes = 100;

// A single safe file name from user text: path separators, the characters :*?"<>|,
// control characters and a leading dot become "_"; cut to kMaxStemBytes bytes, never
// inside a character; an empty stem becomes "projekt".
std::string SafeFileStem(std::string_view Text);
// The stem proposed from an element label: every blank as "_", then made safe.
std::string ElementFileStem(std::string_view Element);

// Endings of a project's files after their stem.
inline constexpr char kTextReportEnding[] = "_proracun.txt";
inline constexpr char kHtmlReportEnding[] = "_proracun.htm";
inline constexpr char kWordReportEnding[] = "_proracun.docx";
inline constexpr char kDxfEnding[] = "_armatura.dxf";
inline constexpr char kIfcEnding[] = ".ifc";
inline constexpr char kJsonEnding[] = ".json";

enum class TPictureFormat { Bitmap, Png };

// The four report pictures in Folder, named "<Stem>_logo", "<Stem>_geometrija",
// "<Stem>_stm" and "<Stem>_armatura" with the format's extension.
TReportImages ReportPicturePaths(const std::string& Folder, const std::string& Stem, TPictureFormat Format);
// The same with the model pictures of the other load combinations that govern a tie group
// (none with one combination), named "<Stem>_stm_K3" and so on.
TReportImages ReportPicturePaths(const std::string& Folder, const std::string& Stem, TPictureFormat Format,
                                 const TCalcResults& Results);
// Every picture path of Images, the four first, then the other combinations' models.
std::vector<std::string> ReportPictureList(const TReportImages& Images);
// The strut-and-tie drawing of the named combination ("K1" or one of the others), or
// nullptr when the results hold none by that name.
const TDrawing* CombinationStmDrawing(const TCalcResults& Results, const std::string& Name);

// Pixels across a report picture placed WidthCm wide: 300 to the inch.
int ReportPictureWidth(double WidthCm);
inline constexpr int kReportLogoAspect = 6;  // the logo banner's width to its height
// Paints the logo, the three drawings and the other combinations' models, side by side, for 300 pixels to the
// inch at the widths the report places them, and saves them to Paths. Painted gets each picture's file bytes
// by its path, also of one whose file could not be written (the Word report takes them from there). False
// with the messages of the files not written, separated by blanks. Needs a Qt GUI application object (the
// offscreen platform will do).
[[nodiscard]] bool WriteReportPictures(const TCalcResults& Results, const TReportImages& Paths,
                                       TPictureFormat Format, TFileContents& Painted, std::string& Error);
// Copies every picture of Pictures into Folder under its own file name, replacing an
// earlier file (a picture already there stays as it is), for a page that refers to
// them by bare file name. Copies gets the paths in Folder, also of a picture that could
// not be copied; false with the message of the first of those.
[[nodiscard]] bool CopyReportPictures(const TReportImages& Pictures, const std::string& Folder,
                                      TReportImages& Copies, std::string& Error);
// The plain-text report of the run, one line each, LF line ends, UTF-8.
[[nodiscard]] bool WriteTextReport(const TCalcResults& Results, const std::string& Path, std::string& Error);
// The whole report as an HTML page referring to Images by bare file name.
[[nodiscard]] bool WriteHtmlReport(const TCalcResults& Results, const TReportImages& Images,
                                   const std::string& Path, std::string& Error);
// The page header of the Word report: program and version, project title, element label.
std::string WordHeaderText(const TKVInput& Input);
// The Word report's title among its properties: project title and element label.
std::string WordDocumentTitle(const TKVInput& Input);
// The name a Word report is saved under: Name when it ends in ".docx" (any letter
// case), else with that ending ("a.doc" -> "a.docx", "a" -> "a.docx"), since the
// document is always Office Open XML.
std::string WordReportFileName(const std::string& Name);

// How a Word report fell short: the word processor could not be started (the window
// then offers the HTML page instead), or the document could not be written or saved.
enum class TWordFailure { None, NotStarted, NotSaved };

// The whole report as a Word document saved at Path, through the word processor
// registered as "Word.Application" (the built-in one in this program's tools), which
// then shows it. Every picture of Images goes in as painted: its bytes are handed to
// the word processor from Painted (by path) together with the document's title,
// creator and the file it is saved to, never read back from its file. False with
// Failure and Error: NotStarted, "Microsoft Word nije dostupan (<reason>)."; NotSaved,
// "Word izvještaj nije spremljen: <Path> (<reason>)", also when a picture of Images
// was not painted or did not go into the document, which is then not saved.
[[nodiscard]] bool WriteWordReport(const TCalcResults& Results, const TReportImages& Images,
                                   const TFileContents& Painted, const std::string& Path, std::string& Error,
                                   TWordFailure& Failure);
// The same where both failures are alike to the caller.
[[nodiscard]] bool WriteWordReport(const TCalcResults& Results, const TReportImages& Images,
                                   const TFileContents& Painted, const std::string& Path, std::string& Error);
// The reinforcement drawing at its own place with the model drawing stacked below it.
[[nodiscard]] bool WriteDrawingsDxf(const TCalcResults& Results, const std::string& Path, std::string& Error);
// The beam with every bar of the schedule.
[[nodiscard]] bool WriteIfcModel(const TCalcResults& Results, const std::string& Path, std::string& Error);

}  // namespace kv
