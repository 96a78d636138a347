// The panel's table of column loads: rows added, typed into and removed as a user does,
// the limit of rows, cells that hold no number, the input record in and out, and the
// x of a load changed by clicking its dimension in the geometry drawing.

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include "WindowTestSupport.h"
#include "ui/KVColumnTable.h"

namespace kv::test {
namespace {

class ColumnTableTest : public TWindowTest {
 protected:
  TColumnTable& Table() const { return *Ui().ColumnTable; }
  // New, answering "Ne" when the window asks to save a changed project.
  void NewWithoutSaving() {
    if (Form->State().ProjectChanged) Dialogs.No();
    Click(Ui().NewButton);
  }
  QTableWidget& Grid() const { return *Table().Grid(); }
  std::string Cell(int Row, int Column) const {
    const QTableWidgetItem* item = Grid().item(Row, Column);
    return item ? item->text().toStdString() : "(none)";
  }
  // Opens the cell's editor with F2, types Text over what it holds and ends with Enter.
  void TypeCell(int Row, int Column, const std::string& Text) {
    Grid().setCurrentCell(Row, Column);
    QTest::keyClick(&Grid(), Qt::Key_F2);
    QLineEdit* editor = nullptr;
    for (QLineEdit* candidate : Grid().viewport()->findChildren<QLineEdit*>())
      if (candidate->isVisible()) editor = candidate;
    ASSERT_NE(editor, nullptr) << "no cell editor";
    Type(editor, Text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view takes the text in a queued call
  }
  // Shows Loads in the panel and calculates them.
  void ShowLoads(const std::vector<TColumnLoad>& Loads) {
    TKVInput input = Form->FormToInput();
    input.ColumnLoads = Loads;
    Form->InputToForm(input);
    Click(Ui().CalculateButton);
    ASSERT_TRUE(Form->State().Results.HasResults()) << Dialogs.Boxes(TAskedKind::Error).size();
  }
};

// Two columns clear of each other, the bearings and the opening's edges (default beam).
const std::vector<TColumnLoad> kTwoColumns = {{1800, 300, 250, 450, 200}, {3900, 400, 200, 300.5, 120.25}};

TEST_F(ColumnTableTest, RowsAreAddedTypedIntoAndRemovedEachAChange) {
  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_EQ(Table().title().toStdString(), "  Koncentrirane sile  ");
  EXPECT_TRUE(Table().AddButton()->isEnabled());
  EXPECT_FALSE(Table().RemoveButton()->isEnabled());
  ASSERT_FALSE(Form->State().InputChanged);

  // The first row stands in the middle of the span on a 30 cm plate as deep as the wall.
  Click(Table().AddButton());
  ASSERT_EQ(Grid().rowCount(), 1);
  EXPECT_TRUE(Form->State().InputChanged);
  const char* proposed[] = {"350", "30", "25", "0,00", "0,00"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(Cell(0, column), proposed[column]) << column;
  EXPECT_TRUE(Table().RemoveButton()->isEnabled());
  // A new row carries no load until one is typed: it is refused, not calculated.
  Click(Ui().CalculateButton);
  EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error),
            std::vector<std::string>{"Proračun nije moguć:\nSila 1: opterećenje mora biti veće od 0."});
  EXPECT_TRUE(Form->State().InputChanged);

  // Every number form the panel's fields read: either decimal mark, blanks around.
  struct TCase {
    int Column;
    const char* Text;
    double TColumnLoad::*Field;
    double Value;  // mm or kN
  };
  const TCase cases[] = {{3, "450", &TColumnLoad::Gk, 450},
                         {0, "250,5", &TColumnLoad::X, 2505},
                         {1, " 40 ", &TColumnLoad::C, 400},
                         {2, "20.5", &TColumnLoad::T, 205},
                         {4, " 200,25", &TColumnLoad::Qk, 200.25}};
  for (const TCase& c : cases) {
    if (&c != cases) {
      Click(Ui().CalculateButton);
      ASSERT_FALSE(Form->State().InputChanged);
    }
    TypeCell(0, c.Column, c.Text);
    EXPECT_TRUE(Form->State().InputChanged) << c.Text;
    EXPECT_EQ(Status(), "Ulazni podaci su promijenjeni - pokrenite PRORAČUN.");
    ASSERT_EQ(Form->FormToInput().ColumnLoads.size(), 1u);
    EXPECT_DOUBLE_EQ(Form->FormToInput().ColumnLoads[0].*c.Field, c.Value) << c.Text;
  }
  Click(Ui().CalculateButton);
  ASSERT_TRUE(Form->State().Results.HasResults());
  const TTrussModel& model = Form->State().Results.Model();
  ASSERT_EQ(model.Input.ColumnLoads.size(), 1u);
  EXPECT_DOUBLE_EQ(model.Input.ColumnLoads[0].Gk, 450);
  ASSERT_EQ(model.Result.ColumnChecks.size(), 1u);
  EXPECT_NEAR(model.Result.ColumnChecks[0].FEd, 1.35 * 450 + 1.5 * 200.25, 1e-9);

  Click(Table().RemoveButton());
  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_TRUE(Form->State().InputChanged);
  EXPECT_FALSE(Table().RemoveButton()->isEnabled());
  EXPECT_TRUE(Form->FormToInput().ColumnLoads.empty());
}

TEST_F(ColumnTableTest, TheAddCommandStopsAtTheLimitAndRemoveTakesTheCurrentRow) {
  for (int k = 0; k < kMaxColumnLoads; ++k) {
    EXPECT_TRUE(Table().AddButton()->isEnabled()) << k;
    Click(Table().AddButton());
  }
  EXPECT_EQ(Grid().rowCount(), kMaxColumnLoads);
  EXPECT_FALSE(Table().AddButton()->isEnabled());
  // Each proposal found room of its own: with a load typed into each, the six are a
  // valid input.
  for (int k = 0; k < kMaxColumnLoads; ++k)
    TypeCell(k, 3, "100");
  std::string message;
  EXPECT_TRUE(ValidateInput(Form->FormToInput(), message)) << message;

  const std::string third = Cell(2, 0), fourth = Cell(3, 0);
  Grid().setCurrentCell(2, 1);
  Click(Table().RemoveButton());
  EXPECT_EQ(Grid().rowCount(), kMaxColumnLoads - 1);
  EXPECT_EQ(Cell(2, 0), fourth);
  EXPECT_NE(Cell(2, 0), third);
  EXPECT_TRUE(Table().AddButton()->isEnabled());
}

TEST_F(ColumnTableTest, ACellWithoutANumberStopsTheCalculationTheEditAndTheSave) {
  struct TCase {
    int Row, Column;
    const char* Text;
    const char* Error;
  };
  const TCase cases[] = {{1, 3, "abc", "Neispravan broj u polju „Sila 2: Gk“: abc"},
                         {0, 0, "", "Neispravan broj u polju „Sila 1: x“: "},
                         {1, 2, "2,5,0", "Neispravan broj u polju „Sila 2: t“: 2,5,0"}};
  for (const TCase& c : cases) {
    NewWithoutSaving();
    ShowLoads(kTwoColumns);
    Dialogs.Asked.clear();
    TypeCell(c.Row, c.Column, c.Text);

    Click(Ui().CalculateButton);
    EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error),
              std::vector<std::string>{std::string("Proračun nije moguć:\n") + c.Error});
    EXPECT_FALSE(Form->State().Results.HasResults()) << c.Text;
    EXPECT_EQ(Status(), "Greška u ulaznim podacima.");
    EXPECT_EQ(Grid().currentRow(), c.Row);
    EXPECT_EQ(Grid().currentColumn(), c.Column);
    EXPECT_EQ(Cell(c.Row, c.Column), c.Text) << "the typed text stays for the user to mend";

    Dialogs.Asked.clear();
    Click(Ui().SaveButton);
    EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error),
              std::vector<std::string>{std::string("Projekt nije spremljen:\n") + c.Error});
    EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Save).empty());
  }
  // The click-edit recalculates the whole panel, so it asks nothing either.
  NewWithoutSaving();
  ShowLoads(kTwoColumns);
  const QPoint onX = PointOn(*Ui().GeometryBox, ColumnDimId(0));
  TypeCell(1, 4, "x");
  Dialogs.Asked.clear();
  Press(*Ui().GeometryBox, Qt::LeftButton, onX);
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Input).empty());
  EXPECT_EQ(Dialogs.Boxes(TAskedKind::Error),
            std::vector<std::string>{"Proračun nije moguć:\nNeispravan broj u polju „Sila 2: Qk“: x"});
}

TEST_F(ColumnTableTest, LoadsGoIntoTheTableAndComeOutOfItAsTheyWere) {
  ShowLoads(kTwoColumns);
  const char* shown[2][5] = {{"180", "30", "25", "450,00", "200,00"},
                             {"390", "40", "20", "300,50", "120,25"}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 5; ++column)
      EXPECT_EQ(Cell(row, column), shown[row][column]);
  const std::vector<TColumnLoad> read = Form->FormToInput().ColumnLoads;
  ASSERT_EQ(read.size(), kTwoColumns.size());
  for (std::size_t k = 0; k < read.size(); ++k)
    for (double TColumnLoad::*field :
         {&TColumnLoad::X, &TColumnLoad::C, &TColumnLoad::T, &TColumnLoad::Gk, &TColumnLoad::Qk})
      EXPECT_DOUBLE_EQ(read[k].*field, kTwoColumns[k].*field);
  EXPECT_EQ(Form->State().Results.Model().Result.ColumnChecks.size(), 2u);

  // Through a project file and back; a new project has none.
  const std::string path = PathOf("stupovi.kvs");
  Dialogs.Answer(path);
  Click(Ui().SaveButton);
  EXPECT_NE(FileText(path).find("[Sile]\r\nBroj=2\r\n"), std::string::npos);
  Click(Ui().NewButton);
  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_TRUE(Form->FormToInput().ColumnLoads.empty());
  Dialogs.Answer(path);
  Click(Ui().OpenButton);
  ASSERT_EQ(Grid().rowCount(), 2);
  EXPECT_EQ(Cell(1, 4), "120,25");
  EXPECT_FALSE(Form->State().InputChanged);
  EXPECT_EQ(Form->State().Results.Model().Input.ColumnLoads.size(), 2u);
}

TEST_F(ColumnTableTest, ClickingALoadsXChangesItsRowAfterTheChecks) {
  ShowLoads(kTwoColumns);
  struct TCase {
    const char* Answer;
    const char* Warning;  // none when accepted
    const char* Shown;    // the second row's x afterwards
  };
  const TCase cases[] = {
      {"300,5", nullptr, "300,5"},
      {"190", "Promjena nije moguća:\nSila 2: ploče sila 1 i 2 se preklapaju.", "300,5"},
      {"680", "Promjena nije moguća:\nSila 2: ploča mora biti unutar duljine nosača i izvan oslonaca.",
       "300,5"},
      {"abc", "Neispravna vrijednost: abc", "300,5"},
      {"420", nullptr, "420"}};
  for (const TCase& c : cases) {
    Dialogs.Asked.clear();
    Dialogs.Answer(c.Answer);
    Press(*Ui().GeometryBox, Qt::LeftButton, PointOn(*Ui().GeometryBox, ColumnDimId(1)));
    ASSERT_EQ(Dialogs.Boxes(TAskedKind::Input), std::vector<std::string>{"Položaj sile 2 [cm]:"});
    const std::vector<std::string> warnings = Dialogs.Boxes(TAskedKind::Warning);
    EXPECT_EQ(warnings, c.Warning ? std::vector<std::string>{c.Warning} : std::vector<std::string>{});
    EXPECT_EQ(Cell(1, 0), c.Shown) << c.Answer;
    EXPECT_EQ(Cell(0, 0), "180");
    ASSERT_TRUE(Form->State().Results.HasResults());
    EXPECT_DOUBLE_EQ(Form->State().Results.Model().Input.ColumnLoads[1].X, CmToMm(TextToFloat(c.Shown, 0)));
    EXPECT_FALSE(Form->State().InputChanged);
  }
}

}  // namespace
}  // namespace kv::test
