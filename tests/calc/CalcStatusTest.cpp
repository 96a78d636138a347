#include <gtest/gtest.h>

#include "calc/KVCalc.h"
#include "platform/Format.h"

namespace kv {
namespace {

TEST(CalcRun, CompletionStatusShowsFiguresOrWarnings) {
  SetDecimalSeparator(',');
  TKVInput in;
  SetInputDefaults(in);
  TTrussModel model(in);
  model.BearingUtilLeft = 0.52;
  model.BearingUtilRight = 0.874;
  model.MaxStrutUtil = 0.61;
  TReinfDesign design(model);
  design.MainTie.Count = 6;
  design.MainTie.Diameter = 16;
  design.TotalMass = 1234.46;
  EXPECT_EQ(
      CompletionStatus(12, model, design),
      "Proračun završen (12 ms).  Glavna zatega 6fi16,  armatura 1234,5 kg,  max iskorištenost betona 0,87");
  design.Warnings = {"Prvo upozorenje.", "Drugo upozorenje."};
  EXPECT_EQ(CompletionStatus(7, model, design),
            "Proračun završen (7 ms) - UPOZORENJA: Prvo upozorenje. | Drugo upozorenje.");
}

}  // namespace
}  // namespace kv
