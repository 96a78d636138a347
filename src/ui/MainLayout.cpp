// The main window's controls, built in code at fixed pixel positions: the top panel
// with the logo and the command buttons, the scrolling input panel, the four pages
// and the status bar.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "canvas/KVCanvas.h"
#include "ui/KVColumnTable.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

constexpr int kWindowWidth = 1280, kWindowHeight = 820;
constexpr int kTopPanelHeight = 58;
constexpr int kInputPanelWidth = 300;

// The warning list under the pages: about five lines of text, then it scrolls.
constexpr int kWarningListHeight = 90;

// Faces in order of preference: the window's own face first, then the installed
// faces closest to it in width, so the captions fit the fixed control sizes.
const QStringList kWindowFaces = {"Tahoma", "Liberation Sans", "DejaVu Sans"};
constexpr int kWindowPointSize = 8;
const QStringList kMemoFaces = {"Courier New", "Liberation Mono", "DejaVu Sans Mono"};
constexpr int kMemoPointSize = 9;

// Command buttons on the top panel; in a window too narrow for their own places they
// line up against the right edge this far apart.
constexpr int kButtonTop = 14, kButtonWidth = 104, kButtonHeight = 30;
constexpr int kPackedButtonGap = 4, kTopPanelMargin = 6;
constexpr int kLogoLeft = 6, kLogoTop = 4, kLogoWidth = 330, kLogoHeight = 50;
// The logo is left out when less than this much room is left of the buttons.
constexpr int kLogoNarrowest = 60;
// The window system's border when it is not known yet (before the window is shown):
// side borders and a title bar.
constexpr QMargins kFrameAllowance(8, 32, 8, 8);

// A command of the top panel: its action's caption, shortcut and what it does (for its
// tooltip, which names the shortcut; none without one), and its button's left edge.
struct TCommandButton {
  const char* Caption;
  int Left;
  QKeyCombination Keys;
  const char* Purpose;
  QAction* TMainFormControls::*Action;
  QPushButton* TMainFormControls::*Button;
};

using TUi = TMainFormControls;
const TCommandButton kCommandButtons[] = {
    {"Novi", 350, Qt::CTRL | Qt::Key_N, "Novi projekt", &TUi::NewAction, &TUi::NewButton},
    {"Otvori...", 458, Qt::CTRL | Qt::Key_O, "Otvori projekt", &TUi::OpenAction, &TUi::OpenButton},
    {"Spremi...", 566, Qt::CTRL | Qt::Key_S, "Spremi projekt", &TUi::SaveAction, &TUi::SaveButton},
    {"PRORAČUN", 690, Qt::Key_F9, "Pokreni proračun", &TUi::CalculateAction, &TUi::CalculateButton},
    {"Izvještaj (Word)", 814, {}, nullptr, &TUi::ReportAction, &TUi::ReportButton},
    {"Izvoz DXF", 922, {}, nullptr, &TUi::DxfAction, &TUi::DxfButton},
    {"Izvoz IFC", 1030, {}, nullptr, &TUi::IfcAction, &TUi::IfcButton},
};

// Group boxes of the input panel: left edge, width, the gap between boxes, and the
// rows, 24 pixels apart below a 22 pixel caption band.
constexpr int kBoxLeft = 6, kBoxWidth = 268, kBoxGap = 6;
constexpr int kRowPitch = 24, kBoxCaptionBand = 22;
constexpr int kRowLabelTop = 20, kRowEditTop = 17, kRowLabelLeft = 10;
constexpr int kLabelHeight = 16, kEditHeight = 21;
constexpr int kEditRight = 220;  // edits end here, whatever the label width
constexpr int kUnitLeft = 224, kUnitWidth = 40;
// A check box with a long caption takes the box's width but for the frame.
constexpr int kWideCheckLeft = 8, kWideCheckWidth = 256;
// The method group holds its three choices (items 20 pixels apart below the caption);
// the hint starts 6 pixels below it.
constexpr int kRadioHeight = 82, kHintOffset = 88, kHintLeft = 8, kHintWidth = 262, kHintHeight = 90;

constexpr char kHint[] =
    "HRN EN 1992-1-1:2013 + NA. Beton i armatura B500B. Koordinate otvora mjere se od lijevog i donjeg ruba "
    "nosača. Plave kote na crtežu (Geometrija, Nacrt armature) mogu se mijenjati klikom.";

QString Wide(const char* Text) {
  return QString::fromUtf8(Text);
}

QFont FontOf(const QStringList& Faces, int PointSize, QFont::StyleHint Hint) {
  QFont font;
  font.setFamilies(Faces);
  font.setStyleHint(Hint);
  font.setPointSize(PointSize);
  return font;
}

// One row of a group box: a label, an edit and, when given, a unit.
struct TRow {
  const char* Label;
  int LabelWidth;
  const char* Unit;
  QLineEdit* TMainFormControls::*Edit;
};

QGroupBox* NewGroupBox(QWidget* Panel, const char* Title, int Rows, int& Top) {
  auto* box = new QGroupBox("  " + Wide(Title) + "  ", Panel);
  const int height = Rows * kRowPitch + kBoxCaptionBand;
  box->setGeometry(kBoxLeft, Top, kBoxWidth, height);
  Top += height + kBoxGap;
  return box;
}

QLabel* NewLabel(QWidget* Parent, const char* Text, int Left, int Top, int Width) {
  auto* label = new QLabel(Wide(Text), Parent);
  label->setGeometry(Left, Top, Width, kLabelHeight);
  return label;
}

}  // namespace

QRect OpeningGeometry(const QRect& Available, const QMargins& Frame) {
  const QRect inside = Available.marginsRemoved(Frame);
  const QSize size(std::max(kWindowMinimumWidth, std::min(kWindowWidth, inside.width())),
                   std::max(kWindowMinimumHeight, std::min(kWindowHeight, inside.height())));
  QRect window(QPoint(), size);
  window.moveCenter(inside.center());
  // A window larger than the area keeps its title bar and left edge in view.
  window.moveTopLeft(QPoint(std::max(window.left(), inside.left()), std::max(window.top(), inside.top())));
  return window;
}

void TMainForm::BuildLayout() {
  setFont(FontOf(kWindowFaces, kWindowPointSize, QFont::SansSerif));
  setMinimumSize(kWindowMinimumWidth, kWindowMinimumHeight);
  const QScreen* screen = this->screen();
  setGeometry(screen ? OpeningGeometry(screen->availableGeometry(), kFrameAllowance)
                     : QRect(0, 0, kWindowWidth, kWindowHeight));

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  auto* top = new QWidget(central);
  top->setFixedHeight(kTopPanelHeight);
  top->setAutoFillBackground(true);
  QPalette white = top->palette();
  white.setColor(QPalette::Window, Qt::white);
  top->setPalette(white);
  column->addWidget(top);
  BuildTopPanel(top);

  Ui.StatusLabel = new TElidedLabel(this);
  statusBar()->addWidget(Ui.StatusLabel, 1);

  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  column->addLayout(row, 1);
  Ui.InputPanel = new QScrollArea(central);
  Ui.InputPanel->setFixedWidth(kInputPanelWidth);
  Ui.InputPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Ui.InputPanel->verticalScrollBar()->setTracking(true);
  auto* panel = new QWidget();
  BuildInputPanel(panel);
  Ui.InputPanel->setWidget(panel);
  row->addWidget(Ui.InputPanel);

  auto* pagesColumn = new QVBoxLayout();
  pagesColumn->setSpacing(0);
  row->addLayout(pagesColumn, 1);
  Ui.Pages = new QTabWidget(central);
  pagesColumn->addWidget(Ui.Pages, 1);
  BuildPages();
  Ui.WarningList = new QListWidget(central);
  Ui.WarningList->setWordWrap(true);
  Ui.WarningList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  Ui.WarningList->setMaximumHeight(kWarningListHeight);
  Ui.WarningList->setFocusPolicy(Qt::NoFocus);
  Ui.WarningList->hide();
  pagesColumn->addWidget(Ui.WarningList);
}

void TMainForm::BuildTopPanel(QWidget* Panel) {
  Logo = new TLogoBox(Panel);
  Logo->setGeometry(kLogoLeft, kLogoTop, kLogoWidth, kLogoHeight);
  for (const TCommandButton& command : kCommandButtons) {
    auto* action = new QAction(Wide(command.Caption), this);
    auto* button = new QPushButton(action->text(), Panel);
    button->setGeometry(command.Left, kButtonTop, kButtonWidth, kButtonHeight);
    if (command.Purpose) {
      action->setShortcut(command.Keys);
      action->setToolTip(Wide(command.Purpose) + " (" + action->shortcut().toString() + ")");
      button->setToolTip(action->toolTip());
    }
    // The window holds the action, so its shortcut works wherever the focus is.
    addAction(action);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    Ui.*command.Action = action;
    Ui.*command.Button = button;
  }
  QFont bold = Ui.CalculateButton->font();
  bold.setBold(true);
  Ui.CalculateButton->setFont(bold);
}

void TMainForm::PlaceCommandButtons() {
  // The top panel spans the window from edge to edge.
  const int width = this->width();
  const int count = static_cast<int>(std::size(kCommandButtons));
  const TCommandButton& last = kCommandButtons[count - 1];
  const bool ownPlaces = width >= last.Left + kButtonWidth + kTopPanelMargin;
  const int packedLeft = std::max(
      kTopPanelMargin, width - kTopPanelMargin - count * kButtonWidth - (count - 1) * kPackedButtonGap);
  for (int i = 0; i < count; ++i) {
    const int left = ownPlaces ? kCommandButtons[i].Left : packedLeft + i * (kButtonWidth + kPackedButtonGap);
    (Ui.*kCommandButtons[i].Button)->move(left, kButtonTop);
  }
  const int logoRoom = (ownPlaces ? kCommandButtons[0].Left : packedLeft) - kLogoLeft - kTopPanelMargin;
  Logo->resize(std::min(kLogoWidth, logoRoom), kLogoHeight);
  Logo->setVisible(logoRoom >= kLogoNarrowest);
}

void TMainForm::resizeEvent(QResizeEvent* Event) {
  QMainWindow::resizeEvent(Event);
  PlaceCommandButtons();
}

void TMainForm::BuildInputPanel(QWidget* Panel) {
  int top = kBoxGap;
  const auto addRows = [&](QGroupBox* Box, int FirstRow, std::initializer_list<TRow> Rows) {
    int r = FirstRow;
    for (const TRow& row : Rows) {
      QLabel* label = NewLabel(Box, row.Label, kRowLabelLeft, r * kRowPitch + kRowLabelTop, row.LabelWidth);
      auto* edit = new QLineEdit(Box);
      label->setBuddy(edit);  // names the field in its messages
      edit->setGeometry(row.LabelWidth + kRowLabelLeft, r * kRowPitch + kRowEditTop,
                        kEditRight - row.LabelWidth, kEditHeight);
      Ui.*row.Edit = edit;
      if (row.Unit) NewLabel(Box, row.Unit, kUnitLeft, r * kRowPitch + kRowLabelTop, kUnitWidth);
      ++r;
    }
  };

  addRows(NewGroupBox(Panel, "Projekt", 2, top), 0,
          {{"Projekt", 70, nullptr, &TMainFormControls::EditProject},
           {"Element", 70, nullptr, &TMainFormControls::EditElement}});
  addRows(NewGroupBox(Panel, "Geometrija nosača", 4, top), 0,
          {{"Ukupna duljina L", 140, "cm", &TMainFormControls::EditL},
           {"Visina H", 140, "cm", &TMainFormControls::EditH},
           {"Debljina b", 140, "cm", &TMainFormControls::EditB},
           {"Duljina oslonca a", 140, "cm", &TMainFormControls::EditA}});

  QGroupBox* opening = NewGroupBox(Panel, "Otvor", 5, top);
  Ui.CheckOpening = new QCheckBox(Wide("Nosač ima otvor"), opening);
  Ui.CheckOpening->setGeometry(10, 19, 200, 18);
  addRows(opening, 1,
          {{"x lijevog ruba otvora", 140, "cm", &TMainFormControls::EditOpX},
           {"y donjeg ruba otvora", 140, "cm", &TMainFormControls::EditOpY},
           {"Širina otvora", 140, "cm", &TMainFormControls::EditOpW},
           {"Visina otvora", 140, "cm", &TMainFormControls::EditOpH}});

  QGroupBox* loads = NewGroupBox(Panel, "Opterećenje (karakteristično)", 7, top);
  addRows(loads, 0,
          {{"g,k gornji rub", 140, "kN/m", &TMainFormControls::EditGkTop},
           {"q,k gornji rub", 140, "kN/m", &TMainFormControls::EditQkTop},
           {"g,k donji rub (obješeno)", 140, "kN/m", &TMainFormControls::EditGkBottom},
           {"q,k donji rub (obješeno)", 140, "kN/m", &TMainFormControls::EditQkBottom},
           {"Faktor gama,G", 140, nullptr, &TMainFormControls::EditGammaG},
           {"Faktor gama,Q", 140, nullptr, &TMainFormControls::EditGammaQ}});
  Ui.CheckCombinations = new QCheckBox(Wide("Nepovoljni raspored promjenjivog opterećenja"), loads);
  Ui.CheckCombinations->setGeometry(kWideCheckLeft, 6 * kRowPitch + 19, kWideCheckWidth, 18);

  Ui.ColumnTable = new TColumnTable(Panel);
  Ui.ColumnTable->setGeometry(kBoxLeft, top, kBoxWidth, TColumnTable::GroupHeight());
  top += TColumnTable::GroupHeight() + kBoxGap;

  QGroupBox* material = NewGroupBox(Panel, "Materijal", 3, top);
  NewLabel(material, "Razred betona", kRowLabelLeft, kRowLabelTop, 130);
  Ui.ComboClass = new QComboBox(material);
  Ui.ComboClass->setGeometry(150, 17, 70, 21);
  for (const char* name : ConcreteClassNames)
    Ui.ComboClass->addItem(Wide(name));
  addRows(material, 1,
          {{"Zaštitni sloj c", 140, "cm", &TMainFormControls::EditCover},
           {"Koeficijent alfa,cc", 140, nullptr, &TMainFormControls::EditAlphaCC}});

  QStringList methods;
  for (const TMethodChoice& choice : kMethodChoices)
    methods << Wide(choice.Caption);
  Ui.RadioMethod = new TRadioGroup(Wide(" Metoda STM "), methods, Panel);
  Ui.RadioMethod->setGeometry(kBoxLeft, top, kBoxWidth, kRadioHeight);
  ShowMethod(TMethod::Optimisation);

  auto* hint = new QLabel(Wide(kHint), Panel);
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint->setGeometry(kHintLeft, top + kHintOffset, kHintWidth, kHintHeight);

  Panel->setFixedSize(kBoxLeft + kBoxWidth + kBoxGap, top + kHintOffset + kHintHeight + kBoxGap);
  // Last, so that it covers every control of the panel.
  (new TWheelGuard(Panel))->Guard(Panel);
}

void TMainForm::BuildPages() {
  Ui.GeometryBox =
      new TDrawingBox([this] { return Results.GeometryDrawing.get(); }, &HotDimGeometry, Ui.Pages);
  Ui.StmBox = new TDrawingBox([this] { return ShownStmDrawing(); }, nullptr, Ui.Pages);
  Ui.ReinforcementBox =
      new TDrawingBox([this] { return Results.ReinforcementDrawing.get(); }, &HotDimReinforcement, Ui.Pages);
  Ui.MemoResults = new QPlainTextEdit(Ui.Pages);
  Ui.MemoResults->setReadOnly(true);
  Ui.MemoResults->setLineWrapMode(QPlainTextEdit::NoWrap);
  Ui.MemoResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Ui.MemoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont memoFont = FontOf(kMemoFaces, kMemoPointSize, QFont::TypeWriter);
  memoFont.setFixedPitch(true);
  Ui.MemoResults->setFont(memoFont);

  Ui.Pages->addTab(Ui.GeometryBox, Wide("Geometrija"));
  Ui.Pages->addTab(BuildStmPage(), Wide("STM model"));
  Ui.Pages->addTab(Ui.ReinforcementBox, Wide("Nacrt armature"));
  Ui.Pages->addTab(Ui.MemoResults, Wide("Rezultati"));
  Ui.Pages->setCurrentIndex(0);
}

}  // namespace kv
