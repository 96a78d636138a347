// The main window's life and events: start-up and closing, the panel read into an
// input record and filled from one, the calculation run with its status line, and
// the error display of a command.

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QUrl>
#include <exception>
#include <limits>

#include "calc/KVProject.h"
#include "canvas/KVCanvas.h"
#include "platform/SystemError.h"
#include "ui/KVColumnTable.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

std::string TextOf(const QLineEdit* Edit) {
  return Edit->text().toStdString();
}

void SetText(QLineEdit* Edit, const std::string& Text) {
  Edit->setText(ToWideText(Text));
  Edit->setCursorPosition(0);  // a long text shows its beginning
}

// How a number edit of the panel is shown: a length in centimetres, or a load or a
// factor with 2 decimals. Every one is read the same way: a number with either decimal
// mark and blanks around it, or none at all.
enum class TFieldKind { Length, Decimal };

struct TNumberField {
  QLineEdit* TMainFormControls::*Edit;
  double TKVInput::*Value;
  TFieldKind Kind;
};

// In the order of the panel, which is the order their errors are found in.
constexpr TNumberField kNumberFields[] = {
    {&TMainFormControls::EditL, &TKVInput::L, TFieldKind::Length},
    {&TMainFormControls::EditH, &TKVInput::H, TFieldKind::Length},
    {&TMainFormControls::EditB, &TKVInput::b, TFieldKind::Length},
    {&TMainFormControls::EditA, &TKVInput::a, TFieldKind::Length},
    {&TMainFormControls::EditOpX, &TKVInput::OpX, TFieldKind::Length},
    {&TMainFormControls::EditOpY, &TKVInput::OpY, TFieldKind::Length},
    {&TMainFormControls::EditOpW, &TKVInput::OpW, TFieldKind::Length},
    {&TMainFormControls::EditOpH, &TKVInput::OpH, TFieldKind::Length},
    {&TMainFormControls::EditGkTop, &TKVInput::gkTop, TFieldKind::Decimal},
    {&TMainFormControls::EditQkTop, &TKVInput::qkTop, TFieldKind::Decimal},
    {&TMainFormControls::EditGkBottom, &TKVInput::gkBottom, TFieldKind::Decimal},
    {&TMainFormControls::EditQkBottom, &TKVInput::qkBottom, TFieldKind::Decimal},
    {&TMainFormControls::EditGammaG, &TKVInput::GammaG, TFieldKind::Decimal},
    {&TMainFormControls::EditGammaQ, &TKVInput::GammaQ, TFieldKind::Decimal},
    {&TMainFormControls::EditCover, &TKVInput::Cover, TFieldKind::Length},
    {&TMainFormControls::EditAlphaCC, &TKVInput::AlphaCC, TFieldKind::Decimal},
};

// The value of a number edit in the record's units; NaN when the text is no number.
double FieldValue(const std::string& Text, TFieldKind Kind) {
  double value = 0;
  if (!TextToNumber(Text, value)) return std::numeric_limits<double>::quiet_NaN();
  return Kind == TFieldKind::Length ? CmToMm(value) : value;
}

std::string FieldText(double Value, TFieldKind Kind) {
  return Kind == TFieldKind::Length ? CmText(Value) : FloatToTextComma(Value, 2);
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
  RunCommand([this] { StartNewProject(); });
}

void TMainForm::ConnectEvents() {
  const auto markChanged = [this] { MarkInputChanged(); };
  connect(Ui.EditProject, &QLineEdit::textChanged, this, markChanged);
  connect(Ui.EditElement, &QLineEdit::textChanged, this, markChanged);
  for (const TNumberField& field : kNumberFields)
    connect(Ui.*field.Edit, &QLineEdit::textChanged, this, markChanged);
  connect(Ui.ComboClass, &QComboBox::currentIndexChanged, this, markChanged);
  Ui.ColumnTable->OnChanged = markChanged;
  Ui.ColumnTable->NewLoad = [this] { return ProposedColumnLoad(FormToInput()); };
  connect(Ui.CheckOpening, &QCheckBox::clicked, this, [this] { OpeningClick(); });
  // Results of one method must not pass for the other's.
  for (int i = 0; i < Ui.RadioMethod->Count(); ++i)
    connect(Ui.RadioMethod->Item(i), &QRadioButton::toggled, this, [this](bool Chosen) {
      if (Chosen) MarkInputChanged();
    });
  connect(Ui.CheckCombinations, &QCheckBox::clicked, this, markChanged);

  const auto command = [this](QAction* Action, void (TMainForm::*Command)()) {
    connect(Action, &QAction::triggered, this,
            [this, Command] { RunCommand([this, Command] { (this->*Command)(); }); });
  };
  command(Ui.NewAction, &TMainForm::NewProject);
  command(Ui.OpenAction, &TMainForm::OpenProject);
  command(Ui.SaveAction, &TMainForm::SaveProject);
  command(Ui.CalculateAction, &TMainForm::Calculate);
  command(Ui.ReportAction, &TMainForm::ReportCommand);
  command(Ui.DxfAction, &TMainForm::DxfCommand);
  command(Ui.IfcAction, &TMainForm::IfcCommand);

  Ui.GeometryBox->OnPointerMove = [this](const QPoint& Pos) {
    HoverDrawing(*Ui.GeometryBox, HotDimGeometry, Pos);
  };
  Ui.ReinforcementBox->OnPointerMove = [this](const QPoint& Pos) {
    HoverDrawing(*Ui.ReinforcementBox, HotDimReinforcement, Pos);
  };
  Ui.GeometryBox->OnButtonDown = [this](Qt::MouseButton Button, const QPoint& Pos) {
    RunCommand([&] { ClickDrawing(*Ui.GeometryBox, Button, Pos); });
  };
  Ui.ReinforcementBox->OnButtonDown = [this](Qt::MouseButton Button, const QPoint& Pos) {
    RunCommand([&] { ClickDrawing(*Ui.ReinforcementBox, Button, Pos); });
  };
}

void TMainForm::RunCommand(const std::function<void()>& Command) {
  // Qt cannot carry an error through its event loop, so the command that met it
  // shows it, as the platform's default error display would.
  try {
    Command();
  } catch (const std::exception& error) {
    ShowMessageBox(ExceptionText(error), TMessageKind::Error);
  }
}

TKVInput TMainForm::FormToInput() const {
  TKVInput input;
  SetInputDefaults(input);
  input.Project = TextOf(Ui.EditProject);
  input.Element = TextOf(Ui.EditElement);
  for (const TNumberField& field : kNumberFields)
    input.*field.Value = FieldValue(TextOf(Ui.*field.Edit), field.Kind);
  input.HasOpening = Ui.CheckOpening->isChecked();
  input.PartialCombinations = Ui.CheckCombinations->isChecked();
  input.ConcreteClass = Ui.ComboClass->currentIndex();
  input.ColumnLoads = Ui.ColumnTable->Loads(input.b);
  return input;
}

void TMainForm::InputToForm(const TKVInput& Input) {
  SetText(Ui.EditProject, Input.Project);
  SetText(Ui.EditElement, Input.Element);
  for (const TNumberField& field : kNumberFields)
    SetText(Ui.*field.Edit, FieldText(Input.*field.Value, field.Kind));
  Ui.CheckOpening->setChecked(Input.HasOpening);
  Ui.CheckCombinations->setChecked(Input.PartialCombinations);
  const bool knownClass = Input.ConcreteClass >= 0 && Input.ConcreteClass < kConcreteClassCount;
  Ui.ComboClass->setCurrentIndex(knownClass ? Input.ConcreteClass : -1);
  Ui.ColumnTable->SetLoads(Input.ColumnLoads);
  OpeningClick();
}

QLineEdit* TMainForm::UnreadableField(std::string& Error) const {
  for (const TNumberField& field : kNumberFields) {
    QLineEdit* edit = Ui.*field.Edit;
    double value = 0;
    if (TextToNumber(TextOf(edit), value)) continue;
    // The field is named by its label as the panel shows it.
    QString label;
    for (const QLabel* candidate : findChildren<QLabel*>())
      if (candidate->buddy() == edit) label = candidate->text();
    Error = "Neispravan broj u polju „" + label.toStdString() + "“: " + TextOf(edit);
    return edit;
  }
  return nullptr;
}

bool TMainForm::PanelIsReadable(const std::string& Lead) {
  std::string error;
  QLineEdit* field = UnreadableField(error);
  // The table puts its own cell in view and the focus on it.
  if (!field && Ui.ColumnTable->Readable(error)) return true;
  ShowMessageBox(Lead + "\n" + error, TMessageKind::Error);
  if (!field) return false;
  // The field the user must mend, in view; an opening field with the opening unticked
  // takes no focus, so its check box does.
  QWidget* focus = field->isEnabled() ? static_cast<QWidget*>(field) : Ui.CheckOpening;
  Ui.InputPanel->ensureWidgetVisible(focus);
  focus->setFocus(Qt::OtherFocusReason);
  if (focus == field) field->selectAll();
  return false;
}

TMethod TMainForm::Method() const {
  const int item = Ui.RadioMethod->ItemIndex();
  return item >= 0 && item < static_cast<int>(std::size(kMethodChoices)) ? kMethodChoices[item].Method
                                                                         : TMethod::Optimisation;
}

void TMainForm::ShowMethod(TMethod Method) {
  for (int i = 0; i < static_cast<int>(std::size(kMethodChoices)); ++i)
    if (kMethodChoices[i].Method == Method) Ui.RadioMethod->SetItemIndex(i);
}

void TMainForm::MarkInputChanged() {
  InputChanged = true;
  ShowStatus(kInputChangedStatus);
}

void TMainForm::OpeningClick() {
  const bool enabled = Ui.CheckOpening->isChecked();
  for (QLineEdit* edit : {Ui.EditOpX, Ui.EditOpY, Ui.EditOpW, Ui.EditOpH})
    edit->setEnabled(enabled);
  MarkInputChanged();
}

void TMainForm::ShowStatus(const std::string& Text) {
  const QString text = ToWideText("  " + Text);
  // Filling the panel marks the input changed once per field: the same text again
  // needs no repaint.
  if (Ui.StatusLabel->text() == text) return;
  Ui.StatusLabel->setText(text);
  Ui.StatusLabel->setToolTip(ToWideText(Text));
  Ui.StatusLabel->repaint();
}

void TMainForm::SetCaption(const std::string& Text) {
  setWindowTitle(ToWideText(Text));
}

TMessageAnswer TMainForm::ShowMessageBox(const std::string& Text, TMessageKind Kind) {
  return Dialogs.MessageBox(this, kProgramName, Text, Kind);
}

void TMainForm::FreeResults() {
  kv::FreeResults(Results);
  RepaintDrawingPages();
  ShowWarnings();
}

void TMainForm::Calculate() {
  if (!PanelIsReadable(kCalcImpossible)) {
    // The pages must not show a design other than the one typed.
    kv::FreeResults(Results);
    ClearResultPages();
    ShowStatus(kInputErrorStatus);
    return;
  }
  const TKVInput input = FormToInput();
  TBusyCursor busy;
  ShowStatus(kCalcRunningStatus);
  std::string error;
  bool solved = false;
  try {
    // The run frees the earlier results first and leaves none when it fails.
    solved = RunCalculation(input, Method(), Results, error);
  } catch (...) {
    // The pages must not keep showing what the failed run has freed.
    ClearResultPages();
    throw;
  }
  if (!solved) {
    busy.Release();
    ShowMessageBox(std::string(kCalcImpossible) + "\n" + error, TMessageKind::Error);
    ShowStatus(kInputErrorStatus);
    ClearResultPages();
    return;
  }
  ShowReportLines();
  ShowWarnings();
  InputChanged = false;
  ShowStatus(Results.StatusText);
  busy.Release();
  RepaintDrawingPages();
}

bool TMainForm::EnsureResults() {
  if (InputChanged || !Results.HasResults()) Calculate();
  return Results.HasResults();
}

void TMainForm::ShowReportLines() {
  QString text;
  for (const std::string& line : Results.ReportLines) {
    text += ToWideText(line);
    text += QLatin1Char('\n');
  }
  Ui.MemoResults->setPlainText(text);
}

void TMainForm::ShowWarnings() {
  Ui.WarningList->clear();
  if (Results.Design)
    for (const std::string& warning : Results.Design->Warnings)
      Ui.WarningList->addItem(ToWideText(warning));
  Ui.WarningList->setVisible(Ui.WarningList->count() > 0);
}

void TMainForm::RepaintDrawingPages() {
  for (TDrawingBox* box : {Ui.GeometryBox, Ui.StmBox, Ui.ReinforcementBox})
    box->DrawingChanged();
  ResetCombinationChoice();
}

void TMainForm::ClearResultPages() {
  RepaintDrawingPages();
  Ui.MemoResults->clear();
  ShowWarnings();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* Event) {
  if (!DroppedProject(Event->mimeData()).empty()) Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* Event) {
  const std::string path = DroppedProject(Event->mimeData());
  if (path.empty()) return;
  Event->acceptProposedAction();
  RunCommand([&] {
    if (MayDiscardProject()) OpenProjectFile(path);
  });
}

void TMainForm::closeEvent(QCloseEvent* Event) {
  bool mayClose = false;
  RunCommand([&] { mayClose = MayDiscardProject(); });
  if (mayClose)
    Event->accept();
  else
    Event->ignore();
}

}  // namespace kv
