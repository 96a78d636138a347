// The program's main window: the input panel in centimetres, the three drawings and
// the text report of the last calculation, the project, report and export commands,
// and the click-edit of the blue dimensions. Everything runs on the user-interface
// thread; the engine does the calculation, the window only shows and asks.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

#include "calc/KVCalc.h"
#include "design/KVTypes.h"
#include "drawing/KVDraw.h"
#include "report/KVReportCore.h"
#include "ui/KVDialogs.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace kv {

inline constexpr char kInputChangedStatus[] = "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.";

class TDrawingBox;
class TRadioGroup;

// The window's controls in the order of the layout, with one action per command that
// carries its caption, shortcut and tooltip; each command button triggers its action.
// Made by the layout; the window's widget tree owns them.
struct TMainFormControls {
  QAction *NewAction = nullptr, *OpenAction = nullptr, *SaveAction = nullptr, *CalculateAction = nullptr;
  QAction *ReportAction = nullptr, *DxfAction = nullptr, *IfcAction = nullptr;
  QPushButton *NewButton = nullptr, *OpenButton = nullptr, *SaveButton = nullptr;
  QPushButton *CalculateButton = nullptr, *ReportButton = nullptr, *DxfButton = nullptr, *IfcButton = nullptr;
  QLabel* StatusLabel = nullptr;
  QLineEdit *EditProject = nullptr, *EditElement = nullptr;
  QLineEdit *EditL = nullptr, *EditH = nullptr, *EditB = nullptr, *EditA = nullptr;
  QCheckBox* CheckOpening = nullptr;
  QLineEdit *EditOpX = nullptr, *EditOpY = nullptr, *EditOpW = nullptr, *EditOpH = nullptr;
  QLineEdit *EditGkTop = nullptr, *EditQkTop = nullptr, *EditGkBottom = nullptr, *EditQkBottom = nullptr;
  QLineEdit *EditGammaG = nullptr, *EditGammaQ = nullptr;
  QCheckBox* CheckPatterns = nullptr;  // the unfavourable arrangements of the variable loads
  QComboBox* ComboClass = nullptr;
  QLineEdit *EditCover = nullptr, *EditAlphaCC = nullptr;
  TRadioGroup* RadioMethod = nullptr;
  QTabWidget* Pages = nullptr;
  TDrawingBox *GeometryBox = nullptr, *StmBox = nullptr, *ReinforcementBox = nullptr;
  // Above the STM page: the combination whose model the page shows (K1 in StmBox, any
  // other in OtherStmBox), shown only when the results hold other combinations.
  QWidget* CombinationBar = nullptr;
  QComboBox* ComboCombination = nullptr;
  QStackedWidget* StmStack = nullptr;
  TDrawingBox* OtherStmBox = nullptr;
  QPlainTextEdit* MemoResults = nullptr;
};

// What the window keeps besides its controls, as it stands when asked.
struct TMainFormState {
  const TCalcResults& Results;  // of the last successful calculation
  bool InputChanged;
  const std::string& ProjectFileName;
  TDimId HotDimGeometry, HotDimReinforcement;
};

class TMainForm : public QMainWindow {
 public:
  // Builds the window, fills the panel with the defaults and calculates them.
  explicit TMainForm(TDialogs& Dialogs, QWidget* Parent = nullptr);

  // Calculation run.
  void Calculate();
  // Calculates when the input changed or there are no results; true when there are.
  bool EnsureResults();
  // Frees the drawings, the design and the model, and repaints the drawing pages; the
  // calculation run frees by itself before it starts and when it fails.
  void FreeResults();
  // Two blanks and Text in the status bar, painted at once.
  void ShowStatus(const std::string& Text);

  // The panel as an input record (mm): unreadable lengths and factors take their
  // defaults, unreadable loads 0.
  TKVInput FormToInput() const;
  // Shows an input record in the panel; marks the input changed.
  void InputToForm(const TKVInput& Input);
  TMethod Method() const;

  void SetCaption(const std::string& Text);
  TMessageAnswer ShowMessageBox(const std::string& Text, TMessageKind Kind);

  // Commands, run by their actions.
  void NewProject();
  void OpenProject();
  void SaveProject();
  void ReportCommand();
  void DxfCommand();
  void IfcCommand();
  // Reads a project file into the panel and calculates it; an unreadable file is
  // reported and leaves the window as it was.
  void OpenProjectFile(const std::string& Path);
  // Asks for a new value of an editable dimension and recalculates with it.
  void EditDimension(TDimId DimId);
  // Runs a command; an error it raises ends it and is shown in an error box.
  void RunCommand(const std::function<void()>& Command);

  // For tests and benchmarks: the controls, to type into, click and point at as a
  // user does, and the state, to read.
  const TMainFormControls& Controls() const { return Ui; }
  TMainFormState State() const {
    return {Results, InputChanged, ProjectFileName, HotDimGeometry, HotDimReinforcement};
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  // Layout.
  void BuildLayout();
  void BuildTopPanel(QWidget* Panel);
  void BuildInputPanel(QWidget* Panel);
  void BuildPages();
  // The STM page: the combination bar above the K1 and other-combination boxes.
  QWidget* BuildStmPage();
  void ConnectEvents();
  // Events.
  void MarkInputChanged();
  void OpeningClick();
  void HoverDrawing(TDrawingBox& Box, TDimId& HotDim, const QPoint& Pos);
  void ClickDrawing(TDrawingBox& Box, Qt::MouseButton Button, const QPoint& Pos);
  // After a run: the drawing pages show the slots' new drawings (or none).
  void RepaintDrawingPages();
  // After a failed run: the drawing pages and the results page show nothing.
  void ClearResultPages();
  void ShowReportLines();
  // After a run: the combination choice lists the results' combinations and shows K1.
  void ResetCombinationChoice();
  // The STM page shows the model of combination Index (0 is K1).
  void ShowCombination(int Index);
  // Report.
  void SaveHtmlReport(const std::string& FileName, const TReportImages& Pictures);

  TMainFormControls Ui;
  // Results of the last successful calculation and the window's state; written only
  // by the window's own operations.
  TCalcResults Results;
  bool InputChanged = false;
  std::string ProjectFileName;
  TDimId HotDimGeometry = kDimNone;
  TDimId HotDimReinforcement = kDimNone;
  // A copy of the other combination's drawing the STM page shows; none while it shows K1.
  std::unique_ptr<TDrawing> ShownOtherStm;
  TDialogs& Dialogs;
};

}  // namespace kv
