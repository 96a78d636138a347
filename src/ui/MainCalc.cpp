// The main window's life and events: start-up and closing, the panel read into an
// input record and filled from one, the calculation run with its status line, and
// the error display of a command.

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <exception>

#include "platform/Clock.h"
#include "ui/KVCanvas.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

constexpr char kProjectExtension[] = "kvs";

std::string TextOf(const QLineEdit* Edit) {
  return Edit->text().toStdString();
}

// A length edit read in centimetres, in mm; an unreadable entry gives DefaultMm.
double LengthOf(const QLineEdit* Edit, double DefaultMm) {
  return 10 * TextToFloat(TextOf(Edit), DefaultMm / 10);
}

void SetText(QLineEdit* Edit, const std::string& Text) {
  Edit->setText(ToWideText(Text));
  Edit->setCursorPosition(0);  // a long text shows its beginning
}

// The project file among dropped files, or an empty text.
std::string DroppedProject(const QMimeData* Data) {
  if (!Data || !Data->hasUrls()) return {};
  for (const QUrl& url : Data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).suffix().compare(kProjectExtension, Qt::CaseInsensitive) == 0)
      return path.toStdString();
  }
  return {};
}

}  // namespace

TMainForm::TMainForm(TDialogs& Dialogs, QWidget* Parent) : QMainWindow(Parent), Dialogs(Dialogs) {
  BuildLayout();
  ConnectEvents();
  setAcceptDrops(true);
  SetCaption(ProgramTitle());
  TKVInput defaults;
  SetInputDefaults(defaults);
  InputToForm(defaults);
  InputChanged = false;
  RunCommand([this] { Calculate(); });
}

TMainForm::~TMainForm() {
  FreeResults();
}

void TMainForm::ConnectEvents() {
  for (QLineEdit* edit :
       {EditProject, EditElement, EditL, EditH, EditB, EditA, EditOpX, EditOpY, EditOpW, EditOpH, EditGkTop,
        EditQkTop, EditGkBottom, EditQkBottom, EditGammaG, EditGammaQ, EditCover, EditAlphaCC})
    connect(edit, &QLineEdit::textChanged, this, [this] { MarkInputChanged(); });
  connect(ComboClass, &QComboBox::currentIndexChanged, this, [this] { MarkInputChanged(); });
  connect(CheckOpening, &QCheckBox::clicked, this, [this] { OpeningClick(); });

  const auto command = [this](QPushButton* Button, void (TMainForm::*Command)()) {
    connect(Button, &QPushButton::clicked, this,
            [this, Command] { RunCommand([this, Command] { (this->*Command)(); }); });
  };
  command(NewButton, &TMainForm::NewProject);
  command(OpenButton, &TMainForm::OpenProject);
  command(SaveButton, &TMainForm::SaveProject);
  command(CalculateButton, &TMainForm::Calculate);
  command(ReportButton, &TMainForm::ReportCommand);
  command(DxfButton, &TMainForm::DxfCommand);
  command(IfcButton, &TMainForm::IfcCommand);

  GeometryBox->OnPointerMove = [this](const QPoint& Pos) { HoverDrawing(*GeometryBox, HotDimGeometry, Pos); };
  ReinforcementBox->OnPointerMove = [this](const QPoint& Pos) {
    HoverDrawing(*ReinforcementBox, HotDimReinforcement, Pos);
  };
  GeometryBox->OnButtonDown = [this](Qt::MouseButton Button, const QPoint& Pos) {
    RunCommand([&] { ClickDrawing(*GeometryBox, Button, Pos); });
  };
  ReinforcementBox->OnButtonDown = [this](Qt::MouseButton Button, const QPoint& Pos) {
    RunCommand([&] { ClickDrawing(*ReinforcementBox, Button, Pos); });
  };
}

void TMainForm::RunCommand(const std::function<void()>& Command) {
  // Qt cannot carry an error through its event loop, so the command that met it
  // shows it, as the platform's default error display would.
  try {
    Command();
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), TMessageKind::Error);
  }
}

TKVInput TMainForm::FormToInput() const {
  TKVInput input;
  SetInputDefaults(input);
  const TKVInput defaults = input;
  input.Project = TextOf(EditProject);
  input.Element = TextOf(EditElement);
  input.L = LengthOf(EditL, defaults.L);
  input.H = LengthOf(EditH, defaults.H);
  input.b = LengthOf(EditB, defaults.b);
  input.a = LengthOf(EditA, defaults.a);
  input.HasOpening = CheckOpening->isChecked();
  input.OpX = LengthOf(EditOpX, defaults.OpX);
  input.OpY = LengthOf(EditOpY, defaults.OpY);
  input.OpW = LengthOf(EditOpW, defaults.OpW);
  input.OpH = LengthOf(EditOpH, defaults.OpH);
  input.gkTop = TextToFloat(TextOf(EditGkTop), 0);
  input.qkTop = TextToFloat(TextOf(EditQkTop), 0);
  input.gkBottom = TextToFloat(TextOf(EditGkBottom), 0);
  input.qkBottom = TextToFloat(TextOf(EditQkBottom), 0);
  input.GammaG = TextToFloat(TextOf(EditGammaG), defaults.GammaG);
  input.GammaQ = TextToFloat(TextOf(EditGammaQ), defaults.GammaQ);
  input.AlphaCC = TextToFloat(TextOf(EditAlphaCC), defaults.AlphaCC);
  input.Cover = LengthOf(EditCover, defaults.Cover);
  input.ConcreteClass = ComboClass->currentIndex();
  return input;
}

void TMainForm::InputToForm(const TKVInput& Input) {
  SetText(EditProject, Input.Project);
  SetText(EditElement, Input.Element);
  const auto length = [](QLineEdit* Edit, double Mm) { SetText(Edit, CmText(Mm)); };
  const auto factor = [](QLineEdit* Edit, double Value) { SetText(Edit, FloatToTextComma(Value, 2)); };
  length(EditL, Input.L);
  length(EditH, Input.H);
  length(EditB, Input.b);
  length(EditA, Input.a);
  CheckOpening->setChecked(Input.HasOpening);
  length(EditOpX, Input.OpX);
  length(EditOpY, Input.OpY);
  length(EditOpW, Input.OpW);
  length(EditOpH, Input.OpH);
  factor(EditGkTop, Input.gkTop);
  factor(EditQkTop, Input.qkTop);
  factor(EditGkBottom, Input.gkBottom);
  factor(EditQkBottom, Input.qkBottom);
  factor(EditGammaG, Input.GammaG);
  factor(EditGammaQ, Input.GammaQ);
  length(EditCover, Input.Cover);
  factor(EditAlphaCC, Input.AlphaCC);
  const bool knownClass = Input.ConcreteClass >= 0 && Input.ConcreteClass < kConcreteClassCount;
  ComboClass->setCurrentIndex(knownClass ? Input.ConcreteClass : -1);
  OpeningClick();
}

TMethod TMainForm::Method() const {
  return RadioMethod->ItemIndex() == static_cast<int>(TMethod::Stiffness) ? TMethod::Stiffness
                                                                          : TMethod::Optimisation;
}

void TMainForm::MarkInputChanged() {
  InputChanged = true;
  ShowStatus(kInputChangedStatus);
}

void TMainForm::OpeningClick() {
  const bool enabled = CheckOpening->isChecked();
  for (QLineEdit* edit : {EditOpX, EditOpY, EditOpW, EditOpH})
    edit->setEnabled(enabled);
  MarkInputChanged();
}

void TMainForm::ShowStatus(const std::string& Text) {
  StatusLabel->setText(ToWideText("  " + Text));
  StatusLabel->repaint();
}

void TMainForm::SetCaption(const std::string& Text) {
  setWindowTitle(ToWideText(Text));
}

TMessageAnswer TMainForm::ShowMessageBox(const std::string& Text, TMessageKind Kind) {
  return Dialogs.MessageBox(this, kProgramName, Text, Kind);
}

void TMainForm::FreeResults() {
  kv::FreeResults(Results);
}

void TMainForm::Calculate() {
  const TKVInput input = FormToInput();
  FreeResults();
  TBusyCursor busy;
  ShowStatus(kCalcRunningStatus);
  const std::int64_t start = TickMs();
  std::string error;
  bool solved = false;
  try {
    solved = RunCalculation(input, Method(), Results, error);
  } catch (...) {
    // The pages must not keep showing what the failed run has freed.
    RepaintDrawingPages();
    MemoResults->clear();
    throw;
  }
  if (!solved) {
    busy.Release();
    ShowMessageBox(std::string(kCalcImpossible) + "\n" + error, TMessageKind::Error);
    FreeResults();
    ShowStatus(kInputErrorStatus);
    RepaintDrawingPages();
    MemoResults->clear();
    return;
  }
  ShowReportLines();
  InputChanged = false;
  ShowStatus(CompletionStatus(TickMs() - start, *Results.Model, *Results.Design));
  busy.Release();
  RepaintDrawingPages();
}

bool TMainForm::EnsureResults() {
  if (InputChanged || !Results.Model) Calculate();
  return Results.HasResults();
}

void TMainForm::ShowReportLines() {
  QString text;
  for (const std::string& line : Results.ReportLines) {
    text += ToWideText(line);
    text += QLatin1Char('\n');
  }
  MemoResults->setPlainText(text);
}

void TMainForm::RepaintDrawingPages() {
  for (TDrawingBox* box : {GeometryBox, StmBox, ReinforcementBox})
    box->update();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* Event) {
  if (!DroppedProject(Event->mimeData()).empty()) Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* Event) {
  const std::string path = DroppedProject(Event->mimeData());
  if (path.empty()) return;
  Event->acceptProposedAction();
  RunCommand([&] { OpenProjectFile(path); });
}

}  // namespace kv
