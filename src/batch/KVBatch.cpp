// The files of one calculated project, written one after another into one folder.

#include "batch/KVBatch.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "exchange/KVDxf.h"
#include "exchange/KVIfc.h"
#include "platform/SafeFile.h"
#include "report/KVReportCore.h"
#include "ui/KVCanvas.h"

namespace kv {

namespace {

// Widths in pixels of the report pictures: larger drawings get more pixels so that
// their texts stay legible; the logo is a fixed banner.
constexpr int kLogoWidth = 900, kLogoHeight = 150;
constexpr int kGeometryWidth = 2000;
constexpr int kStmWidth = 2400;
constexpr int kReinforcementWidth = 3200;

std::string JoinPath(const std::string& Dir, const std::string& Name) {
  return (std::filesystem::path(Dir) / Name).string();
}

bool WritePictures(const TCalcResults& R, const TReportImages& Images, std::vector<std::string>& Written,
                   std::string& Error) {
  const struct {
    const std::string& Path;
    QImage Picture;
  } Pictures[] = {
      {Images.Logo, RenderLogoBitmap(kLogoWidth, kLogoHeight, true)},
      {Images.Geometry, RenderDrawingBitmap(*R.GeometryDrawing, kGeometryWidth)},
      {Images.StmModel, RenderDrawingBitmap(*R.StmDrawing, kStmWidth)},
      {Images.Reinforcement, RenderDrawingBitmap(*R.ReinforcementDrawing, kReinforcementWidth)},
  };
  for (const auto& P : Pictures) {
    if (!SaveBitmapFile(P.Picture, P.Path, Error)) return false;
    Written.push_back(P.Path);
  }
  return true;
}

bool WriteHtmlReport(const TCalcResults& R, const std::string& Path, const TReportImages& Images,
                     std::string& Error) {
  THtmlWriter Writer;
  WriteCalculationReport(Writer, *R.Model, *R.Design, Images);
  try {
    Writer.SaveToFile(Path);
  } catch (const std::exception& E) {
    Error = E.what();
    return false;
  }
  return true;
}

// The reinforcement drawing at its own place, the model drawing stacked below it.
bool WriteDrawingsDxf(const TCalcResults& R, const std::string& Path) {
  return WriteDxf(Path, {R.ReinforcementDrawing.get(), R.StmDrawing.get()},
                  {0, StackedBelowOffset(*R.ReinforcementDrawing, *R.StmDrawing)});
}

}  // namespace

std::string FileStem(const std::string& Element) {
  std::string Stem = Element;
  std::replace(Stem.begin(), Stem.end(), ' ', '_');
  return Stem;
}

bool WriteProjectFiles(const TCalcResults& Results, const std::string& Dir, bool Json,
                       std::vector<std::string>& Written, std::string& Error) {
  std::error_code Ec;
  std::filesystem::create_directories(Dir, Ec);
  if (!std::filesystem::is_directory(Dir, Ec)) {
    Error = "Izlazna mapa se ne može stvoriti: " + Dir;
    return false;
  }
  const std::string Stem = JoinPath(Dir, FileStem(Results.Model->Input.Element));

  std::string Text;
  for (const std::string& Line : Results.ReportLines)
    Text += Line + "\n";
  const std::string TextPath = Stem + "_proracun.txt";
  if (!ReplaceFileContent(TextPath, Text, Error)) return false;
  Written.push_back(TextPath);

  const TReportImages Images = {JoinPath(Dir, kLogoPicture), JoinPath(Dir, kGeometryPicture),
                                JoinPath(Dir, kStmPicture), JoinPath(Dir, kReinforcementPicture)};
  if (!WritePictures(Results, Images, Written, Error)) return false;
  const std::string HtmlPath = Stem + "_proracun.htm";
  if (!WriteHtmlReport(Results, HtmlPath, Images, Error)) return false;
  Written.push_back(HtmlPath);

  const std::string DxfPath = Stem + "_armatura.dxf";
  if (!WriteDrawingsDxf(Results, DxfPath)) {
    Error = "DXF nije spremljen: " + DxfPath;
    return false;
  }
  Written.push_back(DxfPath);

  const std::string IfcPath = Stem + ".ifc";
  if (!WriteIfc(IfcPath, *Results.Design)) {
    Error = "IFC nije spremljen: " + IfcPath;
    return false;
  }
  Written.push_back(IfcPath);

  if (Json) {
    const std::string JsonPath = Stem + ".json";
    // Texts that are not UTF-8 are replaced rather than stopping the dump.
    const std::string Dump =
        ResultsJson(Results).dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!ReplaceFileContent(JsonPath, Dump, Error)) return false;
    Written.push_back(JsonPath);
  }
  return true;
}

}  // namespace kv
