// The window's load arrangements: the check box that turns them on, and the choice of
// combination whose model the STM page shows.

#include <QStackedWidget>

#include "WindowTestSupport.h"

namespace kv::test {
namespace {

using CombinationsTest = TWindowTest;

TEST_F(CombinationsTest, CheckBoxMarksTheInputChangedAndGoesIntoTheInput) {
  EXPECT_EQ(Ui().CheckCombinations->text().toStdString(), "Nepovoljni raspored promjenjivog opterećenja");
  EXPECT_FALSE(Ui().CheckCombinations->isChecked());
  EXPECT_FALSE(Form->FormToInput().PartialCombinations);
  ASSERT_FALSE(Form->State().InputChanged);

  Click(Ui().CheckCombinations);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_EQ(Status(), kInputChangedStatus);
  EXPECT_TRUE(Form->FormToInput().PartialCombinations);
  Click(Ui().CalculateButton);
  EXPECT_TRUE(Form->State().Results.Model().Input.PartialCombinations);

  Click(Ui().CheckCombinations);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_FALSE(Form->FormToInput().PartialCombinations);

  // An input shown in the panel sets the box as it holds it.
  TKVInput input = Form->FormToInput();
  input.PartialCombinations = true;
  Form->InputToForm(input);
  EXPECT_TRUE(Ui().CheckCombinations->isChecked());
}

// The choice appears only with other combinations, starts at K1 after every run, and
// shows the chosen combination's own drawing.
TEST_F(CombinationsTest, StmPageShowsTheChosenCombination) {
  const TCalcResults& results = Form->State().Results;
  Ui().Pages->setCurrentIndex(1);
  EXPECT_TRUE(Ui().CombinationBar->isHidden());
  EXPECT_EQ(Ui().StmBox->Drawing(), results.Combinations[0].StmDrawing.get());

  Click(Ui().CheckCombinations);
  Click(Ui().CalculateButton);
  ASSERT_EQ(results.Combinations.size(), 5u);
  EXPECT_FALSE(Ui().CombinationBar->isHidden());
  const char* const items[] = {"K1: promjenjivo opterećenje na cijelom nosaču",
                               "K2: promjenjivo opterećenje lijevo od sredine raspona",
                               "K3: promjenjivo opterećenje desno od sredine raspona",
                               "K4: promjenjivo opterećenje lijevo od osi otvora",
                               "K5: promjenjivo opterećenje desno od osi otvora"};
  ASSERT_EQ(Ui().ComboCombination->count(), static_cast<int>(std::size(items)));
  for (int i = 0; i < Ui().ComboCombination->count(); ++i)
    EXPECT_EQ(Ui().ComboCombination->itemText(i).toStdString(), items[i]);
  EXPECT_EQ(Ui().ComboCombination->currentIndex(), 0);
  EXPECT_EQ(Ui().StmBox->Drawing(), results.Combinations[0].StmDrawing.get());
  const QImage k1 = Ui().StmBox->grab().toImage();

  Ui().ComboCombination->setCurrentIndex(2);
  EXPECT_EQ(Ui().StmBox->Drawing(), results.Combinations[2].StmDrawing.get());
  EXPECT_NE(Ui().StmBox->grab().toImage(), k1);

  // A new run shows K1 again; without the combinations the choice goes away.
  Click(Ui().CalculateButton);
  EXPECT_EQ(Ui().ComboCombination->currentIndex(), 0);
  EXPECT_EQ(Ui().StmBox->Drawing(), results.Combinations[0].StmDrawing.get());
  Click(Ui().CheckCombinations);
  Click(Ui().CalculateButton);
  EXPECT_TRUE(Ui().CombinationBar->isHidden());
  EXPECT_EQ(Ui().ComboCombination->count(), 0);
  EXPECT_EQ(Ui().StmBox->Drawing(), results.Combinations[0].StmDrawing.get());
}

}  // namespace
}  // namespace kv::test
