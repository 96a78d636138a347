// The project commands: a new project from the defaults, opening a project file,
// and saving the panel into one.

#include <filesystem>

#include "calc/KVProject.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

constexpr char kOpenFilter[] = "Korvan STM (*.kvs)|*.kvs|Sve datoteke (*.*)|*.*";
constexpr char kSaveFilter[] = "Korvan STM (*.kvs)|*.kvs";

std::string ProjectCaption(const std::string& Path) {
  return ProgramTitle() + " - " + std::filesystem::path(Path).filename().string();
}

}  // namespace

void TMainForm::NewProject() {
  TKVInput input;
  SetInputDefaults(input);
  InputToForm(input);
  ProjectFileName.clear();
  Calculate();
}

void TMainForm::OpenProject() {
  std::string path;
  if (!Dialogs.OpenFileName(this, kOpenFilter, path)) return;
  OpenProjectFile(path);
}

void TMainForm::OpenProjectFile(const std::string& Path) {
  TKVInput input;
  TMethod method = TMethod::Optimisation;
  std::string error;
  if (!ReadProjectFile(Path, input, method, error)) {
    ShowMessageBox(error, TMessageKind::Error);
    return;
  }
  Ui.RadioMethod->SetItemIndex(static_cast<int>(method));
  InputToForm(input);
  ProjectFileName = Path;
  SetCaption(ProjectCaption(Path));
  Calculate();
}

void TMainForm::SaveProject() {
  // A cell that holds no number has no value to save.
  if (!ColumnLoadsReadable("Projekt nije spremljen:")) return;
  std::string path = ProjectFileName;
  if (!Dialogs.SaveFileName(this, kSaveFilter, kProjectExtension, path)) return;
  std::string error;
  if (!WriteProjectFile(path, FormToInput(), Method(), error)) {
    ShowMessageBox(error, TMessageKind::Error);
    return;
  }
  ProjectFileName = path;
  SetCaption(ProjectCaption(path));
  ShowStatus("Spremljeno: " + path);
}

}  // namespace kv
