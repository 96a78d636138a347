// The design of solved models: the default beam's schedule, the beam without an
// opening, the mended causes of bars outside the concrete, and a sweep of inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "ReinfTestSupport.h"
#include "platform/Format.h"

namespace kv {
namespace {

using test::DefaultBeam;
using test::FindPosition;
using test::GeometryFault;
using test::NoOpening;

struct TSolved {
  explicit TSolved(const TKVInput& in, TMethod method = TMethod::Optimisation) : Model(in) {
    Solved = Model.Solve(method);
    Design = std::make_unique<TReinfDesign>(Model);
    if (Solved) Design->Design();
  }
  TTrussModel Model;
  std::unique_ptr<TReinfDesign> Design;
  bool Solved = false;
};

std::string MisfitWarning(const std::string& description) {
  return Format(
      "Armatura \"%s\" ne stane u beton sa zaštitnim slojem - provjerite debljinu nosača, zaštitni sloj i "
      "položaj otvora.",
      {description});
}

TEST(DesignEndToEnd, DefaultBeamSchedule) {
  TSolved s(DefaultBeam());
  ASSERT_TRUE(s.Solved) << s.Model.Result.ErrorText;
  const TReinfDesign& d = *s.Design;
  struct Row {
    const char* description;
    const char* shape;
    int count;
    double diameter, length;
    const char* dims;
  } expect[] = {
      {"glavna donja zatega", "kuka", 6, 16, 7340, "200 / 6940 / 200"},
      {"gornji rub", "ravna", 2, 12, 6940, "6940"},
      {"horizontalna mreža", "ravna", 14, 8, 6930, "6924"},
      {"horiz. mreža lijevo od otvora", "ravna", 14, 8, 4240, "4232"},
      {"horiz. mreža desno od otvora", "ravna", 14, 8, 1640, "1632"},
      {"vertikalna mreža (U)", "U", 25, 10, 6020, "2920 / 180 / 2920"},
      {"vert. mreža ispod otvora (U)", "U", 4, 10, 1820, "820 / 180 / 820"},
      {"vert. mreža iznad otvora", "ravna", 8, 10, 820, "815"},
      {"ispod otvora", "ravna", 4, 12, 2300, "2300"},
      {"iznad otvora (nadvoj)", "ravna", 4, 12, 2300, "2300"},
      {"vertikalno uz otvor", "ravna", 8, 12, 2500, "2500"},
      {"kose u kutovima otvora (2 po kutu)", "ravna", 16, 12, 1300, "1300"},
      {"U-šipke - krajevi i bokovi otvora", "U", 42, 8, 1470, "650 / 162 / 650"},
      {"U-kape - vrh zida i rubovi otvora", "U", 37, 10, 1380, "600 / 180 / 600"},
  };
  ASSERT_EQ(d.Positions.size(), std::size(expect));
  for (std::size_t i = 0; i < d.Positions.size(); ++i) {
    const TPosition& p = d.Positions[i];
    SCOPED_TRACE(p.Description);
    EXPECT_EQ(p.Number, static_cast<int>(i) + 1);
    EXPECT_EQ(p.Description, expect[i].description);
    EXPECT_STREQ(BarShapeName(p.Shape), expect[i].shape);
    EXPECT_EQ(p.Count, expect[i].count);
    EXPECT_EQ(p.Diameter, expect[i].diameter);
    EXPECT_EQ(p.Length, expect[i].length);
    EXPECT_EQ(p.Dims, expect[i].dims);
  }
  EXPECT_EQ(GeometryFault(d), "");
  EXPECT_NEAR(d.ConcreteVolume, 4.95, 1e-12);
  EXPECT_NEAR(d.FormworkArea, 43.95, 1e-12);
  EXPECT_EQ(test::CountWarningLines(d.Warnings, "ne stane u beton"), 0);
}

TEST(DesignEndToEnd, NoOpeningSixPositions) {
  for (TMethod method : {TMethod::Optimisation, TMethod::Stiffness}) {
    TSolved s(NoOpening(), method);
    ASSERT_TRUE(s.Solved) << s.Model.Result.ErrorText;
    const TReinfDesign& d = *s.Design;
    ASSERT_EQ(d.Positions.size(), 6u);
    const char* names[] = {"glavna donja zatega",      "gornji rub",
                           "horizontalna mreža",       "vertikalna mreža (U)",
                           "U-šipke - krajevi nosača", "U-kape - gornji rub zida"};
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(d.Positions[i].Number, static_cast<int>(i) + 1);
      EXPECT_EQ(d.Positions[i].Description, names[i]);
    }
    EXPECT_EQ(GeometryFault(d), "");
    EXPECT_NEAR(d.ConcreteVolume, 5.25, 1e-12);
    EXPECT_NEAR(d.FormworkArea, 45.25, 1e-12);
  }
}

// The 8 solves of the stiffness iteration leave the default beam's main tie at a
// fraction of its force (and its web ties spread wide, which the mesh carries) and say
// so; continued until it settles, the iteration gives the main tie of the optimisation.
TEST(DesignEndToEnd, ConvergedStiffnessMethodGivesTheOptimisedDesign) {
  struct Case {
    TMethod method;
    int count;
    double diameter, mass;  // mm, kg
    bool warned;
  } cases[] = {
      {TMethod::Optimisation, 6, 16, 362.3, false},
      {TMethod::Stiffness, 4, 12, 948.4, true},
      {TMethod::StiffnessConverged, 6, 16, 335.4, false},
  };
  for (const Case& c : cases) {
    TSolved s(DefaultBeam(), c.method);
    ASSERT_TRUE(s.Solved) << s.Model.Result.ErrorText;
    const TReinfDesign& d = *s.Design;
    SCOPED_TRACE(static_cast<int>(c.method));
    EXPECT_EQ(d.MainTie.Count, c.count);
    EXPECT_EQ(d.MainTie.Diameter, c.diameter);
    EXPECT_NEAR(d.TotalMass, c.mass, 0.05);
    EXPECT_EQ(test::CountWarningLines(d.Warnings, "Metoda pomaka nije konvergirala"), c.warned ? 1 : 0);
  }
}

// Each cause: the input, what the rules as written would do with it (checked on the
// design's own numbers), and the position named in the warning when the bars are needed.
struct TCause {
  const char* name;
  std::function<void(TKVInput&)> input;
  std::function<bool(const TReinfDesign&)> before;
  const char* warned;  // nullptr: optional bars were left out without a warning
};

double UBarLeg(const TReinfDesign& d) {
  return std::stod(
      FindPosition(d, d.Input.HasOpening ? "U-šipke - krajevi i bokovi otvora" : "U-šipke - krajevi nosača")
          ->Dims);
}
double CapLeg(const TReinfDesign& d) {
  return std::stod(
      FindPosition(d, d.Input.HasOpening ? "U-kape - vrh zida i rubovi otvora" : "U-kape - gornji rub zida")
          ->Dims);
}

const TCause kCauses[] = {
    {"1 end U-bars into an opening near the end", [](TKVInput& in) { in.OpX = 550; },
     [](const TReinfDesign& d) {
       return FindPosition(d, "horiz. mreža lijevo od otvora") &&
              d.Input.Cover + UBarLeg(d) > d.Input.OpX - d.Input.Cover;
     },
     nullptr},
    {"2 top caps into the opening", [](TKVInput& in) { in.OpY = 1500; },
     [](const TReinfDesign& d) {
       const TKVInput& in = d.Input;
       return in.H - in.Cover - d.MeshDiamV / 2 - CapLeg(d) < in.OpY + in.OpH + in.Cover;
     },
     nullptr},
    {"3 corner bars that do not fit", [](TKVInput& in) { in.OpY = 250; },
     [](const TReinfDesign& d) {
       // Bottom corners, second bar at 150 mm: its lower end under the bottom cover.
       const double r = d.Model.Grid().OpeningOffset + 120;
       return d.Input.OpY - r / std::sqrt(2.0) - 150 / std::sqrt(2.0) < d.Input.Cover;
     },
     nullptr},
    {"4 main-tie layers into the opening",
     [](TKVInput& in) {
       in.H = 1000;
       in.OpY = 250;
       in.OpH = 300;
       in.gkTop = 150;
     },
     [](const TReinfDesign& d) { return d.MainTopLayer > d.Input.OpY - d.Input.Cover; },
     "glavna donja zatega"},
    {"5 tie below the opening under the bottom cover",
     [](TKVInput& in) {
       in.OpY = 250;
       in.Cover = 80;
       in.OpH = 1000;
       in.OpW = 2000;
       in.OpX = 1000;
       in.gkTop = 250;
       in.qkTop = 200;
       in.gkBottom = 100;
     },
     [](const TReinfDesign& d) {
       const TTieDesign& t = d.TieBelowOpening;
       return d.Input.OpY - d.Model.Grid().OpeningOffset - (t.Count / 2 - 1) * (t.Diameter + 30) <
              d.Input.Cover;
     },
     "ispod otvora"},
    {"6 lintel above the top cover",
     [](TKVInput& in) {
       in.OpY = 1500;
       in.Cover = 80;
       in.OpX = 1500;
       in.gkTop = 350;
       in.qkTop = 100;
     },
     [](const TReinfDesign& d) {
       const TTieDesign& t = d.TieAboveOpening;
       const TKVInput& in = d.Input;
       return in.OpY + in.OpH + d.Model.Grid().OpeningOffset + (t.Count / 2 - 1) * (t.Diameter + 30) >
              in.H - in.Cover;
     },
     "iznad otvora (nadvoj)"},
    {"7 hook legs above the top cover",
     [](TKVInput& in) {
       in.H = 600;
       in.HasOpening = false;
       in.gkTop = 150;
       in.qkTop = 100;
       in.gkBottom = 50;
     },
     [](const TReinfDesign& d) {
       return d.Hooked && d.AnchOK && d.MainTopLayer + d.HookLeg > d.Input.H - d.Input.Cover;
     },
     "glavna donja zatega"},
    {"8 verticals beside the opening past the end cover",
     [](TKVInput& in) {
       in.a = 100;
       in.OpX = 250;
       in.Cover = 80;
       in.OpW = 2000;
       in.OpH = 2000;
       in.OpY = 500;
       in.qkTop = 200;
       in.gkBottom = 100;
     },
     [](const TReinfDesign& d) {
       const TTieDesign& t = d.OpeningVerticals;
       return d.Input.OpX - d.Model.Grid().OpeningOffset - (t.Count / 2 - 1) * (t.Diameter + 30) <
              d.Input.Cover;
     },
     "vertikalno uz otvor"},
    {"9 web levels above the top edge",
     [](TKVInput& in) {
       in.H = 500;
       in.HasOpening = false;
       in.Cover = 50;
       in.gkTop = 250;
       in.qkTop = 200;
       in.gkBottom = 100;
     },
     [](const TReinfDesign& d) {
       const double dT = d.TopEdge.Diameter;
       const double zTopLowest =
           d.Input.H - d.Input.Cover - d.MeshDiamV - dT / 2 - (d.TopEdge.Count / 2 - 1) * (dT + 25);
       return d.MainTopLayer + std::max(d.MainTie.Diameter + 50, 0.75 * d.MeshSpacingH) > zTopLowest;
     },
     "horizontalna mreža"},
};

TEST(DesignEndToEnd, MendedCausesOfBarsOutsideTheConcrete) {
  for (const TCause& c : kCauses) {
    SCOPED_TRACE(c.name);
    TKVInput in = DefaultBeam();
    c.input(in);
    TSolved s(in);
    ASSERT_TRUE(s.Solved) << s.Model.Result.ErrorText;
    const TReinfDesign& d = *s.Design;
    EXPECT_TRUE(c.before(d)) << "the input no longer shows the cause";
    EXPECT_EQ(GeometryFault(d), "");
    // Needed bars keep their count.
    EXPECT_EQ(FindPosition(d, "glavna donja zatega")->Count, d.MainTie.Count);
    if (in.HasOpening) {
      EXPECT_EQ(FindPosition(d, "ispod otvora")->Count, d.TieBelowOpening.Count);
      EXPECT_EQ(FindPosition(d, "iznad otvora (nadvoj)")->Count, d.TieAboveOpening.Count);
      EXPECT_EQ(FindPosition(d, "vertikalno uz otvor")->Count, 2 * d.OpeningVerticals.Count);
    }
    if (c.warned) {
      const std::size_t at = test::WarningLineOf(d.Warnings, MisfitWarning(c.warned));
      EXPECT_LT(at, d.Warnings.size()) << testing::PrintToString(d.Warnings);
      // After the centroid warning, before the final checks.
      const std::size_t centroid = test::WarningLineOf(d.Warnings, "Težište glavne zatege");
      EXPECT_TRUE(centroid == d.Warnings.size() || centroid < at);
      const std::size_t checks = std::min(test::WarningLineOf(d.Warnings, "Prekoračena"),
                                          test::WarningLineOf(d.Warnings, "L/H > 3"));
      EXPECT_GT(checks, at);
    }
    // A tie group whose bars were held (and warned of) fails its check; the others pass.
    const struct {
      const char* Description;
      const TTieDesign& Tie;
    } ties[] = {{"glavna donja zatega", d.MainTie},
                {"gornji rub", d.TopEdge},
                {"ispod otvora", d.TieBelowOpening},
                {"vertikalno uz otvor", d.OpeningVerticals}};
    for (const auto& t : ties) {
      if (!in.HasOpening && &t.Tie != &d.MainTie && &t.Tie != &d.TopEdge) continue;
      const bool held = test::CountWarningLines(d.Warnings, MisfitWarning(t.Description)) > 0;
      EXPECT_EQ(d.Check(TCheckKind::Tie, static_cast<int>(t.Tie.Group)).Passes(), !held) << t.Description;
    }
    if (c.warned)
      EXPECT_EQ(test::CountWarningLines(d.Warnings, MisfitWarning(c.warned)), 1)
          << testing::PrintToString(d.Warnings);
    else
      EXPECT_EQ(test::CountWarningLines(d.Warnings, "ne stane u beton"), 0)
          << testing::PrintToString(d.Warnings);
  }
}

TEST(DesignEndToEnd, WallTooThinForItsCoverIsRejected) {
  // Cause 10: with b 150 and cover 80 the covers of the two faces overlap.
  TKVInput in = DefaultBeam();
  in.b = 150;
  in.Cover = 80;
  std::string message;
  EXPECT_FALSE(ValidateInput(in, message));
  TSolved thin(in);
  EXPECT_FALSE(thin.Solved);
  EXPECT_EQ(thin.Model.Result.ErrorText, message);
  in.b = 2 * in.Cover + 40;  // the thinnest wall the cover allows
  TSolved least(in);
  ASSERT_TRUE(least.Solved) << least.Model.Result.ErrorText;
  EXPECT_EQ(GeometryFault(*least.Design), "");
}

// Valid inputs spread over the admissible range, a quarter of the values at the limits of their rules.
class TInputSweep {
 public:
  explicit TInputSweep(std::uint64_t seed) : state_(seed) {}

  // maxAspect bounds L/H and H/L: long, low and tall, narrow beams make large grids.
  TKVInput Next(bool withOpening, double maxAspect) {
    TKVInput in = DefaultBeam();
    in.H = Pick(500, 15000);
    in.L = Pick(std::max(1000.0, in.H / maxAspect), std::min(40000.0, maxAspect * in.H));
    in.Cover = Pick(15, 80);
    in.b = Pick(std::max(120.0, 2 * in.Cover + 40), 1000);
    in.a = Pick(100, 0.25 * in.L);
    in.ConcreteClass = static_cast<int>(Pick(0, 6.999));
    in.AlphaCC = Pick(0.85, 1);
    in.gkTop = Pick(0, 500);
    in.qkTop = Pick(0, 300);
    in.gkBottom = Pick(0, 150);
    in.qkBottom = Pick(0, 100);
    in.GammaG = Pick(1, 1.35);
    in.GammaQ = Pick(1, 1.5);
    const double freeLength = in.L - 2 * in.a - 300;
    in.HasOpening = withOpening && freeLength >= 200 && in.H - 550 >= 200;
    if (in.HasOpening) {
      in.OpW = Pick(200, freeLength);
      in.OpX = Pick(in.a + 150, in.L - in.a - 150 - in.OpW);
      in.OpH = Pick(200, in.H - 550);
      in.OpY = Pick(250, in.H - 300 - in.OpH);
    }
    return in;
  }

  // For every other beam one to three column loads, each on a plate within its own
  // stretch of the length between the bearings, heavy ones among them.
  void AddColumnLoads(TKVInput& in) {
    if (Uniform() < 0.5) return;
    const int n = 1 + static_cast<int>(Uniform() * 2.999);
    const double first = in.a + 50, stretch = (in.L - 2 * in.a - 100) / n;  // plates lie a + 50 from the ends
    for (int k = 0; k < n; ++k) {
      TColumnLoad f;
      f.C = Pick(100, std::min(2000.0, stretch - 2));
      if (f.C < 100) return;
      const double start = first + k * stretch + 1;  // 1 mm between neighbouring stretches' plates
      f.X = Pick(start + f.C / 2, start + stretch - 2 - f.C / 2);
      f.T = Pick(100, in.b);
      f.Gk = Pick(0, 3000);
      f.Qk = Pick(0, 1500);
      if (f.Gk + f.Qk <= 0) f.Gk = 1;  // a column carries a load
      in.ColumnLoads.push_back(f);
    }
  }

 private:
  double Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }
  double Pick(double low, double high) {
    const double u = Uniform();
    if (u < 0.125) return low;
    if (u < 0.25) return high;
    return low + Uniform() * (high - low);
  }
  std::uint64_t state_;
};

bool AllFinite(const TReinfDesign& d) {
  std::vector<double> v = {d.MeshReqH,     d.MeshReqV,  d.MeshMin,        d.MeshSMax,       d.MeshDiamH,
                           d.MeshSpacingH, d.MeshDiamV, d.MeshSpacingV,   d.MeshAsH,        d.MeshAsV,
                           d.AnchForce,    d.AnchSigma, d.AnchLbRqd,      d.AnchLbd,        d.AnchLbMin,
                           d.AnchAvail,    d.HookLeg,   d.OpeningAnchLen, d.MainLayerPitch, d.MainCentroid,
                           d.MainTopLayer, d.TotalMass, d.ConcreteVolume, d.FormworkArea,   d.SteelPerM3};
  for (const TTieDesign* t :
       {&d.MainTie, &d.TopEdge, &d.TieBelowOpening, &d.TieAboveOpening, &d.OpeningVerticals})
    v.insert(v.end(), {t->Force, t->AsReq, t->Diameter, t->AsProv, t->Util});
  for (const TPosition& p : d.Positions)
    v.insert(v.end(), {p.Diameter, p.Length});
  for (const TDiameterTotal& t : d.Totals)
    v.insert(v.end(), {t.LengthM, t.Mass});
  for (const TSplitDesign& s : d.Splitting)
    v.insert(v.end(), {s.AsReq, s.AsMesh, s.AsExtra, s.Diameter, s.AsProv});
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

std::string Describe(const TKVInput& in, TMethod method) {
  std::string loads;
  for (const TColumnLoad& f : in.ColumnLoads)
    loads += Format(" column %.1f c %.1f t %.1f G %.1f Q %.1f", {f.X, f.C, f.T, f.Gk, f.Qk});
  return loads.insert(
      0,
      Format(
          "method %d L %.1f H %.1f b %.1f a %.1f c %.1f opening %d at %.1f, %.1f size %.1f x %.1f loads %.1f "
          "%.1f %.1f "
          "%.1f",
          {static_cast<int>(method), in.L, in.H, in.b, in.a, in.Cover, in.HasOpening ? 1 : 0, in.OpX, in.OpY,
           in.OpW, in.OpH, in.gkTop, in.qkTop, in.gkBottom, in.qkBottom}));
}

// Four shards of 260 inputs each, so that the sweep runs in parallel. Methods alternate;
// the layout optimisation gets beams up to 3 times longer than high (or higher than long),
// the stiffness iteration up to 12 times: slenderer beams only make larger, slower grids.
class DesignSweep : public testing::TestWithParam<int> {};

TEST_P(DesignSweep, BarsStayInTheConcrete) {
  constexpr int kInputs = 260;
  constexpr double kOptimisedAspect = 3, kStiffnessAspect = 12;
  TInputSweep sweep(0x4b56524549u + static_cast<std::uint64_t>(GetParam()));
  // The column loads come from a stream of their own, so that the beams stay those of
  // the sweep without them.
  TInputSweep columns(0x53494c45u + static_cast<std::uint64_t>(GetParam()));
  int designed = 0, withOpening = 0, withSplittingBars = 0, faults = 0;
  for (int i = 0; i < kInputs; ++i) {
    const TMethod method = i % 2 == 0 ? TMethod::Optimisation : TMethod::Stiffness;
    TKVInput in =
        sweep.Next(i % 4 < 2, method == TMethod::Optimisation ? kOptimisedAspect : kStiffnessAspect);
    columns.AddColumnLoads(in);
    std::string invalid;
    EXPECT_TRUE(ValidateInput(in, invalid)) << Describe(in, method) << ": " << invalid;
    TTrussModel model(in);
    if (!model.Solve(method)) continue;
    TReinfDesign d(model);
    ASSERT_NO_THROW(d.Design()) << Describe(in, method);
    ++designed;
    if (in.HasOpening) ++withOpening;
    EXPECT_TRUE(AllFinite(d)) << Describe(in, method);
    std::string fault = GeometryFault(d);
    bool split = false;
    for (const TSplitDesign& s : d.Splitting) {
      if (s.Position < 0) continue;
      split = true;
      if (fault.empty()) fault = test::ParallelBarFault(d, static_cast<std::size_t>(s.Position));
    }
    withSplittingBars += split ? 1 : 0;
    if (!fault.empty() && ++faults <= 10) ADD_FAILURE() << Describe(in, method) << ": " << fault;
  }
  EXPECT_EQ(faults, 0);
  EXPECT_GE(designed, 250);
  EXPECT_GE(withOpening, 100);
  // The splitting bars are swept too (fewer since the mesh carries every web tie that
  // crosses it, and with it more of the splitting force).
  EXPECT_GE(withSplittingBars, 3);
}

INSTANTIATE_TEST_SUITE_P(Shards, DesignSweep, testing::Range(0, 4));

}  // namespace
}  // namespace kv
