/*
 * Writes chapters 4 to 6: the strut-and-tie model with its most loaded members and per-combination
 * tie forces, the strut check, and the node checks. Each check reads its numbers from the model of
 * its governing combination. CombinationModel finds that model by the check's Governing name and
 * falls back to the context's model when the name is empty or unmatched. The values on a line and
 * its governing note therefore refer to the same combination. WriteModelAndChecks runs the three
 * writers in chapter order.
 */
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/Format.h"
#include "report/KVReportChapters.h"

namespace kv {

// Every kind other than horizontal or vertical reads as "kosi".
std::string KindName(TMemberKind Kind) {
  switch (Kind) {
    case TMemberKind::Horizontal:
      return "horizontalni";
    case TMemberKind::Vertical:
      return "vertikalni";
    default:
      return "kosi";
  }
}

namespace {

constexpr std::size_t kMaxMemberRows = 16;  // rows of the table of the most loaded members
constexpr double kMinListedForce = 1.0;     // kN; smaller forces end the table

// The first Count entries of the member indices ordered by absolute force, largest
// first, by the exchange sort whose order of equal forces the report shows: each
// position takes every later entry that is strictly larger. A position is final
// after its own pass, so the passes beyond Count are left out.
std::vector<int> MostLoadedMembers(const std::vector<TTrussMember>& Members, std::size_t Count) {
  std::vector<int> order(Members.size());
  std::iota(order.begin(), order.end(), 0);
  const auto absForce = [&](int k) { return std::abs(Members[k].Force); };
  // Take forces -5, 12 and -12. At position 0, index 1 swaps in because 12 > 5. Index 2 then stays
  // put because 12 is not strictly larger than 12. Position 1 takes index 2 over index 0, so the
  // order is 1, 2, 0 and the earlier of equal forces stays first.
  for (std::size_t i = 0; i + 1 < order.size() && i < Count; ++i)
    for (std::size_t j = i + 1; j < order.size(); ++j)
      if (absForce(order[j]) > absForce(order[i])) std::swap(order[i], order[j]);
  // With fewer members than Count, all are kept; a Count of 0 returns none.
  order.resize(std::min(order.size(), Count));
  return order;
}

void WriteModel(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TTrussModel& m = C.Model;
  w.Heading1("4. Model tlačnih štapova i zatega");
  const TTrussGrid& g = m.Grid();
  // Without an opening this sentence is empty, and the paragraph goes straight to the bearing
  // axes.
  const std::string opening =
      C.Input.HasOpening ? Format(" Os armature uz otvor je %s mm od ruba otvora.", {N(g.OpeningOffset, 0)})
                         : std::string();
  w.Paragraph(
      Format("Os glavne zatege na y = %s mm, os gornjeg tlačnog pojasa na y = %s mm (krak unutarnjih sila z "
             "= %s mm).%s Ležajevi su u osima x = %s mm i x = %s mm.",
             {N(g.YBottomTie, 0), N(g.YTopChord, 0), N(g.YTopChord - g.YBottomTie, 0), opening,
              N(g.XLeftSupport, 0), N(g.XRightSupport, 0)}));
  if (!C.Images.StmModel.empty()) w.Image(C.Images.StmModel, kReportStmCm);
  w.Paragraph("Crveno - zatege (vlak), plavo - tlačni štapovi; debljina linije razmjerna je sili.");
  // Names K1 only when there are other combinations, whose models chapter 4.2 adds.
  if (HasCombinations(C))
    w.Paragraph("Prikazan je model kombinacije K1: promjenjivo opterećenje na cijelom nosaču.");
  // How far the stiffness iteration got: the forces of its last solve against the one before.
  if (m.Result.Method != TMethod::Optimisation)
    w.Paragraph(
        Format("Metoda pomaka: %d koraka; najveća promjena sile štapa u zadnjem koraku %s %% najveće sile.",
               {m.Result.StiffnessSolves, N(100 * m.Result.LastForceChange, 2)}));

  w.Heading2("4.1 Sile u najopterećenijim štapovima");
  C.Cells.clear();
  AddCells(C.Cells,
           {"Štap (čvorovi)", "Vrsta", "Grupa", "F [kN]", "w [mm]", "{s} [MPa]", "{s},Rd [MPa]", "{e}"});
  // Rows arrive largest first, so the first force under 1 kN ends the table, which has at most 16
  // rows.
  for (int k : MostLoadedMembers(m.Members, kMaxMemberRows)) {
    const TTrussMember& t = m.Members[k];
    if (std::abs(t.Force) < kMinListedForce) break;
    // A negative force is compression. Only struts have a width, stress and limit, so tie rows
    // fill those four columns with "-" to keep eight cells per row.
    if (t.Force < 0)
      AddCells(C.Cells, {m.MemberLabel(k), KindName(t.Kind), "tlačni štap", N(t.Force, 1), N(t.Width, 0),
                         N(t.Stress, 2), N(t.StressLimit, 2), N(t.Utilisation, 3)});
    else
      AddCells(C.Cells, {m.MemberLabel(k), KindName(t.Kind), TTrussModel::GroupName(t.Group), N(t.Force, 1),
                         "-", "-", "-", "-"});
  }
  w.Table(C.Cells, 8);
  // Section 4.2 follows the member table and writes nothing with one combination.
  WriteCombinationTieForces(C);
}

void WriteStrutCheck(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TCheck& check = C.Design.Check(TCheckKind::Strut);
  // The member comes from the governing combination's model, so the figures match the note on the
  // check line.
  const TTrussModel& m = CombinationModel(C, check.Governing);
  w.Heading1("5. Provjera tlačnih štapova");
  w.Paragraph(
      "Za svaki tlačni štap: {s},Ed = |F,Ed| / (b{x}w) {le} {s},Rd,max, gdje je w računska širina štapa "
      "(pripadna širina polja mreže; u ležajnom čvoru w = a{x}sin{t} + u{x}cos{t} prema EN 1992-1-1, slika "
      "6.27; dvije kose dijagonale istog polja dijele širinu razmjerno sili).");
  // An index outside the member list, such as -1, ends the chapter after its paragraph, with no
  // equation or check line.
  if (m.Result.MaxStrutMember < 0 || m.Result.MaxStrutMember >= static_cast<int>(m.Members.size())) return;
  const TTrussMember& t = m.Members[m.Result.MaxStrutMember];
  // The compressive force is negated to print as positive: -420 kN shows as 420,0.
  w.Equation(
      Format("Mjerodavan štap %s (%s):  F,Ed = %s kN;  w = %s mm",
             {m.MemberLabel(m.Result.MaxStrutMember), KindName(t.Kind), N(-t.Force, 1), N(t.Width, 0)}));
  // The superscript three makes 10³ turn kN into N over mm². For example, 420 kN on 250 x 300 mm
  // gives 420 000 / 75 000 = 5,60 MPa.
  w.Equation(Format("{s},Ed = %s{x}10{3} / (%s{x}%s) = %s MPa;   {s},Rd,max = %s MPa",
                    {N(-t.Force, 1), N(C.Input.b, 0), N(t.Width, 0), N(t.Stress, 2), N(t.StressLimit, 2)}));
  w.Check(Format("{e} = %s %s 1,0", {N(t.Utilisation, 3), Relation(check.Passes())}) +
              GoverningNote(check.Governing),
          check.Passes());
}

// One bearing's check in the model of its governing combination (K1's with one combination).
// A bearing anchoring the main tie alone is CCT, as the heading says; one of another type
// names it with its ties.
void WriteBearingNode(TReportContext& C, const char* Side, const char* Reaction, const TCheck& Check,
                      bool Left) {
  // Each bearing uses its own check's governing combination, so left and right can come from
  // different models.
  const TTrussResult& r = CombinationModel(C, Check.Governing).Result;
  const TNodeType type = Left ? r.BearingTypeLeft : r.BearingTypeRight;
  const std::string kind =
      type == TNodeType::CCT
          ? std::string()
          : Format(" (%s, %s)",
                   {NodeTypeName(type), TieCountText(Left ? r.BearingTiesLeft : r.BearingTiesRight)});
  // The limit printed is the strength of the node type found in that model, not a fixed CCT value.
  C.Writer.Equation(
      Format("%s%s:  {s},Ed = %s / (b{x}a) = %s{x}10{3} / (%s{x}%s) = %s MPa  %s  %s MPa",
             {Side, kind, Reaction, N(Left ? r.ReactionLeft : r.ReactionRight, 1), N(C.Input.b, 0),
              N(C.Input.a, 0), N(Left ? r.BearingStressLeft : r.BearingStressRight, 2),
              Relation(Check.Passes()), N(NodeStrength(C.Material, type), 2)}));
  C.Writer.Check(Format("{e} = %s", {N(Left ? r.BearingUtilLeft : r.BearingUtilRight, 3)}) +
                     GoverningNote(Check.Governing),
                 Check.Passes());
}

void WriteNodeChecks(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TReinfDesign& d = C.Design;
  w.Heading1("6. Provjera čvorova");
  const TCheck &left = d.Check(TCheckKind::BearingLeft), &right = d.Check(TCheckKind::BearingRight);
  const auto typeOf = [&](const TCheck& Check, bool Left) {
    const TTrussResult& r = CombinationModel(C, Check.Governing).Result;
    return Left ? r.BearingTypeLeft : r.BearingTypeRight;
  };
  // The heading names CCT only if both bearings are CCT in their own governing models. Otherwise a
  // paragraph explains how the type is chosen.
  const bool bothCct = typeOf(left, true) == TNodeType::CCT && typeOf(right, false) == TNodeType::CCT;
  w.Heading2(bothCct ? "6.1 Ležajni čvorovi (CCT)" : "6.1 Ležajni čvorovi");
  if (!bothCct)
    w.Paragraph(
        "Vrsta ležajnog čvora slijedi iz riješenog modela prema zategama usidrenim u njemu (zatega je štap s "
        "vlačnom silom većom od 5 % reakcije): CCT s glavnom zategom, CTT s više zatega, CCC bez zatege.");
  WriteBearingNode(C, "lijevi ležaj", "R,A", left, true);
  WriteBearingNode(C, "desni ležaj", "R,B", right, false);
  w.Heading2("6.2 Čvorovi pod opterećenjem na gornjem rubu (CCC)");
  const TCheck& top = d.Check(TCheckKind::TopNode);
  // The top-node line reads the load, stress and utilisation from the top-node check's governing
  // combination, which may differ from the bearings'.
  const TTrussModel& m = CombinationModel(C, top.Governing);
  w.Equation(Format("{s},Ed = q,Ed / b = %s / %s = %s MPa  %s  %s MPa",
                    {N(m.Loads.QTopEd, 2), N(C.Input.b, 0), N(m.Result.TopLoadStress, 3),
                     Relation(top.Passes()), N(C.Material.SigRdCCC, 2)}));
  w.Check(Format("{e} = %s", {N(m.Result.TopNodeUtil, 3)}) + GoverningNote(top.Governing), top.Passes());
  WriteColumnNodeChecks(C);
}

}  // namespace

// Must run after the head and input chapters so that chapters 4, 5 and 6 follow 3 in order.
void WriteModelAndChecks(TReportContext& C) {
  WriteModel(C);
  WriteStrutCheck(C);
  WriteNodeChecks(C);
}

}  // namespace kv
