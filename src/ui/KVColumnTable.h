// The input panel's group of column loads: a small table with one row per load (its x,
// plate length and depth in centimetres, its characteristic loads in kN) and the
// commands that add and remove rows. Cells are read like the panel's number fields.
#pragma once

#include <QGroupBox>
#include <functional>
#include <string>
#include <vector>

#include "design/KVTypes.h"

class QPushButton;
class QTableWidget;

namespace kv {

class TColumnTable : public QGroupBox {
 public:
  explicit TColumnTable(QWidget* Parent);

  // The height the group needs for kMaxColumnLoads rows and its commands.
  static int GroupHeight();

  // The loads as typed (mm, kN). A cell whose text is no number reads as 0, a plate
  // depth as the wall's Thickness, as a project file's missing keys do; Readable tells.
  std::vector<TColumnLoad> Loads(double Thickness) const;
  // Shows the loads, one row each; reports no change.
  void SetLoads(const std::vector<TColumnLoad>& Loads);
  // True when every cell holds a number. Otherwise false with Error naming the first
  // cell that does not, row by row ("Neispravan broj u polju „Sila 2: x“: abc"), and
  // that cell current, focused and in view, for the user to mend.
  [[nodiscard]] bool Readable(std::string& Error);

  QTableWidget* Grid() const { return Table; }
  // Adds a row with the load NewLoad proposes; disabled at kMaxColumnLoads rows.
  QPushButton* AddButton() const { return Add; }
  // Removes the row of the current cell, or the last row; disabled with none.
  QPushButton* RemoveButton() const { return Remove; }

  // Called when the user changed the loads: a cell edited, a row added or removed.
  std::function<void()> OnChanged;
  // The load of a new row; without it a row starts at zero.
  std::function<TColumnLoad()> NewLoad;

 private:
  void AddRow();
  void RemoveRow();
  void ShowRow(int Row, const TColumnLoad& Load);
  void UpdateCommands();
  void Changed();

  QTableWidget* Table = nullptr;
  QPushButton* Add = nullptr;
  QPushButton* Remove = nullptr;
};

}  // namespace kv
