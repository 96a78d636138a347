// The files of one calculated project, written one after another into one folder.

#include "batch/KVBatch.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "output/KVOutput.h"
#include "platform/SafeFile.h"

namespace kv {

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
  const std::string Stem = (std::filesystem::path(Dir) / FileStem(Results.Model->Input.Element)).string();

  const std::string TextPath = Stem + "_proracun.txt";
  if (!WriteTextReport(Results, TextPath, Error)) return false;
  Written.push_back(TextPath);

  const TReportImages Images = ReportPicturePaths(Dir, "kv", TPictureFormat::Bitmap);
  if (!WriteReportPictures(Results, Images, TPictureFormat::Bitmap, Error)) return false;
  for (const std::string* Picture : {&Images.Logo, &Images.Geometry, &Images.StmModel, &Images.Reinforcement})
    Written.push_back(*Picture);
  const std::string HtmlPath = Stem + "_proracun.htm";
  if (!WriteHtmlReport(Results, Images, HtmlPath, Error)) return false;
  Written.push_back(HtmlPath);

  const std::string DxfPath = Stem + "_armatura.dxf";
  if (!WriteDrawingsDxf(Results, DxfPath, Error)) return false;
  Written.push_back(DxfPath);

  const std::string IfcPath = Stem + ".ifc";
  if (!WriteIfcModel(Results, IfcPath, Error)) return false;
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
