// The column loads on the top edge in the calculation report: their table among the
// input data, their design loads among the loads, the node under each plate and the
// partially loaded area below it, and the splitting reinforcement. A beam without
// column loads gets none of it.
#include <algorithm>
#include <string>

#include "platform/Format.h"
#include "report/KVReportChapters.h"

namespace kv {

// "bez zatega", "jedna zatega", "2 zatege", "5 zatega": the ties meeting a node.
std::string TieCountText(int Ties) {
  // Zero and negative counts both read as having no ties.
  if (Ties <= 0) return "bez zatega";
  if (Ties == 1) return "jedna zatega";
  // Croatian uses "zatege" after a last digit of 2 to 4, unless the last two digits are 12 to 14.
  // So 22 gives "22 zatege", while 13 and 5 give "zatega".
  const int last = Ties % 10, lastTwo = Ties % 100;
  const bool paucal = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
  return std::to_string(Ties) + (paucal ? " zatege" : " zatega");
}

namespace {

// How the code names the strength of a node type: its factor, the factor's value and
// the expression of EN 1992-1-1 that gives it.
struct TNodeStrength {
  // These text fields are printed into the report as they stand, with the value already carrying a
  // decimal comma.
  const char* Factor;
  const char* Value;
  const char* Expression;
};

// CCT and CTT get their own factor. CCC and any other type fall to k1 = 1,0 with expression 6.60.
TNodeStrength NodeStrength(TNodeType Type) {
  switch (Type) {
    case TNodeType::CCT:
      return {"k2", "0,85", "6.61"};
    case TNodeType::CTT:
      return {"k3", "0,75", "6.62"};
    default:
      return {"k1", "1,0", "6.60"};
  }
}

// The checks of load I, or nullptr when the model holds none for it.
const TColumnCheck* CheckOf(const TReportContext& C, std::size_t I) {
  // Loads past the end of the model's checks yield nullptr, so callers must test the result.
  return I < C.Model.Result.ColumnChecks.size() ? &C.Model.Result.ColumnChecks[I] : nullptr;
}

// The design load of load I: the model's own, or from the input where the model holds
// no check for it.
double LoadEd(const TReportContext& C, std::size_t I) {
  const TColumnCheck* check = CheckOf(C, I);
  // The model's FEd wins when it exists. Otherwise ColumnLoadEd computes the load from the
  // report's copy of the input.
  return check ? check->FEd : ColumnLoadEd(C.Input, C.Input.ColumnLoads[I]);
}

// "sila 2 (x = 5900 mm)": the name of load I with the place of its plate's centre.
std::string LoadName(const TReportContext& C, std::size_t I) {
  // Loads are numbered from 1 in the label, so index 0 reads "sila 1".
  return Format("sila %d (x = %s mm)", {static_cast<int>(I + 1), N(C.Input.ColumnLoads[I].X, 0)});
}

// Writes the node's stress limit, the stress under the plate and the utilisation. The figures come
// from Check, while pass or fail and the governing note come from Verdict.
void WriteNodeUnderPlate(TReportContext& C, std::size_t I, const TColumnCheck& Check, const TCheck& Verdict) {
  TReportWriter& w = C.Writer;
  const TColumnLoad& load = C.Input.ColumnLoads[I];
  const TNodeStrength k = NodeStrength(Check.NodeType);
  // Node indices are 0-based, so node 3 prints as " 4,". A negative index drops the node number
  // altogether.
  const std::string node = Check.Node >= 0 ? Format(" %d,", {Check.Node + 1}) : std::string();
  w.Equation(
      Format("%s:  čvor%s %s (%s), izraz %s:  {s},Rd,max = %s{x}{n}'{x}f,cd = %s{x}%s{x}%s = %s MPa",
             {LoadName(C, I), node, NodeTypeName(Check.NodeType), TieCountText(Check.NodeTies), k.Expression,
              k.Factor, k.Value, N(C.Material.Nu, 3), N(C.Material.fcd, 2), N(Check.NodeStressLimit, 2)}));
  // kN times 10³ over mm² gives MPa. For example, 500 kN on a 250 by 200 plate gives 500000/50000
  // = 10,00 MPa.
  w.Equation(Format("{s},Ed = F,Ed / (c{x}t) = %s{x}10{3} / (%s{x}%s) = %s MPa  %s  %s MPa",
                    {N(Check.FEd, 1), N(load.C, 0), N(load.T, 0), N(Check.NodeStress, 2),
                     Relation(Verdict.Passes()), N(Check.NodeStressLimit, 2)}));
  w.Check(Format("{e} = %s", {N(Check.NodeUtil, 3)}) + GoverningNote(Verdict.Governing), Verdict.Passes());
}

void WritePartiallyLoadedArea(TReportContext& C, std::size_t I, const TColumnCheck& Check,
                              const TCheck& Verdict) {
  TReportWriter& w = C.Writer;
  const TColumnLoad& load = C.Input.ColumnLoads[I];
  const double fcd = C.Material.fcd;
  // A,c1 is the spread area at depth h. Both areas are taken precomputed from the model, not
  // worked out here from load.C and load.T.
  w.Equation(
      Format("%s:  A,c0 = c{x}t = %s{x}%s = %s mm{2};  A,c1 = c1{x}t1 = %s{x}%s = %s mm{2}  (h = %s mm)",
             {LoadName(C, I), N(load.C, 0), N(load.T, 0), N(Check.Ac0, 0), N(Check.C1, 0), N(Check.T1, 0),
              N(Check.Ac1, 0), N(Check.SpreadDepth, 0)}));
  // N times MPa over 1000 gives kN.
  w.Equation(
      Format("F,Rdu = A,c0{x}f,cd{x}(A,c1/A,c0)^0,5 = %s{x}%s{x}(%s/%s)^0,5 / 10{3} = %s kN  {le}  "
             "3,0{x}f,cd{x}A,c0 = %s kN",
             {N(Check.Ac0, 0), N(fcd, 2), N(Check.Ac1, 0), N(Check.Ac0, 0), N(Check.FRdu, 1),
              N(3.0 * fcd * Check.Ac0 / 1000, 1)}));
  // The printed utilisation is the model's AreaUtil, not a fresh FEd/FRdu quotient.
  w.Check(
      Format("{e} = F,Ed / F,Rdu = %s / %s = %s", {N(Check.FEd, 1), N(Check.FRdu, 1), N(Check.AreaUtil, 3)}) +
          GoverningNote(Verdict.Governing),
      Verdict.Passes());
}

// The splitting force of load I by the discontinuity its spread meets.
void WriteSplittingForce(TReportContext& C, std::size_t I, const TColumnCheck& Check) {
  TReportWriter& w = C.Writer;
  const TColumnLoad& load = C.Input.ColumnLoads[I];
  // H/2 is the boundary between the two discontinuity cases and, for a full discontinuity, the
  // depth h itself.
  const double halfH = Check.SplitHeight / 2;
  w.Equation(Format(
      "%s:  a = c = %s mm;  b = 2e = %s mm;  H = %s mm;  F,Ed = %s kN",
      {LoadName(C, I), N(load.C, 0), N(Check.SplitWidth, 0), N(Check.SplitHeight, 0), N(Check.FEd, 1)}));
  // A spread narrower than the plate, or a plate long against the depth, leaves no tension.
  const std::string result = Check.SplitForce > 0 ? Format("= %s kN", {N(Check.SplitForce, 1)})
                                                  : std::string("{le} 0  ->  T = 0 kN");
  // The case comes from the model's flag rather than from comparing b and H/2 here, so the printed
  // inequality echoes the model's choice.
  if (Check.FullDiscontinuity) {
    w.Equation(Format("b = %s mm > H/2 = %s mm:  potpuni diskontinuitet, h = H/2 = %s mm (izraz 6.59)",
                      {N(Check.SplitWidth, 0), N(halfH, 0), N(halfH, 0)}));
    w.Equation(Format("T = 1/4{x}(1 - 0,7{x}a/h){x}F,Ed = 0,25{x}(1 - 0,7{x}%s/%s){x}%s %s",
                      {N(load.C, 0), N(halfH, 0), N(Check.FEd, 1), result}));
  } else {
    w.Equation(Format("b = %s mm {le} H/2 = %s mm:  djelomični diskontinuitet (izraz 6.58)",
                      {N(Check.SplitWidth, 0), N(halfH, 0)}));
    w.Equation(
        Format("T = 1/4{x}(b - a)/b{x}F,Ed = 0,25{x}(%s - %s)/%s{x}%s %s",
               {N(Check.SplitWidth, 0), N(load.C, 0), N(Check.SplitWidth, 0), N(Check.FEd, 1), result}));
  }
  // kN times 10³ over MPa gives mm². For example, 60 kN at f,yd 434,8 gives about 138 mm².
  w.Equation(Format(
      "A,s,req = T / f,yd = %s{x}10{3} / %s = %s mm{2}  (horizontalno, na dubini 0 - %s mm ispod ploče)",
      {N(Check.SplitForce, 1), N(C.Material.fyd, 1), N(Check.SplitAsReq, 0), N(Check.SplitDepth, 0)}));
}

// The mesh's share of the splitting reinforcement of one load and the new bars for the rest.
void WriteSplittingBarsOf(TReportContext& C, const TSplitDesign& Split) {
  // Positions are read only to print the number of the U-bar position.
  TReportWriter& w = C.Writer;
  const std::vector<TPosition>& positions = C.Design.Positions;
  // With no splitting requirement, the load's part ends with one passing line and no mesh figures.
  if (Split.AsReq <= 0) {
    w.Check("Armatura za cijepanje nije potrebna.", true);
    return;
  }
  w.Equation(
      Format("horizontalna mreža u toj dubini (obostrano):  A,s,mreža = %s mm{2}", {N(Split.AsMesh, 0)}));
  // When no U-bars were placed, the mesh alone is judged. With no mesh area the printed ratio is
  // 0, yet the check fails.
  if (Split.Count <= 0) {
    const bool passes = Split.AsMesh > 0 && Split.AsReq <= kUtilisationLimit * Split.AsMesh;
    w.Check(Format("Mreža je dovoljna, dodatne šipke nisu potrebne:  A,s,req / A,s,mreža = %s %s 1,0",
                   {N(Split.AsMesh > 0 ? Split.AsReq / Split.AsMesh : 0.0, 3), Relation(passes)}),
            passes);
    return;
  }
  // The position number is printed only for a valid index into the design's positions.
  const bool listed = Split.Position >= 0 && Split.Position < static_cast<int>(positions.size());
  const std::string position =
      listed ? Format(", poz. %d", {positions[Split.Position].Number}) : std::string();
  w.Equation(Format("za nove šipke:  A,s,req - A,s,mreža = %s mm{2}", {N(Split.AsExtra, 0)}));
  // The new bars' share is shown as AsProv minus AsMesh, not recomputed from count and diameter.
  w.Equation(Format("Odabrano: %d@%s%s  ->  A,s,prov = %s + %s = %s mm{2}",
                    {Split.Count, N(Split.Diameter, 0), position, N(Split.AsMesh, 0),
                     N(Split.AsProv - Split.AsMesh, 0), N(Split.AsProv, 0)}));
  const double util = Split.AsProv > 0 ? Split.AsReq / Split.AsProv : 0.0;
  // A zero provided area fails outright instead of dividing by zero.
  const bool passes = Split.AsProv > 0 && util <= kUtilisationLimit;
  w.Check(Format("{e} = A,s,req / A,s,prov = %s %s 1,0", {N(util, 3), Relation(passes)}), passes);
}

// The splitting across the wall's thickness under a plate thinner than the wall, and the
// bars that carry it; nothing for a plate as thick as the wall.
void WriteSplittingAcross(TReportContext& C, std::size_t I, const TColumnCheck& Check) {
  const TSplitDesign& s = C.Design.Splitting[I];
  // The test is written as a negation so that a zero, negative or NaN force all skip the section.
  if (!(Check.AcrossForce > 0)) return;
  TReportWriter& w = C.Writer;
  const TColumnLoad& load = C.Input.ColumnLoads[I];
  w.Equation(
      Format("po debljini zida:  t = %s mm < b = %s mm, djelomični diskontinuitet na dubini b (izraz 6.58)",
             {N(load.T, 0), N(C.Input.b, 0)}));
  w.Equation(Format(
      "T,t = 1/4{x}(b - t)/b{x}F,Ed = 0,25{x}(%s - %s)/%s{x}%s = %s kN;  A,s,req = T,t / f,yd = %s mm{2}",
      {N(C.Input.b, 0), N(load.T, 0), N(C.Input.b, 0), N(Check.FEd, 1), N(Check.AcrossForce, 1),
       N(Check.AcrossAsReq, 0)}));
  // Shows the area of bars already crossing the thickness under the plate, as BuildSplittingAcross
  // counted it.
  w.Equation(
      Format("šipke preko debljine zida ispod ploče u toj dubini (U-šipke mreže i U-kape):  A,s = %s mm{2}",
             {N(s.AcrossAsMesh, 0)}));
  const std::vector<TPosition>& positions = C.Design.Positions;
  // The chosen bars appear only when new ones were laid. Otherwise the check follows straight
  // after the existing area.
  if (s.AcrossCount > 0) {
    const bool listed = s.AcrossPosition >= 0 && s.AcrossPosition < static_cast<int>(positions.size());
    const std::string position =
        listed ? Format(", poz. %d", {positions[s.AcrossPosition].Number}) : std::string();
    w.Equation(Format("Odabrano: %d@%s%s  ->  A,s,prov = %s + %s = %s mm{2}",
                      {s.AcrossCount, N(s.AcrossDiameter, 0), position, N(s.AcrossAsMesh, 0),
                       N(s.AcrossAsProv - s.AcrossAsMesh, 0), N(s.AcrossAsProv, 0)}));
  }
  // With area required but none provided, util is set to 2.0 for the comparison while the printed
  // figure is 0. With nothing required, util is 0.
  const double util = s.AcrossAsProv > 0 ? s.AcrossAsReq / s.AcrossAsProv : (s.AcrossAsReq > 0 ? 2.0 : 0.0);
  const bool passes = util <= kUtilisationLimit;
  w.Check(Format("{e} = A,s,req / A,s,prov = %s %s 1,0",
                 {N(s.AcrossAsProv > 0 ? util : 0.0, 3), Relation(passes)}),
          passes);
}

}  // namespace

// Refills the shared Cells list, so cells from any earlier table are dropped first. It writes one
// header row and one row per load, seven cells each.
void WriteColumnLoadTable(TReportContext& C) {
  const std::vector<TColumnLoad>& loads = C.Input.ColumnLoads;
  if (loads.empty()) return;
  TReportWriter& w = C.Writer;
  w.Heading2("2.3 Koncentrirane sile na gornjem rubu");
  w.Paragraph(
      "Stupovi se oslanjaju na gornji rub preko ležajnih ploča: x je položaj središta ploče od lijevog kraja "
      "nosača, c duljina ploče uzduž nosača, t dubina ploče po debljini zida (ploča je centrirana na "
      "debljini zida).");
  C.Cells.clear();
  AddCells(C.Cells, {"Sila", "x [mm]", "c [mm]", "t [mm]", "G,k [kN]", "Q,k [kN]", "F,Ed [kN]"});
  // The F,Ed column uses LoadEd, so it shows the model's value wherever one exists.
  for (std::size_t i = 0; i < loads.size(); ++i)
    AddCells(C.Cells, {std::to_string(i + 1), N(loads[i].X, 0), N(loads[i].C, 0), N(loads[i].T, 0),
                       N(loads[i].Gk, 1), N(loads[i].Qk, 1), N(LoadEd(C, i), 1)});
  // The 7 must match the number of cells each row adds.
  w.Table(C.Cells, 7);
}

void WriteColumnLoadLines(TReportContext& C) {
  const std::vector<TColumnLoad>& loads = C.Input.ColumnLoads;
  if (loads.empty()) return;
  const TKVInput& in = C.Input;
  // Each load gets one line of the form γG·Gk + γQ·Qk, ending with LoadEd's value rather than a
  // sum of the printed terms.
  for (std::size_t i = 0; i < loads.size(); ++i)
    C.Writer.Equation(Format("%s:  F,Ed = %s{x}%s + %s{x}%s = %s kN",
                             {LoadName(C, i), N(in.GammaG, 2), N(loads[i].Gk, 1), N(in.GammaQ, 2),
                              N(loads[i].Qk, 1), N(LoadEd(C, i), 1)}));
  // The total comes from the model's loads rather than from adding up the lines above.
  C.Writer.Equation(Format("koncentrirane sile:  {S}F,Ed = %s kN", {N(C.Model.Loads.ColumnLoadsEd, 1)}));
}

void WriteColumnNodeChecks(TReportContext& C) {
  // Only loads that have both an input entry and a model check are written, in both sections.
  const std::size_t count = std::min(C.Input.ColumnLoads.size(), C.Model.Result.ColumnChecks.size());
  if (count == 0) return;
  TReportWriter& w = C.Writer;
  w.Heading2("6.3 Čvorovi ispod ploča koncentriranih sila");
  w.Paragraph(
      "Naprezanje ispod ploče: {s},Ed = F,Ed / (c{x}t) {le} {s},Rd,max = k{x}{n}'{x}f,cd (EN 1992-1-1, "
      "6.5.4). Vrsta čvora slijedi iz riješenog modela prema broju zatega koje se u njemu sastaju (zatega je "
      "štap s vlačnom silom većom od 5 % sile F,Ed): CCC bez zatega (k1 = 1,0; izraz 6.60), CCT s jednom "
      "zategom (k2 = 0,85; izraz 6.61), CTT s više zatega (k3 = 0,75; izraz 6.62).");
  // Each load's check in the model of its governing combination (K1's with one combination).
  for (std::size_t i = 0; i < count; ++i) {
    // Each load's verdict names its governing combination, and that combination's model supplies
    // the printed figures. An empty or unknown name falls back to the report's model.
    const TCheck& check = C.Design.Check(TCheckKind::ColumnNode, static_cast<int>(i));
    WriteNodeUnderPlate(C, i, CombinationModel(C, check.Governing).Result.ColumnChecks[i], check);
  }

  w.Heading2("6.4 Djelomično opterećene površine ispod ploča (EN 1992-1-1, 6.7)");
  w.Paragraph(
      "Nosivost djelomično opterećene površine (izraz 6.63): F,Rdu = A,c0{x}f,cd{x}(A,c1/A,c0)^0,5 {le} "
      "3,0{x}f,cd{x}A,c0, gdje je A,c0 = c{x}t površina ploče, a A,c1 = c1{x}t1 najveća površina istog "
      "oblika (c1/t1 = c/t) na dubini h ispod ploče, sa središtem na pravcu sile: t1 {le} b, c1 {le} 3c, h "
      "{ge} c1 - c i h {ge} t1 - t; rasprostiranje ostaje unutar nosača, iznad donjeg ruba i otvora i ne "
      "preklapa se sa susjednom silom. Kad je t = b, A,c1 = A,c0 i F,Rdu = A,c0{x}f,cd.");
  for (std::size_t i = 0; i < count; ++i) {
    // Uses the same pairing as for the nodes, here with the partially loaded area verdict.
    const TCheck& check = C.Design.Check(TCheckKind::ColumnArea, static_cast<int>(i));
    WritePartiallyLoadedArea(C, i, CombinationModel(C, check.Governing).Result.ColumnChecks[i], check);
  }
}

void WriteSplittingReinforcement(TReportContext& C, int Section) {
  const std::size_t count = std::min(C.Input.ColumnLoads.size(), C.Model.Result.ColumnChecks.size());
  if (count == 0) return;
  TReportWriter& w = C.Writer;
  // The subsection number comes from the caller, so Section 4 gives "7.4".
  w.Heading2("7." + std::to_string(Section) +
             " Armatura za cijepanje ispod ploča (EN 1992-1-1, 6.5.3(3) i 6.7(4))");
  w.Paragraph(
      "Sila se ispod ploče (a = c) širi u zid na širinu b = 2e, gdje je e udaljenost središta ploče do "
      "bližeg kraja nosača ili polovina razmaka do susjedne sile, što je manje. H je visina zida ispod ploče "
      "do donjeg ruba, odnosno do otvora kad je otvor ispod ploče. Za b {le} H/2 (djelomični diskontinuitet) "
      "T = 1/4{x}(b - a)/b{x}F,Ed (izraz 6.58) na dubini 0 do b ispod ploče; za b > H/2 (potpuni "
      "diskontinuitet) T = 1/4{x}(1 - 0,7{x}a/h){x}F,Ed uz h = H/2 (izraz 6.59, slika 6.25 b) na dubini 0 do "
      "H. Horizontalna mreža u toj dubini se uračunava; ostatak preuzimaju nove šipke za cijepanje.");
  for (std::size_t i = 0; i < count; ++i) {
    WriteSplittingForce(C, i, C.Model.Result.ColumnChecks[i]);
    // Splitting may hold fewer entries than the checks. Loads past its end still get their force
    // written, but their bar sections are skipped.
    if (i < C.Design.Splitting.size()) WriteSplittingBarsOf(C, C.Design.Splitting[i]);
    if (i < C.Design.Splitting.size()) WriteSplittingAcross(C, i, C.Model.Result.ColumnChecks[i]);
  }
}

}  // namespace kv
