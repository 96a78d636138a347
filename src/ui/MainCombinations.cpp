// The STM page with its choice of load combination: K1's model by default, the model of
// any other combination of the last run on request.

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "canvas/KVCanvas.h"
#include "ui/KVControls.h"
#include "ui/MainUnit.h"

namespace kv {

namespace {

constexpr int kBarMargin = 4;  // pixels around the combination bar's contents
constexpr int kComboWidth = 360;

}  // namespace

QWidget* TMainForm::BuildStmPage() {
  auto* page = new QWidget(Ui.Pages);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Ui.CombinationBar = new QWidget(page);
  auto* bar = new QHBoxLayout(Ui.CombinationBar);
  bar->setContentsMargins(kBarMargin, kBarMargin, kBarMargin, kBarMargin);
  auto* caption = new QLabel(QString::fromUtf8("Kombinacija opterećenja:"), Ui.CombinationBar);
  caption->setFixedWidth(caption->sizeHint().width());
  bar->addWidget(caption);
  Ui.ComboCombination = new QComboBox(Ui.CombinationBar);
  Ui.ComboCombination->setFixedWidth(kComboWidth);
  bar->addWidget(Ui.ComboCombination);
  bar->addStretch(1);
  column->addWidget(Ui.CombinationBar);

  Ui.StmBox->setParent(page);
  column->addWidget(Ui.StmBox, 1);

  connect(Ui.ComboCombination, &QComboBox::currentIndexChanged, this,
          [this](int Index) { ShowCombination(Index); });
  ResetCombinationChoice();
  return page;
}

void TMainForm::ResetCombinationChoice() {
  {
    // Filling the list is no choice of the user's.
    const QSignalBlocker quiet(Ui.ComboCombination);
    Ui.ComboCombination->clear();
    if (Results.Combinations.size() > 1) {
      const TKVInput& input = Results.Model().Input;
      for (const TSolvedCombination& c : Results.Combinations)
        Ui.ComboCombination->addItem(ToWideText(CombinationTitle(c.Model->Combination, input)));
      Ui.ComboCombination->setCurrentIndex(0);
    }
  }
  Ui.CombinationBar->setVisible(Ui.ComboCombination->count() > 1);
  ShowCombination(0);
}

void TMainForm::ShowCombination(int Index) {
  ShownCombination = Index > 0 ? static_cast<std::size_t>(Index) : 0;
  Ui.StmBox->DrawingChanged();
}

const TDrawing* TMainForm::ShownStmDrawing() const {
  if (ShownCombination >= Results.Combinations.size()) return nullptr;
  return Results.Combinations[ShownCombination].StmDrawing.get();
}

}  // namespace kv
