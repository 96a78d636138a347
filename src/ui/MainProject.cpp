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

bool TMainForm::ProjectChanged() const {
  return !(FormToInput() == SavedInput) || Method() != SavedMethod;
}

void TMainForm::RememberSavedProject() {
  SavedInput = FormToInput();
  SavedMethod = Method();
}

bool TMainForm::MayDiscardProject() {
  if (!ProjectChanged()) return true;
  switch (ShowMessageBox(kProjectChangedQuestion, TMessageKind::QuestionWithCancel)) {
    case TMessageAnswer::Yes:
      return SaveProjectFile();
    case TMessageAnswer::No:
      return true;
    default:
      return false;
  }
}

void TMainForm::NewProject() {
  if (MayDiscardProject()) StartNewProject();
}

void TMainForm::StartNewProject() {
  TKVInput input;
  SetInputDefaults(input);
  InputToForm(input);
  ProjectFileName.clear();
  RememberSavedProject();
  Calculate();
}

void TMainForm::OpenProject() {
  if (!MayDiscardProject()) return;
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
  ShowMethod(method);
  InputToForm(input);
  ProjectFileName = Path;
  SetCaption(ProjectCaption(Path));
  // As the panel shows it: a value it rounds is saved as shown.
  RememberSavedProject();
  Calculate();
}

void TMainForm::SaveProject() {
  // The command's outcome is shown by SaveProjectFile; only giving up a project asks it.
  static_cast<void>(SaveProjectFile());
}

bool TMainForm::SaveProjectFile() {
  // A field that holds no number has no value to save.
  if (!PanelIsReadable("Projekt nije spremljen:")) return false;
  std::string path = ProjectFileName;
  if (!Dialogs.SaveFileName(this, kSaveFilter, kProjectExtension, path)) return false;
  std::string error;
  if (!WriteProjectFile(path, FormToInput(), Method(), error)) {
    ShowMessageBox(error, TMessageKind::Error);
    return false;
  }
  RememberSavedProject();
  ProjectFileName = path;
  SetCaption(ProjectCaption(path));
  ShowStatus("Spremljeno: " + path);
  return true;
}

}  // namespace kv
