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
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace kv {

inline constexpr char kInputChangedStatus[] = "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.";
inline constexpr char kProjectChangedQuestion[] = "Projekt je promijenjen. Spremiti promjene?";

class TColumnTable;
class TDrawingBox;
class TRadioGroup;

// The window's smallest size: every command button and a useful part of the pages stay
// in view; the input panel scrolls.
inline constexpr int kWindowMinimumWidth = 770, kWindowMinimumHeight = 500;
// Where the window opens in the free area of a screen, Frame being the window system's
// border around it: at its own size (1280 x 820) where that fits, otherwise as large
// as the area allows but not below the smallest size; centred, the title bar in view.
QRect OpeningGeometry(const QRect& Available, const QMargins& Frame);

// The methods the panel offers, in the order of its choice, with their captions.
struct TMethodChoice {
  TMethod Method;
  const char* Caption;
};
inline constexpr TMethodChoice kMethodChoices[] = {
    {TMethod::Optimisation, "Optimizacija rešetke (LP)"},
    {TMethod::Stiffness, "Elastična iteracija krutosti"},
    {TMethod::StiffnessConverged, "Metoda pomaka do konvergencije"},
};

// The window's controls in the order of the layout, with one action per command that
// carries its caption, shortcut and tooltip; each command button triggers its action.
// Made by the layout; the window's widget tree owns them.
struct TMainFormControls {
  QAction *NewAction = nullptr, *OpenAction = nullptr, *SaveAction = nullptr, *CalculateAction = nullptr;
  QAction *ReportAction = nullptr, *DxfAction = nullptr, *IfcAction = nullptr;
  QPushButton *NewButton = nullptr, *OpenButton = nullptr, *SaveButton = nullptr;
  QPushButton *CalculateButton = nullptr, *ReportButton = nullptr, *DxfButton = nullptr, *IfcButton = nullptr;
  QLabel* StatusLabel = nullptr;
  QScrollArea* InputPanel = nullptr;
  QLineEdit *EditProject = nullptr, *EditElement = nullptr;
  QLineEdit *EditL = nullptr, *EditH = nullptr, *EditB = nullptr, *EditA = nullptr;
  QCheckBox* CheckOpening = nullptr;
  QLineEdit *EditOpX = nullptr, *EditOpY = nullptr, *EditOpW = nullptr, *EditOpH = nullptr;
  QLineEdit *EditGkTop = nullptr, *EditQkTop = nullptr, *EditGkBottom = nullptr, *EditQkBottom = nullptr;
  QLineEdit *EditGammaG = nullptr, *EditGammaQ = nullptr;
  TColumnTable* ColumnTable = nullptr;
  QCheckBox* CheckCombinations = nullptr;  // the unfavourable arrangements of the variable loads
  QComboBox* ComboClass = nullptr;
  QLineEdit *EditCover = nullptr, *EditAlphaCC = nullptr;
  TRadioGroup* RadioMethod = nullptr;
  QTabWidget* Pages = nullptr;
  TDrawingBox *GeometryBox = nullptr, *StmBox = nullptr, *ReinforcementBox = nullptr;
  // Above the STM page: the combination whose model StmBox shows, offered only when the
  // results hold several combinations.
  QWidget* CombinationBar = nullptr;
  QComboBox* ComboCombination = nullptr;
  QPlainTextEdit* MemoResults = nullptr;
  // The last run's warnings in full, one an item, under the pages; hidden when none.
  QListWidget* WarningList = nullptr;
};

// What the window keeps besides its controls, as it stands when asked.
struct TMainFormState {
  const TCalcResults& Results;  // of the last successful calculation
  bool InputChanged;
  const std::string& ProjectFileName;
  TDimId HotDimGeometry, HotDimReinforcement;
  bool ProjectChanged;  // since the project was last saved, opened or made new
};

class TMainForm : public QMainWindow {
 public:
  // Builds the window, fills the panel with the defaults and calculates them.
  explicit TMainForm(TDialogs& Dialogs, QWidget* Parent = nullptr);

  // Calculation run.
  void Calculate();
  // Calculates when the input changed or there are no results; true when there are.
  [[nodiscard]] bool EnsureResults();
  // Frees the drawings, the design and the model, and repaints the drawing pages; the
  // calculation run frees by itself before it starts and when it fails.
  void FreeResults();
  // Two blanks and Text in the status bar, painted at once; cut to the bar's width, the
  // whole text in its tooltip.
  void ShowStatus(const std::string& Text);

  // The panel as an input record (mm). A number field whose text is no number reads as
  // NaN, never as a default, a column-load cell as 0 (its plate depth as b): nothing
  // calculates or saves either (PanelIsReadable).
  TKVInput FormToInput() const;
  // The first number field of the panel whose text is no number, or nullptr; Error
  // then names it by its label, with the text: "Neispravan broj u polju „Debljina b“: abc".
  QLineEdit* UnreadableField(std::string& Error) const;
  // Shows an input record in the panel; marks the input changed.
  void InputToForm(const TKVInput& Input);
  // The method the panel's choice shows, and showing one there.
  TMethod Method() const;
  void ShowMethod(TMethod Method);

  void SetCaption(const std::string& Text);
  TMessageAnswer ShowMessageBox(const std::string& Text, TMessageKind Kind);

  // True when the panel or the method differs from the project as it was last saved,
  // opened or made new; an edit taken back is no change.
  bool ProjectChanged() const;
  // Before the project is given up: with changes, asks whether to save them. True when
  // the project may go (nothing changed, "Ne", or "Da" and it was saved).
  bool MayDiscardProject();

  // Commands, run by their actions. New and Open first ask about unsaved changes.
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
    return {Results, InputChanged, ProjectFileName, HotDimGeometry, HotDimReinforcement, ProjectChanged()};
  }

 protected:
  // Closing asks about unsaved changes; "Odustani" or a cancelled save keeps the window.
  void closeEvent(QCloseEvent* Event) override;
  // A window narrower than its own size packs the command buttons to the right.
  void resizeEvent(QResizeEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  // Layout.
  void BuildLayout();
  void BuildTopPanel(QWidget* Panel);
  void PlaceCommandButtons();
  void BuildInputPanel(QWidget* Panel);
  void BuildPages();
  // The STM page: the combination bar above the K1 and other-combination boxes.
  QWidget* BuildStmPage();
  void ConnectEvents();
  // True when every number field and every cell of the column loads can be read;
  // otherwise shows Lead, a line break and the first error, puts the focus on that
  // field or cell and returns false.
  [[nodiscard]] bool PanelIsReadable(const std::string& Lead);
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
  // The warnings of the last run in their list, which shows only when there are any.
  void ShowWarnings();
  // Project.
  void StartNewProject();
  // Saves the project with the save dialog; true when it was saved.
  [[nodiscard]] bool SaveProjectFile();
  // The panel and the method as they are now count as the saved project.
  void RememberSavedProject();
  // After a run: the combination choice lists the results' combinations and shows K1.
  void ResetCombinationChoice();
  // The STM page shows the model of combination Index (0 is K1).
  void ShowCombination(int Index);
  // The drawing of the combination the STM page shows; nullptr without results.
  const TDrawing* ShownStmDrawing() const;
  // Report.
  void SaveHtmlReport(const std::string& FileName, const TReportImages& Pictures);

  TMainFormControls Ui;
  // Results of the last successful calculation and the window's state; written only
  // by the window's own operations.
  TCalcResults Results;
  bool InputChanged = false;
  std::string ProjectFileName;
  // The project as last saved, opened or made new, to tell whether it changed since.
  TKVInput SavedInput;
  TMethod SavedMethod = TMethod::Optimisation;
  TDimId HotDimGeometry = kDimNone;
  TDimId HotDimReinforcement = kDimNone;
  QWidget* Logo = nullptr;
  // The combination the STM page shows, an index into Results.Combinations.
  std::size_t ShownCombination = 0;
  TDialogs& Dialogs;
};

}  // namespace kv
