#include "design/KVTypes.h"

namespace kv {

void SetInputDefaults(TKVInput& Input) {
  Input.Project = "Stambeno-poslovna građevina";
  Input.Element = "Zidni nosač ZN-1";
  Input.L = 7000;
  Input.H = 3000;
  Input.b = 250;
  Input.a = 400;
  Input.HasOpening = true;
  Input.OpX = 4300;
  Input.OpY = 900;
  Input.OpW = 1000;
  Input.OpH = 1200;
  Input.gkTop = 80;
  Input.qkTop = 40;
  Input.gkBottom = 15;
  Input.qkBottom = 10;
  Input.GammaG = 1.35;
  Input.GammaQ = 1.5;
  Input.UnitWeight = 25;
  Input.ConcreteClass = 2;
  Input.fyk = 500;
  Input.Es = 200;
  Input.GammaC = 1.5;
  Input.GammaS = 1.15;
  Input.AlphaCC = 1.0;
  Input.Cover = 30;
}

bool ValidateInput(const TKVInput& in, std::string& Message) {
  Message.clear();
  // Each rule is written as "passes when", so a NaN operand fails it.
  struct Rule {
    bool passes;
    const char* message;
  };
  const bool op = in.HasOpening;
  const Rule rules[] = {
      {1000 <= in.L && in.L <= 40000, "Duljina nosača mora biti 100 - 4000 cm."},
      {500 <= in.H && in.H <= 15000, "Visina nosača mora biti 50 - 1500 cm."},
      {120 <= in.b && in.b <= 1000, "Debljina nosača mora biti 12 - 100 cm."},
      {100 <= in.a && in.a <= 0.25 * in.L, "Duljina oslonca mora biti 10 cm - L/4."},
      {15 <= in.Cover && in.Cover <= 80, "Zaštitni sloj mora biti 1,5 - 8 cm."},
      {!op || (in.OpW >= 200 && in.OpH >= 200), "Otvor mora biti najmanje 20 x 20 cm."},
      {!op || in.OpX >= in.a + 150,
       "Otvor ne smije biti iznad lijevog oslonca (razmak od oslonca najmanje 15 cm)."},
      {!op || in.OpX + in.OpW <= in.L - in.a - 150,
       "Otvor ne smije biti iznad desnog oslonca (razmak od oslonca najmanje 15 cm)."},
      {!op || in.OpY >= 250, "Ispod otvora mora ostati barem 25 cm betona."},
      {!op || in.OpY + in.OpH <= in.H - 300, "Iznad otvora mora ostati barem 30 cm betona."},
      // alpha,cc <= 0 makes every concrete strength zero or negative; EN 1992-1-1 allows at most 1.0.
      {in.AlphaCC > 0 && in.AlphaCC <= 1, "Koeficijent alfa,cc mora biti veći od 0 i najviše 1,0."},
      // Both faces need room for the thinnest mesh and tie bars: 40 mm between the covers.
      {in.b >= 2 * in.Cover + 40,
       "Zaštitni sloj je prevelik za debljinu nosača (potrebno je b ≥ 2c + 4 cm)."},
  };
  for (const Rule& r : rules) {
    if (!r.passes) {
      Message = r.message;
      return false;
    }
  }
  return true;
}

}  // namespace kv
