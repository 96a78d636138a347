#include <gtest/gtest.h>

#include "calc/KVCalc.h"
#include "platform/Format.h"

namespace kv {
namespace {

TEST(CalcRun, CompletionStatusShowsFiguresOrWarnings) {
  SetDecimalSeparator(',');
  TKVInput In;
  SetInputDefaults(In);
  TTrussModel Model(In);
  Model.BearingUtilLeft = 0.52;
  Model.BearingUtilRight = 0.874;
  Model.MaxStrutUtil = 0.61;
  TReinfDesign Design(Model);
  Design.MainTie.Count = 6;
  Design.MainTie.Diameter = 16;
  Design.TotalMass = 1234.46;
  EXPECT_EQ(
      CompletionStatus(12, Model, Design),
      "Proračun završen (12 ms).  Glavna zatega 6fi16,  armatura 1234,5 kg,  max iskorištenost betona 0,87");
  Design.Warnings = "Prvo upozorenje.\r\nDrugo upozorenje.";
  EXPECT_EQ(CompletionStatus(7, Model, Design),
            "Proračun završen (7 ms) - UPOZORENJA: Prvo upozorenje. | Drugo upozorenje.");
}

}  // namespace
}  // namespace kv
