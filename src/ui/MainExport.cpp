// The report and export commands: the calculation report as a Word document or,
// without Word, as an HTML page with its pictures; the reinforcement and model
// drawings as DXF; the beam with its bars as IFC.

#include <filesystem>
#include <utility>

#include "output/KVOutput.h"
#include "platform/Format.h"
#include "platform/System.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

constexpr char kReportFilter[] = "Word dokument (*.docx)|*.docx";
constexpr char kDxfFilter[] = "AutoCAD DXF (*.dxf)|*.dxf";
constexpr char kIfcFilter[] = "IFC 2x3 (*.ifc)|*.ifc";
constexpr char kReportSaved[] = "Izvještaj spremljen: ";
constexpr char kReportWithoutPicture[] =
    "HTML izvještaj je spremljen, ali bez slike koja se nije mogla kopirati uz njega: ";

}  // namespace

void TMainForm::ReportCommand() {
  if (!EnsureResults()) return;
  // The calculated input is the panel's: any edit since would have recalculated.
  const TKVInput& input = Results.Model().Input;
  std::string fileName = ElementFileStem(input.Element) + kWordReportEnding;
  if (!Dialogs.SaveFileName(this, kReportFilter, "docx", fileName)) return;
  // The document is always Office Open XML, whatever ending was typed; a file the new
  // name would replace is replaced only when the user says so.
  if (const std::string typed = std::exchange(fileName, WordReportFileName(fileName));
      typed != fileName && std::filesystem::exists(fileName) &&
      ShowMessageBox("Datoteka " + fileName + " već postoji. Zamijeniti je?", TMessageKind::Question) !=
          TMessageAnswer::Yes)
    return;

  TBusyCursor busy;
  ShowStatus("Priprema slika ...");
  // The pictures go into the run's private folder, removed with it when the program ends.
  std::string folder, error;
  if (!ProgramTempFolder(folder, error)) {
    busy.Release();
    ShowMessageBox(error, TMessageKind::Error);
    return;
  }
  const TReportImages pictures = ReportPicturePaths(folder, "kv", TPictureFormat::Bitmap, Results);
  TFileContents painted;
  if (!WriteReportPictures(Results, pictures, TPictureFormat::Bitmap, painted, error)) {
    busy.Release();
    ShowMessageBox(error, TMessageKind::Error);
    return;
  }

  ShowStatus("Ispis u Word ...");
  TWordFailure failure;
  if (!WriteWordReport(Results, pictures, painted, fileName, error, failure)) {
    busy.Release();
    if (failure != TWordFailure::NotStarted) {
      ShowMessageBox(error, TMessageKind::Error);
      return;
    }
    const std::string question = error + "\nSpremiti izvještaj kao HTML (otvara se u Wordu i pregledniku)?";
    if (ShowMessageBox(question, TMessageKind::Question) == TMessageAnswer::Yes)
      SaveHtmlReport(fileName, pictures);
    return;
  }
  ShowStatus(kReportSaved + fileName);
}

void TMainForm::SaveHtmlReport(const std::string& FileName, const TReportImages& Pictures) {
  TBusyCursor busy;
  const std::string page = std::filesystem::path(FileName).replace_extension(".htm").string();
  TReportImages copies;
  std::string error, copyError;
  // A picture that could not be copied leaves a gap in the page, not a lost report:
  // the page is written all the same, and the user is told which picture is missing.
  const bool copied =
      CopyReportPictures(Pictures, std::filesystem::path(page).parent_path().string(), copies, copyError);
  if (!WriteHtmlReport(Results, copies, page, error)) {
    busy.Release();
    ShowMessageBox(error, TMessageKind::Error);
    return;
  }
  const bool opened = OpenDocument(page, error);
  ShowStatus(kReportSaved + page);
  busy.Release();
  if (!copied) ShowMessageBox(kReportWithoutPicture + copyError, TMessageKind::Warning);
  if (!opened) ShowMessageBox(error, TMessageKind::Warning);
}

void TMainForm::DxfCommand() {
  if (!EnsureResults()) return;
  std::string fileName = ElementFileStem(Results.Model().Input.Element) + kDxfEnding;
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
  std::string fileName = ElementFileStem(Results.Model().Input.Element) + kIfcEnding;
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
