#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "design/KVTypes.h"
#include "platform/Format.h"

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
  Input.ColumnLoads.clear();
  Input.Exposure = TExposure::XC1;
  Input.Psi2 = 0.3;
}

const std::array<const char*, kExposureCount> ExposureNames = {"X0",  "XC1", "XC2", "XC3", "XC4", "XD1",
                                                               "XD2", "XD3", "XS1", "XS2", "XS3"};

const char* ExposureName(TExposure Exposure) {
  const auto i = static_cast<std::size_t>(Exposure);
  return i < ExposureNames.size() ? ExposureNames[i] : "?";
}

bool ExposureOfName(std::string_view Name, TExposure& Exposure) {
  for (std::size_t i = 0; i < ExposureNames.size(); ++i)
    if (Name == ExposureNames[i]) {
      Exposure = static_cast<TExposure>(i);
      return true;
    }
  return false;
}

double ColumnLoadEd(const TKVInput& Input, const TColumnLoad& Load) {
  return Input.GammaG * Load.Gk + Input.GammaQ * Load.Qk;
}

namespace {

// Bounds are inclusive, and a decimal input at a limit often lands a hair beyond it in
// binary (100.7 + 548.7 + 200.6 is not exactly 850.0): this much is allowed in the
// input's favour. A value really beyond a limit is off by far more.
constexpr double kBoundTol = 1e-6;  // mm, and the same for loads and factors

// Lo <= Value <= Hi up to the tolerance; false for a value that is not a number.
bool Within(double Value, double Lo, double Hi) {
  return Value >= Lo - kBoundTol && Value <= Hi + kBoundTol;
}
bool AtLeast(double Value, double Lo) {
  return Value >= Lo - kBoundTol;
}
bool AtMost(double Value, double Hi) {
  return Value <= Hi + kBoundTol;
}

// Highest characteristic line load accepted, kN/m: far above any wall beam, low
// enough that no force or stress of the analysis can overflow.
constexpr double kMaxLineLoad = 10000;
// Highest characteristic column load accepted, kN, for the same reason.
constexpr double kMaxColumnLoad = 20000;
// A new load's plate (mm), and its x proposed as a whole number of centimetres.
constexpr double kProposedPlate = 300;
constexpr double kProposalStep = 10;

// The column loads' rules, load by load, after the beam's own: false with the first
// message, naming the load by its number from 1.
bool ValidateColumnLoads(const TKVInput& in, std::string& Message) {
  const auto& loads = in.ColumnLoads;
  if (loads.size() > static_cast<std::size_t>(kMaxColumnLoads)) {
    Message = "Broj koncentriranih sila mora biti 0 - 6.";
    return false;
  }
  for (std::size_t j = 0; j < loads.size(); ++j) {
    const TColumnLoad& f = loads[j];
    const int number = static_cast<int>(j) + 1;
    const bool plateInside = AtLeast(f.X - f.C / 2, in.a + kPlateClearOfBearing) &&
                             AtMost(f.X + f.C / 2, in.L - in.a - kPlateClearOfBearing);
    const struct {
      bool passes;
      const char* message;
    } rules[] = {
        {Within(f.C, 100, 2000), "Sila %d: ploča mora biti 10 - 200 cm."},
        {Within(f.T, 100, in.b), "Sila %d: dubina ploče mora biti 10 cm - b."},
        {plateInside, "Sila %d: ploča mora biti unutar duljine nosača i izvan oslonaca."},
        {Within(f.Gk, 0, kMaxColumnLoad) && Within(f.Qk, 0, kMaxColumnLoad),
         "Sila %d: opterećenje mora biti 0 - 20000 kN."},
        // A load of nothing would still add its grid lines and change the model.
        {f.Gk + f.Qk > 0, "Sila %d: opterećenje mora biti veće od 0."},
    };
    for (const auto& r : rules) {
      if (!r.passes) {
        Message = Format(r.message, {number});
        return false;
      }
    }
    // Plates may touch but not overlap; each load is compared with those before it.
    for (std::size_t i = 0; i < j; ++i) {
      const TColumnLoad& e = loads[i];
      const bool apart = AtMost(e.X + e.C / 2, f.X - f.C / 2) || AtMost(f.X + f.C / 2, e.X - e.C / 2);
      if (!apart) {
        Message =
            Format("Sila %d: ploče sila %d i %d se preklapaju.", {number, static_cast<int>(i) + 1, number});
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool ValidateInput(const TKVInput& in, std::string& Message) {
  Message.clear();
  // Each rule is written as "passes when", so a NaN operand fails it.
  struct Rule {
    bool passes;
    const char* message;
  };
  const bool op = in.HasOpening;
  const bool loadsOk = Within(in.gkTop, 0, kMaxLineLoad) && Within(in.qkTop, 0, kMaxLineLoad) &&
                       Within(in.gkBottom, 0, kMaxLineLoad) && Within(in.qkBottom, 0, kMaxLineLoad);
  const Rule rules[] = {
      {Within(in.L, 1000, 40000), "Duljina nosača mora biti 100 - 4000 cm."},
      {Within(in.H, 500, 15000), "Visina nosača mora biti 50 - 1500 cm."},
      {Within(in.b, 120, 1000), "Debljina nosača mora biti 12 - 100 cm."},
      {Within(in.a, 100, 0.25 * in.L), "Duljina oslonca mora biti 10 cm - L/4."},
      {Within(in.Cover, 15, 80), "Zaštitni sloj mora biti 1,5 - 8 cm."},
      {!op || (AtLeast(in.OpW, 200) && AtLeast(in.OpH, 200)), "Otvor mora biti najmanje 20 x 20 cm."},
      {!op || AtLeast(in.OpX, in.a + 150),
       "Otvor ne smije biti iznad lijevog oslonca (razmak od oslonca najmanje 15 cm)."},
      {!op || AtMost(in.OpX + in.OpW, in.L - in.a - 150),
       "Otvor ne smije biti iznad desnog oslonca (razmak od oslonca najmanje 15 cm)."},
      {!op || AtLeast(in.OpY, 250), "Ispod otvora mora ostati barem 25 cm betona."},
      {!op || AtMost(in.OpY + in.OpH, in.H - 300), "Iznad otvora mora ostati barem 30 cm betona."},
      // Both faces need room for the thinnest mesh and tie bars: 40 mm between the covers.
      {AtLeast(in.b, 2 * in.Cover + 40),
       "Zaštitni sloj je prevelik za debljinu nosača (potrebno je b ≥ 2c + 4 cm)."},
      {loadsOk, "Opterećenje mora biti 0 - 10000 kN/m."},
      {Within(in.GammaG, 1, 2) && Within(in.GammaQ, 1, 2), "Faktori opterećenja moraju biti 1,0 - 2,0."},
      // EN 1992-1-1 allows at most 1.0 and national annexes choose 0.8 to 1.0; a value
      // below 0.5 is a slip that would leave the concrete almost without strength.
      {Within(in.AlphaCC, 0.5, 1), "Koeficijent alfa,cc mora biti 0,5 - 1,0."},
      {Within(in.Psi2, 0, 1), "Faktor ψ2 mora biti 0,0 - 1,0."},
  };
  for (const Rule& r : rules) {
    if (!r.passes) {
      Message = r.message;
      return false;
    }
  }
  return ValidateColumnLoads(in, Message);
}

TColumnLoad ProposedColumnLoad(const TKVInput& Input) {
  std::vector<std::pair<double, double>> plates;
  for (const TColumnLoad& load : Input.ColumnLoads)
    plates.emplace_back(load.X - load.C / 2, load.X + load.C / 2);
  std::sort(plates.begin(), plates.end());
  double from = Input.a + kPlateClearOfBearing, bestFrom = from, bestTo = from;
  const auto consider = [&](double To) {
    if (To - from > bestTo - bestFrom) bestFrom = from, bestTo = To;
  };
  for (const auto& [left, right] : plates) {
    consider(left);
    from = std::max(from, right);
  }
  consider(Input.L - Input.a - kPlateClearOfBearing);
  TColumnLoad load;
  load.X = std::round((bestFrom + bestTo) / 2 / kProposalStep) * kProposalStep;
  load.C = kProposedPlate;
  load.T = std::min(kProposedPlate, Input.b);
  return load;
}

}  // namespace kv
