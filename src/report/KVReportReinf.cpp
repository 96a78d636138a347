/*
 * Writes chapters 7 to 11 of the calculation report from results already held in TReportContext:
 * ties and bar selection, anchorage of the main tie, bar schedule, conclusion and reinforcement
 * drawing. Nothing here computes design values; it only formats them. Every line goes through
 * C.Writer, so the same calls produce whatever output that writer implements.
 * WriteReinforcementChapters fixes the chapter order, WriteTies numbers its subsections with a
 * running counter and hands the next number to the splitting chapter, and WriteBarSchedule reuses
 * C.Cells as scratch storage for each table.
 */
#include <algorithm>
#include <string>

#include "platform/Format.h"
#include "report/KVReportChapters.h"

namespace kv {

void WriteTieGroup(TReportWriter& Writer, const TTieDesign& Tie, const TKVMaterial& Material,
                   const std::string& Number) {
  // The heading is the caller's number, a space and the group name, e.g. 7.1 followed by Name; the
  // number comes from the running counter in WriteTies.
  Writer.Heading2(Number + " " + Tie.Name);
  Writer.Equation(Format("F,Ed = %s kN  (najveća sila u grupi \"%s\")", {N(Tie.Force, 1), Tie.Name}));
  // Bars whose centroid lies above the model's tie axis carry the moment on a shorter arm.
  const bool scaled = Tie.LeverArmAsBuilt > 0;
  // When an as-built lever arm is set, the force is printed rescaled as F·z/z', e.g. 500 kN · 1200
  // / 1100 = 545.5 kN. The value shown is Tie.ForceAsBuilt, and the next equation then uses it
  // instead of Tie.Force.
  if (scaled)
    Writer.Equation(
        Format("težište šipki iznad osi zatege u modelu:  F,Ed,z = F,Ed{x}z / z' = %s{x}%s / %s = %s kN",
               {N(Tie.Force, 1), N(Tie.LeverArm, 0), N(Tie.LeverArmAsBuilt, 0), N(Tie.ForceAsBuilt, 1)}));
  // F in kN times 10³ over f,yd in MPa gives mm², e.g. 545.5·10³ / 435 ≈ 1254 mm².
  Writer.Equation(Format("A,s,req = %s / f,yd = %s{x}10{3} / %s = %s mm{2}",
                         {scaled ? "F,Ed,z" : "F,Ed", N(scaled ? Tie.ForceAsBuilt : Tie.Force, 1),
                          N(Material.fyd, 1), N(Tie.AsReq, 0)}));
  Writer.Equation(
      Format("Odabrano: %d@%s  ->  A,s,prov = %s mm{2}", {Tie.Count, N(Tie.Diameter, 0), N(Tie.AsProv, 0)}));
  // Relation gets the same utilisation comparison as the mark, so the printed sign and the
  // OK/failed mark agree whenever the bars fit.
  const bool passes = Tie.Fits && Tie.Util <= kUtilisationLimit;
  // Bars that do not fit the concrete fail the tie whatever their area.
  const std::string fits = Tie.Fits ? std::string() : "; šipke ne stanu u beton sa zaštitnim slojem";
  Writer.Check(Format("{e} = A,s,req / A,s,prov = %s %s 1,0%s",
                      {N(Tie.Util, 3), Relation(Tie.Util <= kUtilisationLimit), fits}) +
                   GoverningNote(Tie.Governing),
               passes);
}

namespace {

// Slack in mm²/m applied to both mesh directions in WriteTies, e.g. 376.8 provided against 377
// required still passes.
constexpr double kMeshTolMm2PerM = 0.5;  // provided mesh may fall this far short of the requirement

// "  (presjek y = 1713 mm, x = 1000 - 1400 mm: štapovi 12-34, 13-35)": where the web ties ask
// most of the bars in one direction, with the combination that governs; nothing where none do.
std::string MeshSource(const TReportContext& C, const TMeshDemand& Demand, bool Vertical) {
  if (Demand.Members.empty()) return {};
  // Labels come from the model of the governing combination, so member numbers match that
  // combination's truss. Indices outside its member list are skipped silently, and if all are
  // skipped the list prints empty.
  const TTrussModel& m = CombinationModel(C, Demand.Governing);
  std::string members;
  for (int k : Demand.Members)
    if (k >= 0 && k < static_cast<int>(m.Members.size()))
      members += (members.empty() ? "" : ", ") + m.MemberLabel(k);
  // Vertical bars are cut at a y level over an x range; horizontal ones swap the axis letters. A
  // single member prints with the singular word.
  return Format("  (presjek %s = %s mm, %s = %s - %s mm: %s %s)",
                {Vertical ? "y" : "x", N(Demand.CutAt, 0), Vertical ? "x" : "y", N(Demand.From, 0),
                 N(Demand.To, 0), Demand.Members.size() == 1 ? "štap" : "štapovi", members}) +
         GoverningNote(Demand.Governing);
}

void WriteTies(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TReinfDesign& d = C.Design;
  int section = 1;
  const auto tieGroup = [&](const TTieDesign& tie) {
    WriteTieGroup(w, tie, C.Material, "7." + std::to_string(section++));
  };
  w.Heading1("7. Zatege i odabir armature");
  w.Paragraph(
      "Armatura zatega: A,s = F,Ed / f,yd (EN 1992-1-1, 6.5.3). Sila u grupi zatega je najveća sila u "
      "štapovima te grupe.");
  tieGroup(d.MainTie);
  // Layers are counted as Count / 2 in integer division, with two bars each, one per face. The
  // model's tie axis is printed beside the bars' actual centroid.
  w.Equation(Format(
      "Raspored: %d sloja po %d šipke (obostrano), razmak slojeva %s mm, težište na y = %s mm (os u modelu "
      "%s mm)",
      {d.MainTie.Count / 2, 2, N(d.MainLayerPitch, 0), N(d.MainCentroid, 0),
       N(C.Model.Grid().YBottomTie, 0)}));
  if (C.Input.HasOpening) {
    tieGroup(d.TieBelowOpening);
    tieGroup(d.TieAboveOpening);
    tieGroup(d.OpeningVerticals);
    w.Paragraph(
        "Armatura uz otvor: najmanje 2@12 po strani; u kutovima otvora dodaju se kose šipke @12 "
        "(konstruktivno) za ograničenje pukotina.");
  }
  tieGroup(d.TopEdge);

  w.Heading2("7." + std::to_string(section) + " Hrptena armatura - mreža (EN 1992-1-1, 9.7)");
  // Minimum per face and direction is 0.1 % of b times 1000 mm, at least 150; for b = 300 mm that
  // is 300 mm²/m. The first number is recomputed here; the printed result is d.MeshMin.
  w.Equation(Format("A,s,dbmin = max(0,1%%{x}b{x}1000; 150) = max(%s; 150) = %s mm{2}/m po strani i smjeru",
                    {N(0.001 * C.Input.b * 1000, 0), N(d.MeshMin, 0)}));
  w.Equation(Format("s,max = min(2b; 300) = %s mm", {N(d.MeshSMax, 0)}));
  w.Equation(Format("horizontalno - zahtjev iz STM modela: %s mm{2}/m po strani%s",
                    {N(d.MeshReqH, 0), MeshSource(C, d.MeshDemandH, false)}));
  // The hung load governs the vertical bars where the web ties ask less.
  const bool hung = 2 * d.MeshReqV > d.MeshDemandV.Required;
  w.Equation(Format("vertikalno - zahtjev iz STM modela i obješenog opterećenja: %s mm{2}/m po strani%s",
                    {N(d.MeshReqV, 0),
                     hung ? std::string("  (obješeno opterećenje)") : MeshSource(C, d.MeshDemandV, true)}));
  // Each direction must reach the larger of the minimum and its model requirement, less
  // kMeshTolMm2PerM.
  const bool meshOk = d.MeshAsH >= std::max(d.MeshMin, d.MeshReqH) - kMeshTolMm2PerM &&
                      d.MeshAsV >= std::max(d.MeshMin, d.MeshReqV) - kMeshTolMm2PerM;
  w.Check(Format("Odabrano obostrano: horizontalno @%s/%s (%s mm{2}/m), vertikalno @%s/%s (%s mm{2}/m)",
                 {N(d.MeshDiamH, 0), N(d.MeshSpacingH, 0), N(d.MeshAsH, 0), N(d.MeshDiamV, 0),
                  N(d.MeshSpacingV, 0), N(d.MeshAsV, 0)}),
          meshOk);
  w.Paragraph(
      "Na krajevima nosača horizontalna mreža povezuje se ukosnicama (U-šipke) jednakog promjera i razmaka.");
  // The splitting reinforcement continues the numbering one past the mesh subsection.
  WriteSplittingReinforcement(C, section + 1);
}

void WriteAnchorage(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TReinfDesign& d = C.Design;
  w.Heading1("8. Sidrenje glavne zatege (EN 1992-1-1, 8.4 i 9.7(3))");
  w.Equation(Format(
      "f,bd = 2,25{x}{e}1{x}{e}2{x}f,ctd = 2,25{x}1,0{x}1,0{x}%s = %s MPa (dobri uvjeti prionljivosti)",
      {N(C.Material.fctd, 2), N(C.Material.fbd, 2)}));
  w.Equation(
      Format("sila zatege na ležaju F,s = %s kN  ({s},sd = %s MPa)", {N(d.AnchForce, 1), N(d.AnchSigma, 1)}) +
      GoverningNote(d.AnchorageGoverning));
  // E.g. Ø20 at σ,sd 400 MPa with f,bd 2.7 MPa gives (20/4)·(400/2.7) ≈ 741 mm.
  w.Equation(Format("l,b,rqd = (@/4){x}({s},sd/f,bd) = (%s/4){x}(%s/%s) = %s mm",
                    {N(d.MainTie.Diameter, 0), N(d.AnchSigma, 1), N(C.Material.fbd, 2), N(d.AnchLbRqd, 0)}));
  w.Equation(Format("l,b,min = max(0,3{x}l,b,rqd; 10@; 100) = %s mm", {N(d.AnchLbMin, 0)}));
  w.Equation(Format("raspoloživo iza unutarnjeg ruba ležaja:  a - c = %s - %s = %s mm",
                    {N(C.Input.a, 0), N(C.Input.Cover, 0), N(d.AnchAvail, 0)}));
  // Hooked selects the branch. Only the hooked check carries d.AnchOK; the straight branch is
  // marked as passing and prints l,bd against the available length.
  if (d.Hooked) {
    w.Equation(Format("ravno sidrenje nije dovoljno -> povijeni krajevi ({a}1 = 0,7):  l,bd = %s mm",
                      {N(d.AnchLbd, 0)}));
    w.Check(Format("Krajevi šipki povijeni prema gore, duljina kraka %s mm", {N(d.HookLeg, 0)}), d.AnchOK);
  } else {
    w.Check(Format("Ravno sidrenje: l,bd = %s mm %s %s mm", {N(d.AnchLbd, 0), "{le}", N(d.AnchAvail, 0)}),
            true);
  }
  if (C.Input.HasOpening)
    w.Equation(
        Format("Armatura uz otvor sidri se ravno izvan ruba otvora (loši uvjeti, {s},sd = f,yd): l,a = %s mm",
               {N(d.OpeningAnchLen, 0)}));
}

void WriteBarSchedule(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TReinfDesign& d = C.Design;
  w.Heading1("9. Iskaz armature");
  // C.Cells is shared scratch storage and is cleared before each of the three tables, so no rows
  // carry over.
  C.Cells.clear();
  AddCells(C.Cells,
           {"Poz", "@ [mm]", "Oblik", "Namjena", "Mjere [mm]", "L [mm]", "kom", "Uk. L [m]", "Masa [kg]"});
  // Total length converts mm to m, e.g. 10 bars of 3200 mm give 32.00 m; mass multiplies that
  // length by BarMassPerMetre for the diameter.
  for (const TPosition& p : d.Positions)
    AddCells(C.Cells, {std::to_string(p.Number), N(p.Diameter, 0), BarShapeName(p.Shape), p.Description,
                       p.Dims, N(p.Length, 0), std::to_string(p.Count), N(p.Count * p.Length / 1000, 2),
                       N(BarMassPerMetre(p.Diameter) * p.Count * p.Length / 1000, 1)});
  w.Table(C.Cells, 9);

  w.Heading2("Rekapitulacija");
  C.Cells.clear();
  AddCells(C.Cells, {"Promjer", "Duljina [m]", "kg/m", "Masa [kg]"});
  for (const TDiameterTotal& t : d.Totals)
    AddCells(C.Cells, {Format("@%s", {N(t.Diameter, 0)}), N(t.LengthM, 1), N(BarMassPerMetre(t.Diameter), 3),
                       N(t.Mass, 1)});
  AddCells(C.Cells, {"UKUPNO B500B", "", "", N(d.TotalMass, 1)});
  w.Table(C.Cells, 4);

  C.Cells.clear();
  AddCells(C.Cells, {"Materijal", "Količina"});
  AddCells(C.Cells, {"Beton " + C.Material.Name, N(d.ConcreteVolume, 3) + " m{3}"});
  AddCells(C.Cells, {"Oplata", N(d.FormworkArea, 2) + " m{2}"});
  AddCells(C.Cells, {"Armatura B500B", N(d.TotalMass, 1) + " kg"});
  AddCells(C.Cells, {"Utrošak armature", N(d.SteelPerM3, 1) + " kg/m{3}"});
  w.Table(C.Cells, 2);
}

void WriteConclusion(TReportContext& C) {
  TReportWriter& w = C.Writer;
  w.Heading1("10. Zaključak");
  // With no warnings, one passing line reports the largest concrete utilisation from
  // Design.Checks. Otherwise each warning becomes its own failed check and that summary is left
  // out.
  if (C.Design.Warnings.empty()) {
    w.Check(Format("Sve provjere GSN su zadovoljene. Najveća iskorištenost betona {e} = %s.",
                   {N(MaxConcreteUtil(C.Design.Checks), 3)}),
            true);
    return;
  }
  for (const std::string& line : C.Design.Warnings)
    w.Check(line, false);
}

void WriteReinforcementDrawing(TReportContext& C) {
  // There is no drawing chapter when no reinforcement image exists; otherwise it sits in its own
  // landscape section.
  if (C.Images.Reinforcement.empty()) return;
  C.Writer.BeginLandscape();
  C.Writer.Heading1("11. Nacrt armature");
  C.Writer.Image(C.Images.Reinforcement, kReportReinforcementCm);
  C.Writer.EndLandscape();
}

}  // namespace

// The call order sets chapters 7 to 11. WriteTies is the one that numbers subsections and passes
// the follow-on number to the splitting chapter.
void WriteReinforcementChapters(TReportContext& C) {
  WriteTies(C);
  WriteAnchorage(C);
  WriteBarSchedule(C);
  WriteConclusion(C);
  WriteReinforcementDrawing(C);
}

}  // namespace kv
