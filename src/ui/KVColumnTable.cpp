// The table of column loads in the input panel.

#include "ui/KVColumnTable.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "drawing/KVDraw.h"
#include "platform/Format.h"

namespace kv {

namespace {

// The table's columns are the fields of a column load: lengths in centimetres (mm in the
// record), loads in kN with 2 decimals, as the panel's loads.
constexpr const auto& kFields = kColumnLoadFields;
// Integer count of the table's columns, used both for the widget's column count and to split the
// table width among them.
constexpr int kFieldCount = static_cast<int>(std::size(kFields));

// Layout in pixels, for a group 268 wide like the panel's others: the table below the
// 20 pixel caption band with its row-number header, rows and header band, and the two
// command buttons below it.
constexpr int kTableLeft = 8, kTableTop = 20, kTableWidth = 252;
constexpr int kRowNumberWidth = 18, kRowHeight = 20, kHeaderHeight = 20;
constexpr int kFrameAllowance = 4;  // the table's frame, both sides together
// The table is tall enough for its header and kMaxColumnLoads rows at once, so even a full table
// needs no vertical scrolling; each extra allowed load adds 20 pixels.
constexpr int kTableHeight = kHeaderHeight + kMaxColumnLoads * kRowHeight + kFrameAllowance;
constexpr int kButtonGap = 5, kButtonWidth = 80, kButtonHeight = 23, kBottomMargin = 8;
// Width left after the row-number header and frame, 252 - 18 - 4 = 230, shared equally; integer
// division leaves any remainder unused.
constexpr int kColumnWidth = (kTableWidth - kRowNumberWidth - kFrameAllowance) / kFieldCount;

// "x [cm]", "Gk [kN]".
QString HeaderText(const TColumnLoadField& Field) {
  return QString::fromStdString(std::string(Field.Name) + (Field.Length ? " [cm]" : " [kN]"));
}

QString CellText(double Value, const TColumnLoadField& Field) {
  return QString::fromStdString(Field.Length ? CmText(Value) : FloatToTextComma(Value, 2));
}

}  // namespace

TColumnTable::TColumnTable(QWidget* Parent) : QGroupBox(QString::fromUtf8("  Koncentrirane sile  "), Parent) {
  Table = new QTableWidget(0, kFieldCount, this);
  Table->setGeometry(kTableLeft, kTableTop, kTableWidth, kTableHeight);
  for (int i = 0; i < kFieldCount; ++i)
    Table->setHorizontalHeaderItem(i, new QTableWidgetItem(HeaderText(kFields[i])));
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Table->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  Table->horizontalHeader()->setFixedHeight(kHeaderHeight);
  Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  Table->verticalHeader()->setFixedWidth(kRowNumberWidth);
  Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);

  const int buttonTop = kTableTop + kTableHeight + kButtonGap;
  Add = new QPushButton(QString::fromUtf8("Dodaj silu"), this);
  Add->setGeometry(kTableLeft, buttonTop, kButtonWidth, kButtonHeight);
  Remove = new QPushButton(QString::fromUtf8("Ukloni silu"), this);
  Remove->setGeometry(kTableLeft + kButtonWidth + kButtonGap, buttonTop, kButtonWidth, kButtonHeight);

  // itemChanged also fires when code sets items, which is why SetLoads and AddRow block the
  // table's signals while they fill cells.
  connect(Table, &QTableWidget::itemChanged, this, [this] { Changed(); });
  connect(Add, &QPushButton::clicked, this, [this] { AddRow(); });
  connect(Remove, &QPushButton::clicked, this, [this] { RemoveRow(); });
  // The table starts with no rows, so this leaves Remove disabled.
  UpdateCommands();
}

int TColumnTable::GroupHeight() {
  // Must add up to the constructor's layout: the buttons' top plus their height and the bottom
  // margin.
  return kTableTop + kTableHeight + kButtonGap + kButtonHeight + kBottomMargin;
}

std::vector<TColumnLoad> TColumnTable::Loads(double Thickness) const {
  std::vector<TColumnLoad> loads(static_cast<std::size_t>(Table->rowCount()));
  for (int row = 0; row < Table->rowCount(); ++row)
    for (int i = 0; i < kFieldCount; ++i) {
      const TColumnLoadField& field = kFields[i];
      const QTableWidgetItem* item = Table->item(row, i);
      double value = 0;
      if (!item || !TextToNumber(item->text().toStdString(), value))
        value = field.Value == &TColumnLoad::T ? MmToCm(Thickness) : 0;
      // Writes the member the field points to; typed lengths are centimetres and are stored in
      // millimetres.
      loads[static_cast<std::size_t>(row)].*field.Value = field.Length ? CmToMm(value) : value;
    }
  return loads;
}

void TColumnTable::SetLoads(const std::vector<TColumnLoad>& Loads) {
  // Suppresses itemChanged for every cell filled here, so loading loads never calls OnChanged.
  const QSignalBlocker quiet(Table);
  Table->setRowCount(0);
  for (const TColumnLoad& load : Loads) {
    Table->insertRow(Table->rowCount());
    ShowRow(Table->rowCount() - 1, load);
  }
  UpdateCommands();
}

bool TColumnTable::Readable(std::string& Error) {
  for (int row = 0; row < Table->rowCount(); ++row)
    for (int i = 0; i < kFieldCount; ++i) {
      const QTableWidgetItem* item = Table->item(row, i);
      // A cell never filled has no item; its text is taken as empty and checked like any other.
      const std::string text = item ? item->text().toStdString() : "";
      double value = 0;
      if (TextToNumber(text, value)) continue;
      // Rows are numbered from 1 for the user, matching the row-number header.
      Error = Format("Neispravan broj u polju „Sila %d: %s“: %s", {row + 1, kFields[i].Name, text});
      Table->setCurrentCell(row, i);
      Table->setFocus(Qt::OtherFocusReason);
      // Walks up to the nearest enclosing QScrollArea so the panel scrolls the table into view;
      // with none, focusing the cell is all that happens.
      for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
          scroll->ensureWidgetVisible(Table);
          break;
        }
      return false;
    }
  return true;
}

void TColumnTable::ShowRow(int Row, const TColumnLoad& Load) {
  for (int i = 0; i < kFieldCount; ++i) {
    auto* item = new QTableWidgetItem(CellText(Load.*kFields[i].Value, kFields[i]));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Table->setItem(Row, i, item);
  }
}

void TColumnTable::AddRow() {
  if (Table->rowCount() >= kMaxColumnLoads) return;
  // An unset NewLoad gives a value-initialised load.
  const TColumnLoad load = NewLoad ? NewLoad() : TColumnLoad{};
  {
    // Blocked so filling the new row's cells does not report one change per cell; the single
    // Changed call below reports the row.
    const QSignalBlocker quiet(Table);
    Table->insertRow(Table->rowCount());
    ShowRow(Table->rowCount() - 1, load);
  }
  // Making the new row current lets the user type into it at once and makes it the one Remove
  // takes.
  Table->setCurrentCell(Table->rowCount() - 1, 0);
  UpdateCommands();
  Changed();
}

void TColumnTable::RemoveRow() {
  if (Table->rowCount() == 0) return;
  const int current = Table->currentRow();
  // currentRow is -1 when no cell is current, in which case the last row goes.
  Table->removeRow(current >= 0 ? current : Table->rowCount() - 1);
  UpdateCommands();
  Changed();
}

// Must run after every change to the row count, or the buttons' states fall out of step with the
// table.
void TColumnTable::UpdateCommands() {
  Add->setEnabled(Table->rowCount() < kMaxColumnLoads);
  Remove->setEnabled(Table->rowCount() > 0);
}

void TColumnTable::Changed() {
  if (OnChanged) OnChanged();
}

}  // namespace kv
