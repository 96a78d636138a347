#include <gtest/gtest.h>

#include "calc/KVCalc.h"
#include "platform/Format.h"

namespace kv {
namespace {

TTrussModel DefaultModel() {
  TKVInput in;
  SetInputDefaults(in);
  TTrussModel model(in);
  model.Result.BearingUtilLeft = 0.52;
  model.Result.MaxStrutUtil = 0.61;
  return model;
}

// A design of six bars of 16 mm in the main tie and 1234.46 kg of steel, with the checks
// of the model's concrete as it stands.
TReinfDesign DesignOf(TTrussModel& Model) {
  Model.ListChecks();
  TReinfDesign design(Model);
  design.EnvelopeChecks();
  design.MainTie.Count = 6;
  design.MainTie.Diameter = 16;
  design.TotalMass = 1234.46;
  return design;
}

TEST(CalcRun, CompletionStatusShowsFiguresOrWarnings) {
  TTrussModel model = DefaultModel();
  model.Result.BearingUtilRight = 0.874;
  TReinfDesign design = DesignOf(model);
  EXPECT_EQ(
      CompletionStatus(12, design),
      "Proračun završen (12 ms).  Glavna zatega 6fi16,  armatura 1234,5 kg,  max iskorištenost betona 0,87");
  design.Warnings = {"Prvo upozorenje.", "Drugo upozorenje."};
  EXPECT_EQ(CompletionStatus(7, design),
            "Proračun završen (7 ms) - UPOZORENJA: Prvo upozorenje. | Drugo upozorenje.");
}

// The concrete under a column's plate counts among the utilisations: its node and its
// partially loaded area.
TEST(CalcRun, CompletionStatusIncludesTheColumnChecks) {
  TTrussModel model = DefaultModel();
  model.Result.ColumnChecks.resize(2);
  const struct {
    double NodeUtil, AreaUtil;
    const char* Shown;
  } cases[] = {{0.3, 0.4, "0,61"}, {0.934, 0.2, "0,93"}, {0.3, 0.955, "0,96"}};
  for (const auto& c : cases) {
    model.Result.ColumnChecks[1].NodeUtil = c.NodeUtil;
    model.Result.ColumnChecks[1].AreaUtil = c.AreaUtil;
    const TReinfDesign design = DesignOf(model);
    EXPECT_EQ(CompletionStatus(12, design),
              std::string("Proračun završen (12 ms).  Glavna zatega 6fi16,  armatura 1234,5 kg,  max "
                          "iskorištenost betona ") +
                  c.Shown);
  }
}

}  // namespace
}  // namespace kv
