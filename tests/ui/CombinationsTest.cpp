// The window's load arrangements: the check box that turns them on, and the choice of
// combination whose model the STM page shows.

#include <QStackedWidget>

#include "WindowTestSupport.h"

namespace kv::test {
namespace {

using CombinationsTest = TWindowTest;

TEST_F(CombinationsTest, CheckBoxMarksTheInputChangedAndGoesIntoTheInput) {
  EXPECT_EQ(Ui().CheckPatterns->text().toStdString(), "Nepovoljni raspored promjenjivog opterećenja");
  EXPECT_FALSE(Ui().CheckPatterns->isChecked());
  EXPECT_FALSE(Form->FormToInput().Patterns);
  ASSERT_FALSE(Form->State().InputChanged);

  Click(Ui().CheckPatterns);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_EQ(Status(), kInputChangedStatus);
  EXPECT_TRUE(Form->FormToInput().Patterns);
  Click(Ui().CalculateButton);
  EXPECT_TRUE(Form->State().Results.Model->Input.Patterns);

  Click(Ui().CheckPatterns);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_FALSE(Form->FormToInput().Patterns);

  // An input shown in the panel sets the box as it holds it.
  TKVInput input = Form->FormToInput();
  input.Patterns = true;
  Form->InputToForm(input);
  EXPECT_TRUE(Ui().CheckPatterns->isChecked());
}

// The choice appears only with other combinations, starts at K1 after every run, and
// shows the chosen combination's own drawing.
TEST_F(CombinationsTest, StmPageShowsTheChosenCombination) {
  const TCalcResults& results = Form->State().Results;
  Ui().Pages->setCurrentIndex(1);
  EXPECT_TRUE(Ui().CombinationBar->isHidden());
  EXPECT_EQ(Ui().StmStack->currentWidget(), Ui().StmBox);

  Click(Ui().CheckPatterns);
  Click(Ui().CalculateButton);
  ASSERT_EQ(results.OtherStmDrawings.size(), 4u);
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
  EXPECT_EQ(Ui().StmStack->currentWidget(), Ui().StmBox);
  EXPECT_EQ(Ui().StmBox->Drawing(), results.StmDrawing.get());
  const QImage k1 = Ui().StmStack->grab().toImage();

  Ui().ComboCombination->setCurrentIndex(2);
  ASSERT_EQ(Ui().StmStack->currentWidget(), Ui().OtherStmBox);
  const TDrawing* shown = Ui().OtherStmBox->Drawing();
  ASSERT_NE(shown, nullptr);
  const TDrawing& k3 = *results.OtherStmDrawings[1];
  ASSERT_EQ(shown->Count, k3.Count);
  for (int i = 0; i < k3.Count; ++i)
    EXPECT_EQ(shown->Entities[i].Text, k3.Entities[i].Text) << i;
  EXPECT_NE(Ui().StmStack->grab().toImage(), k1);

  // A new run shows K1 again; without the arrangements the choice goes away.
  Click(Ui().CalculateButton);
  EXPECT_EQ(Ui().ComboCombination->currentIndex(), 0);
  EXPECT_EQ(Ui().StmStack->currentWidget(), Ui().StmBox);
  EXPECT_EQ(Ui().OtherStmBox->Drawing(), nullptr);
  Click(Ui().CheckPatterns);
  Click(Ui().CalculateButton);
  EXPECT_TRUE(Ui().CombinationBar->isHidden());
  EXPECT_EQ(Ui().ComboCombination->count(), 0);
}

}  // namespace
}  // namespace kv::test
