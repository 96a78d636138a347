// The main window's panel, its events and the calculation run.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "WindowTestSupport.h"

namespace kv::test {
namespace {

using MainFormTest = TWindowTest;

struct TEditCase {
  QLineEdit* TMainForm::*Edit;
  const char* Text;
};

TEST_F(MainFormTest, StartUpShowsTheDefaultsCalculated) {
  const TEditCase shown[] = {{&TMainForm::EditL, "700"},
                             {&TMainForm::EditH, "300"},
                             {&TMainForm::EditB, "25"},
                             {&TMainForm::EditA, "40"},
                             {&TMainForm::EditOpX, "430"},
                             {&TMainForm::EditOpY, "90"},
                             {&TMainForm::EditOpW, "100"},
                             {&TMainForm::EditOpH, "120"},
                             {&TMainForm::EditGkTop, "80,00"},
                             {&TMainForm::EditQkTop, "40,00"},
                             {&TMainForm::EditGkBottom, "15,00"},
                             {&TMainForm::EditQkBottom, "10,00"},
                             {&TMainForm::EditGammaG, "1,35"},
                             {&TMainForm::EditGammaQ, "1,50"},
                             {&TMainForm::EditCover, "3"},
                             {&TMainForm::EditAlphaCC, "1,00"},
                             {&TMainForm::EditElement, "Zidni nosač ZN-1"},
                             {&TMainForm::EditProject, "Stambeno-poslovna građevina"}};
  for (const TEditCase& c : shown)
    EXPECT_EQ(((*Form).*c.Edit)->text().toStdString(), c.Text);
  EXPECT_EQ(Form->ComboClass->currentText().toStdString(), "C30/37");
  EXPECT_TRUE(Form->CheckOpening->isChecked());
  EXPECT_EQ(Form->RadioMethod->ItemIndex(), 0);
  EXPECT_EQ(Form->windowTitle().toStdString(), "Korvan STM 2.0 - zidni nosač s otvorom");
  EXPECT_EQ(Form->Pages->currentIndex(), 0);

  EXPECT_TRUE(Form->Results.HasResults());
  EXPECT_FALSE(Form->InputChanged);
  EXPECT_EQ(Status().rfind("Proračun završen (", 0), 0u) << Status();
  EXPECT_FALSE(Form->MemoResults->toPlainText().isEmpty());
  EXPECT_TRUE(Dialogs.Asked.empty());
}

TEST_F(MainFormTest, TypingInAnyFieldMarksTheInputChanged) {
  for (QLineEdit* edit : {Form->EditProject, Form->EditL, Form->EditOpW, Form->EditGkBottom, Form->EditGammaQ,
                          Form->EditCover, Form->EditAlphaCC}) {
    Click(Form->CalculateButton);
    ASSERT_FALSE(Form->InputChanged);
    Type(edit, edit->text().toStdString());
    EXPECT_TRUE(Form->InputChanged) << edit->text().toStdString();
    EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
  }
  Click(Form->CalculateButton);
  Form->ComboClass->setCurrentIndex(4);
  EXPECT_TRUE(Form->InputChanged);
}

TEST_F(MainFormTest, ChoosingTheMethodChangesNothingUntilTheNextCalculation) {
  const std::string status = Status();
  Click(Form->RadioMethod->Item(1));
  EXPECT_EQ(Form->RadioMethod->ItemIndex(), 1);
  EXPECT_FALSE(Form->InputChanged);
  EXPECT_EQ(Status(), status);
  EXPECT_EQ(Form->Results.Model->Method, TMethod::Optimisation);
  Click(Form->CalculateButton);
  EXPECT_EQ(Form->Results.Model->Method, TMethod::Stiffness);

  // The third choice: the stiffness iteration until it settles.
  EXPECT_EQ(Form->RadioMethod->Item(2)->text().toStdString(), "Metoda pomaka do konvergencije");
  Click(Form->RadioMethod->Item(2));
  EXPECT_EQ(Form->RadioMethod->ItemIndex(), 2);
  EXPECT_FALSE(Form->InputChanged);
  EXPECT_EQ(Form->Results.Model->Method, TMethod::Stiffness);
  Click(Form->CalculateButton);
  EXPECT_EQ(Form->Results.Model->Method, TMethod::StiffnessConverged);
}

TEST_F(MainFormTest, UntickingTheOpeningDisablesItsEditsAndKeepsTheirValues) {
  Click(Form->CheckOpening);
  EXPECT_FALSE(Form->CheckOpening->isChecked());
  EXPECT_TRUE(Form->InputChanged);
  EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
  for (QLineEdit* edit : {Form->EditOpX, Form->EditOpY, Form->EditOpW, Form->EditOpH})
    EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(Form->EditOpW->text().toStdString(), "100");
  EXPECT_FALSE(Form->FormToInput().HasOpening);
  EXPECT_EQ(Form->FormToInput().OpW, 1000);

  Click(Form->CheckOpening);
  EXPECT_TRUE(Form->EditOpX->isEnabled());
}

TEST_F(MainFormTest, UnreadableEntriesFallBackToTheirDefaults) {
  struct TCase {
    QLineEdit* TMainForm::*Edit;
    const char* Typed;
    double TKVInput::*Field;
    double Read;
  };
  const TCase cases[] = {
      {&TMainForm::EditH, "abc", &TKVInput::H, 3000},
      {&TMainForm::EditL, "", &TKVInput::L, 7000},
      {&TMainForm::EditCover, "3 cm", &TKVInput::Cover, 30},
      {&TMainForm::EditGkTop, "x", &TKVInput::gkTop, 0},
      {&TMainForm::EditQkBottom, "", &TKVInput::qkBottom, 0},
      {&TMainForm::EditGammaG, "?", &TKVInput::GammaG, 1.35},
      {&TMainForm::EditAlphaCC, "-", &TKVInput::AlphaCC, 1},
      {&TMainForm::EditB, "12,5", &TKVInput::b, 125},
      {&TMainForm::EditOpY, " 95.5 ", &TKVInput::OpY, 955},
  };
  for (const TCase& c : cases) {
    Type((*Form).*c.Edit, c.Typed);
    EXPECT_DOUBLE_EQ(Form->FormToInput().*c.Field, c.Read) << '"' << c.Typed << '"';
  }
}

TEST_F(MainFormTest, AnInvalidLengthLeavesTheWindowWithoutResults) {
  Type(Form->EditL, "50");
  Click(Form->CalculateButton);
  ASSERT_EQ(Dialogs.Boxes(TAskedKind::Error),
            std::vector<std::string>{"Proračun nije moguć:\nDuljina nosača mora biti 100 - 4000 cm."});
  EXPECT_EQ(Dialogs.Asked[0].Caption, "Korvan STM");
  EXPECT_EQ(Status(), "Greška u ulaznim podacima.");
  EXPECT_FALSE(Form->Results.Model);
  EXPECT_FALSE(Form->Results.GeometryDrawing);
  EXPECT_TRUE(Form->InputChanged);
  EXPECT_TRUE(Form->MemoResults->toPlainText().isEmpty());
  // The pages show only the grey no-results text on white (its smoothed edges may
  // carry a faint tint).
  constexpr int kTint = 60;
  for (TDrawingBox* box : {Form->GeometryBox, Form->StmBox, Form->ReinforcementBox}) {
    EXPECT_EQ(box->Drawing(), nullptr);
    const QImage page = box->grab().toImage();
    int ink = 0, coloured = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        const int spread =
            std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
        if (spread > kTint) ++coloured;
        if (c != QColor(Qt::white)) ++ink;
      }
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(ink, 0);
  }
}

TEST_F(MainFormTest, ShortcutsAreShownInTheTooltipsAndWork) {
  struct TCase {
    QPushButton* TMainForm::*Button;
    const char* Keys;
  };
  for (const TCase& c : {TCase{&TMainForm::NewButton, "Ctrl+N"}, TCase{&TMainForm::OpenButton, "Ctrl+O"},
                         TCase{&TMainForm::SaveButton, "Ctrl+S"}, TCase{&TMainForm::CalculateButton, "F9"}}) {
    QPushButton* button = (*Form).*c.Button;
    EXPECT_EQ(button->shortcut().toString().toStdString(), c.Keys);
    EXPECT_NE(button->toolTip().toStdString().find(std::string("(") + c.Keys + ")"), std::string::npos);
  }
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  // A shortcut clicks its button the way a mouse would, pressed for a moment.
  Type(Form->EditL, "720");
  QTest::keyClick(Form.get(), Qt::Key_F9);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->InputChanged; }));
  EXPECT_EQ(Form->Results.Model->Input.L, 7200);
  Dialogs.Cancel();
  QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Asked.empty(); }));
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, TAskedKind::Save);
}

// Every caption fits its control at the window's sizes.
TEST_F(MainFormTest, NoTextIsClipped) {
  for (QLabel* label : Form->findChildren<QLabel*>()) {
    if (label == Form->StatusLabel || label->text().isEmpty()) continue;
    if (label->wordWrap())
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
    else
      EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
  }
  for (QAbstractButton* button : Form->findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty()) continue;
    const int needed = qobject_cast<QPushButton*>(button)
                           ? button->fontMetrics().horizontalAdvance(button->text()) + 8
                           : button->sizeHint().width();
    EXPECT_LE(needed, button->width()) << button->text().toStdString();
  }
  for (QGroupBox* box : Form->findChildren<QGroupBox*>())
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()) + 16, box->width())
        << box->title().toStdString();
  EXPECT_LE(Form->ComboClass->sizeHint().width(), Form->ComboClass->width());
}

}  // namespace
}  // namespace kv::test
