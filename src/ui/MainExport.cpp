// The report and export commands: the calculation report as a Word document or,
// without Word, as an HTML page with its pictures; the reinforcement and model
// drawings as DXF; the beam with its bars as IFC.

#include <filesystem>
#include <numeric>
#include <stdexcept>

#include "output/KVOutput.h"
#include "platform/Format.h"
#include "platform/System.h"
#include "report/KVWord.h"
#include "ui/KVControls.h"
#include "ui/KVReportFolder.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

constexpr char kReportFilter[] = "Word dokument (*.docx)|*.docx|Word 97-2003 (*.doc)|*.doc";
constexpr char kDxfFilter[] = "AutoCAD DXF (*.dxf)|*.dxf";
constexpr char kIfcFilter[] = "IFC 2x3 (*.ifc)|*.ifc";
constexpr char kReportSaved[] = "Izvještaj spremljen: ";

// Every bar of every position of the schedule.
int BarCount(const TReinfDesign& Design) {
  return std::accumulate(Design.Positions.begin(), Design.Positions.end(), 0,
                         [](int Sum, const TPosition& Position) { return Sum + Position.Count; });
}

}  // namespace

TWordReport TMainForm::CreateWordWriter() {
  auto writer = std::make_unique<TWordWriter>();
  TWordWriter& word = *writer;
  return {std::move(writer), [&word](const std::string& FileName, const std::string& HeaderText) {
            word.SaveAndShow(FileName, HeaderText);
          }};
}

void TMainForm::ReportCommand() {
  if (!EnsureResults()) return;
  // The calculated input is the panel's: any edit since would have recalculated.
  const TKVInput& input = Results.Model->Input;
  std::string fileName = ElementFileStem(input.Element) + "_proracun.docx";
  if (!Dialogs.SaveFileName(this, kReportFilter, "docx", fileName)) return;

  TBusyCursor busy;
  ShowStatus("Priprema slika ...");
  const std::string folder = ProgramTempFolder();
  const TReportImages pictures = ReportPicturePaths(folder, "kv", TPictureFormat::Bitmap);
  std::string error;
  if (!MakeFolder(folder, error) || !WriteReportPictures(Results, pictures, TPictureFormat::Bitmap, error)) {
    busy.Release();
    ShowMessageBox(error, TMessageKind::Error);
    return;
  }

  ShowStatus("Ispis u Word ...");
  TWordReport word;
  try {
    word = CreateWordWriter();
  } catch (const std::exception& wordError) {
    busy.Release();
    const std::string question = std::string("Microsoft Word nije dostupan (") + wordError.what() +
                                 ").\nSpremiti izvještaj kao HTML (otvara se u Wordu i pregledniku)?";
    if (ShowMessageBox(question, TMessageKind::Question) == TMessageAnswer::Yes)
      SaveHtmlReport(fileName, pictures);
    return;
  }
  WriteCalculationReport(*word.Writer, *Results.Model, *Results.Design, pictures);
  word.SaveAndShow(fileName, WordHeaderText(input));
  ShowStatus(kReportSaved + fileName);
}

void TMainForm::SaveHtmlReport(const std::string& FileName, const TReportImages& Pictures) {
  TBusyCursor busy;
  const std::string page = std::filesystem::path(FileName).replace_extension(".htm").string();
  const TReportImages copies = CopyPicturesInto(Pictures, std::filesystem::path(page).parent_path().string());
  std::string error;
  if (!WriteHtmlReport(Results, copies, page, error)) {
    busy.Release();
    ShowMessageBox(error, TMessageKind::Error);
    return;
  }
  const bool opened = OpenDocument(page, error);
  ShowStatus(kReportSaved + page);
  busy.Release();
  if (!opened) ShowMessageBox(error, TMessageKind::Warning);
}

void TMainForm::DxfCommand() {
  if (!EnsureResults()) return;
  std::string fileName = ElementFileStem(Results.Model->Input.Element) + "_armatura.dxf";
  if (!Dialogs.SaveFileName(this, kDxfFilter, "dxf", fileName)) return;
  TBusyCursor busy;
  std::string error;
  if (!WriteDrawingsDxf(Results, fileName, error)) {
    busy.Release();
    ShowMessageBox("DXF nije spremljen.\n" + error, TMessageKind::Error);
    return;
  }
  ShowStatus("DXF spremljen: " + fileName + "  (nacrt armature + STM model ispod, mjerilo 1:1 u mm)");
}

void TMainForm::IfcCommand() {
  if (!EnsureResults()) return;
  std::string fileName = ElementFileStem(Results.Model->Input.Element) + ".ifc";
  if (!Dialogs.SaveFileName(this, kIfcFilter, "ifc", fileName)) return;
  TBusyCursor busy;
  const int bars = BarCount(*Results.Design);
  std::string error;
  if (!WriteIfcModel(Results, fileName, error)) {
    busy.Release();
    ShowMessageBox("IFC nije spremljen.\n" + error, TMessageKind::Error);
    return;
  }
  ShowStatus(Format("IFC spremljen: %s  (nosač + %d šipki armature)", {fileName, bars}));
}

}  // namespace kv
