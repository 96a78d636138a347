/*
 * Writes the report's opening chapters and holds its single entry point. WriteCalculationReport
 * builds one TReportContext from the design, then calls three chapter writers in report order.
 * WriteHeadAndInput in turn writes the head, the introduction on the method, the input data and
 * the loads. Every table is built in the shared C.Cells list. Each writer clears that list before
 * filling it and hands it to the writer's Table with a column count, so a table must be written
 * before the list is reused.
 */
#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Format.h"
#include "report/KVReportChapters.h"

namespace kv {

// The list is flat and the writer's Table cuts it into rows by its column count, so a call with
// the wrong number of cells shifts every later cell into the wrong column.
void AddCells(std::vector<std::string>& List, std::initializer_list<std::string> Cells) {
  List.insert(List.end(), Cells);
}

void WriteCalculationReport(TReportWriter& Writer, const TReinfDesign& Design, const TReportImages& Images) {
  // Model, Input and Material all come from Design.Model, and the trailing {} starts the shared
  // cell list empty. Every writer below only appends, so the report reaches the caller's medium in
  // call order.
  TReportContext c{Writer, Design.Model, Design, Images, Design.Model.Input, Design.Model.Material, {}};
  // Chapters 1 to 3 come first, then 4 to 6, then the reinforcement chapters. Calling these out of
  // order would misnumber the report.
  WriteHeadAndInput(c);
  WriteModelAndChecks(c);
  WriteReinforcementChapters(c);
}

namespace {

void WriteHead(TReportContext& C) {
  TReportWriter& w = C.Writer;
  // An empty logo path leaves the picture out. The title depends only on HasOpening, and the date
  // line takes the local date at the time of writing.
  if (!C.Images.Logo.empty()) w.Image(C.Images.Logo, kReportLogoCm);
  w.Title(C.Input.HasOpening ? "PRORAČUN ZIDNOG NOSAČA S OTVOROM" : "PRORAČUN ZIDNOG NOSAČA");
  w.Paragraph("Projekt: " + C.Input.Project);
  w.Paragraph("Element: " + C.Input.Element);
  w.Paragraph("Datum: " + DateText(LocalNow()) + ".     Program: " + kProgramName + " " + kProgramVersion);
}

void WriteIntroduction(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TTrussModel& m = C.Model;
  w.Heading1("1. Uvod i metoda proračuna");
  w.Paragraph(
      "Proračun graničnog stanja nosivosti (GSN) zidnog nosača provodi se metodom tlačnih štapova i zatega "
      "(strut-and-tie, STM) prema HRN EN 1992-1-1:2013 s nacionalnim dodatkom, točke 5.6.4 (modeli tlačnih "
      "štapova i zatega), 6.5 (dimenzioniranje štapova, zatega i čvorova), 8.4 (sidrenje) i 9.7 (zidni "
      "nosači).");
  // Counts only active nodes. With an opening, nodes inside it are removed, so this count can be
  // below RowCount x ColCount.
  const auto activeNodes =
      std::count_if(m.Nodes.begin(), m.Nodes.end(), [](const TTrussNode& n) { return n.Active; });
  // What is said of the opening only where there is one.
  const bool opening = C.Input.HasOpening;
  // Both optional pieces are empty without an opening, so one sentence serves either case. With an
  // opening, the bracket reads "(N aktivnih, čvorovi unutar otvora su uklonjeni)".
  w.Paragraph(Format(
      "Područje nosača diskretizirano je mrežom od %d x %d čvorova (%d aktivnih%s). Osnovnu strukturu čini "
      "%d mogućih štapova: horizontalni, vertikalni i kosi štapovi u svakom polju te dodatni strmiji i "
      "položeniji kosi štapovi (veze preko dva polja) koji omogućuju prirodan tok sila%s.",
      {m.Grid().RowCount, m.Grid().ColCount, static_cast<long long>(activeNodes),
       opening ? ", čvorovi unutar otvora su uklonjeni" : "", static_cast<long long>(m.Members.size()),
       opening ? " oko otvora" : ""}));
  // Each method case ends the introduction. Converged stiffness iteration returns here, any other
  // non-optimisation method returns after its own paragraph, and only the optimisation goes on to
  // the details below.
  if (m.Result.Method == TMethod::StiffnessConverged) {
    // kConvergedForceChange is a fraction, so 100 times it prints as a percent with one decimal;
    // 0.001 would print "0,1 %".
    w.Paragraph(Format(
        "Sile u štapovima određene su metodom pomaka do konvergencije: metoda pomaka uz iterativnu "
        "prilagodbu krutosti (raspucani beton u vlaku, krutost zatega razmjerna potrebnoj armaturi) "
        "ponavlja se dok najveća promjena sile štapa u koraku ne padne ispod %s %% najveće sile (najviše "
        "%d koraka).",
        {N(100 * kConvergedForceChange, 1), kMaxConvergedSolves}));
    return;
  }
  if (m.Result.Method != TMethod::Optimisation) {
    w.Paragraph(
        "Sile u štapovima određene su metodom pomaka uz iterativnu prilagodbu krutosti (raspucani beton u "
        "vlaku, krutost zatega razmjerna potrebnoj armaturi).");
    // The optimisation fell back to this method after a run it could not use.
    if (m.Result.LPRejectedError > 0)
      w.Check(Format("Optimizacija je završila s poljem sila izvan ravnoteže (greška %s kN) - sile su "
                     "određene metodom pomaka.",
                     {N(m.Result.LPRejectedError, 1)}),
              false);
    return;
  }
  w.Paragraph(
      "Iz osnovne strukture optimizacijom (linearno programiranje, primalni simpleks s ograničenim "
      "varijablama) odabire se polje sila u ravnoteži s opterećenjem koje minimizira volumen zatega ({S} "
      "T{x}l, kose i raspodijeljene zatege uz veći težinski faktor) uz ograničenje nosivosti svakog tlačnog "
      "štapa F,c {le} {s},Rd,max{x}b{x}w. Takvo rješenje je statički dopustivo i prema teoremu donje "
      "granice teorije plastičnosti na strani sigurnosti (EN 1992-1-1, 5.6.4(1)).");
  // A member carrying less than 1 % of the largest force counts as idle.
  const double activeLimit = 0.01 * m.MaxAbsForce();
  // With activeLimit at 1 % of the largest absolute force, a largest force of 850 kN counts
  // members above 8,5 kN as active. If every force is zero, the limit is zero and no member
  // counts.
  const auto activeMembers = std::count_if(m.Members.begin(), m.Members.end(), [&](const TTrussMember& t) {
    return std::abs(t.Force) > activeLimit;
  });
  w.Paragraph(Format(
      "Rješenje: %d iteracija simpleksa, %d aktivnih štapova, najveća greška ravnoteže %s kN.",
      {m.Result.LPIterations, static_cast<long long>(activeMembers), N(m.Result.EquilibriumError, 4)}));
  // The two warnings are independent: a rejected constrained run and an unmet strut limit can both
  // appear, each as a failed check line.
  if (m.Result.LPRejectedError > 0)
    w.Check(Format("Optimizacija s ograničenjem nosivosti tlačnih štapova završila je s poljem sila izvan "
                   "ravnoteže (greška %s kN) - to rješenje je odbačeno.",
                   {N(m.Result.LPRejectedError, 1)}),
            false);
  if (!m.Result.StrutLimitMet)
    w.Check(
        "Optimizacija nije našla rješenje unutar nosivosti tlačnih štapova - rezultat je bez tog "
        "ograničenja.",
        false);
}

void WriteInputData(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TKVInput& in = C.Input;
  const TKVMaterial& mat = C.Material;
  // The span is the distance between the grid's support axes, not the input L, so the L,uk and L
  // rows can differ. The slenderness L/H divides that span by H, e.g. 6000 / 3000 prints 2,00.
  const double span = C.Model.Grid().XRightSupport - C.Model.Grid().XLeftSupport;
  w.Heading1("2. Ulazni podaci");
  w.Heading2("2.1 Geometrija");
  C.Cells.clear();
  AddCells(C.Cells, {"Oznaka", "Opis", "Vrijednost"});
  AddCells(C.Cells, {"L,uk", "ukupna duljina nosača", N(in.L, 0) + " mm"});
  AddCells(C.Cells, {"H", "visina nosača", N(in.H, 0) + " mm"});
  AddCells(C.Cells, {"b", "debljina nosača", N(in.b, 0) + " mm"});
  AddCells(C.Cells, {"a", "duljina oslonca (ležaja)", N(in.a, 0) + " mm"});
  AddCells(C.Cells, {"L", "raspon (osi ležajeva)", N(span, 0) + " mm"});
  AddCells(C.Cells, {"L/H", "vitkost (zidni nosač za L/H < 3)", N(span / in.H, 2)});
  // Without an opening, a single placeholder row keeps the geometry table at three cells per row.
  if (in.HasOpening) {
    AddCells(C.Cells, {"x,o / y,o", "položaj donjeg lijevog kuta otvora",
                       N(in.OpX, 0) + " / " + N(in.OpY, 0) + " mm"});
    AddCells(C.Cells, {"w,o x h,o", "dimenzije otvora", N(in.OpW, 0) + " x " + N(in.OpH, 0) + " mm"});
  } else {
    AddCells(C.Cells, {"-", "otvor", "nema"});
  }
  AddCells(C.Cells, {"c", "zaštitni sloj betona", N(in.Cover, 0) + " mm"});
  // Three columns match the three cells that every AddCells call above supplies.
  w.Table(C.Cells, 3);
  if (!C.Images.Geometry.empty()) w.Image(C.Images.Geometry, kReportGeometryCm);

  w.Heading2("2.2 Materijal");
  // The formulas are printed as text beside values already held by mat and in; nothing is
  // recomputed here, so each result shown is the one stored in the material.
  w.Equation(Format("Beton %s:  f,ck = %s MPa;  {g},c = %s;  {a},cc = %s",
                    {mat.Name, N(mat.fck, 0), N(in.GammaC, 2), N(in.AlphaCC, 2)}));
  w.Equation(Format("f,cd = {a},cc{x}f,ck / {g},c = %s{x}%s / %s = %s MPa",
                    {N(in.AlphaCC, 2), N(mat.fck, 0), N(in.GammaC, 2), N(mat.fcd, 2)}));
  w.Equation(
      Format("f,ctm = 0,30{x}f,ck^(2/3) = %s MPa;   f,ctk,0.05 = 0,7{x}f,ctm = %s MPa;   f,ctd = "
             "f,ctk,0.05/{g},c = %s MPa",
             {N(mat.fctm, 2), N(mat.fctk005, 2), N(mat.fctd, 2)}));
  w.Equation(Format("E,cm = 22{x}[(f,ck+8)/10]^0,3 = %s GPa", {N(mat.Ecm, 1)}));
  w.Equation(Format("{n}' = 1 - f,ck/250 = %s", {N(mat.Nu, 3)}));
  w.Equation(Format("Armatura B500B:  f,yk = %s MPa;  {g},s = %s;  f,yd = %s MPa;  E,s = %s GPa",
                    {N(in.fyk, 0), N(in.GammaS, 2), N(mat.fyd, 1), N(in.Es, 0)}));
  w.Paragraph(
      "Računske čvrstoće tlačnih štapova i čvorova (EN 1992-1-1, 6.5.2 i 6.5.4, preporučene vrijednosti k1 "
      "= 1,0; k2 = 0,85; k3 = 0,75):");
  C.Cells.clear();
  AddCells(C.Cells, {"Element", "Izraz", "{s},Rd,max [MPa]"});
  AddCells(C.Cells,
           {"tlačni štap s poprečnim vlakom (raspucano)", "0,6{x}{n}'{x}f,cd", N(mat.SigRdStrut, 2)});
  AddCells(C.Cells, {"tlačni štap bez poprečnog vlaka (gornji pojas)", "f,cd", N(mat.SigRdChord, 2)});
  AddCells(C.Cells, {"čvor CCC (samo tlak)", "k1{x}{n}'{x}f,cd", N(mat.SigRdCCC, 2)});
  AddCells(C.Cells, {"čvor CCT (jedna zatega - ležaj)", "k2{x}{n}'{x}f,cd", N(mat.SigRdCCT, 2)});
  AddCells(C.Cells, {"čvor CTT (više zatega)", "k3{x}{n}'{x}f,cd", N(mat.SigRdCTT, 2)});
  w.Table(C.Cells, 3);
  WriteColumnLoadTable(C);
}

void WriteLoads(TReportContext& C) {
  TReportWriter& w = C.Writer;
  const TKVInput& in = C.Input;
  const TTrussModel& m = C.Model;
  w.Heading1("3. Opterećenje i kombinacija za GSN");
  w.Paragraph("Osnovna kombinacija prema HRN EN 1990, izraz 6.10:  E,d = {g},G{x}G,k + {g},Q{x}Q,k");
  // The line shows the factored sum with the result taken from the model's loads, e.g. 1,35*20,0 +
  // 1,50*10,0 = 42,00 kN/m.
  w.Equation(
      Format("gornji rub:  q,Ed = %s{x}%s + %s{x}%s = %s kN/m",
             {N(in.GammaG, 2), N(in.gkTop, 1), N(in.GammaQ, 2), N(in.qkTop, 1), N(m.Loads.QTopEd, 2)}));
  w.Equation(Format(
      "donji rub (obješeno):  q,Ed = %s{x}%s + %s{x}%s = %s kN/m",
      {N(in.GammaG, 2), N(in.gkBottom, 1), N(in.GammaQ, 2), N(in.qkBottom, 1), N(m.Loads.QBottomEd, 2)}));
  // The gross area in mm² less the opening; 1e-6 turns it into m² and b/1000 gives metres. For
  // example, 6000 x 3000 mm less a 1000 x 1000 opening is 17 000 000 mm², printed as 17,000.
  const double areaMm2 = in.L * in.H - (in.HasOpening ? in.OpW * in.OpH : 0.0);
  w.Equation(Format(
      "vlastita težina:  G,Ed = {g},G{x}{r}{x}b{x}A = %s{x}%s{x}%s{x}%s = %s kN  (raspodijeljeno na čvorove "
      "prema pripadnoj površini)",
      {N(in.GammaG, 2), N(in.UnitWeight, 1), N(in.b / 1000, 3), N(areaMm2 * 1e-6, 3),
       N(m.Loads.SelfWeightEd, 1)}));
  WriteColumnLoadLines(C);
  w.Equation(Format("ukupno:  {S}F,Ed = %s kN", {N(m.Loads.TotalLoadEd, 1)}));
  w.Equation(Format("reakcije:  R,A = %s kN;  R,B = %s kN;  R,A + R,B = %s kN",
                    {N(m.Result.ReactionLeft, 1), N(m.Result.ReactionRight, 1),
                     N(m.Result.ReactionLeft + m.Result.ReactionRight, 1)}));
  // Equilibrium is accepted within 1 % of the total load plus half a kN.
  const bool balanced = m.Result.EquilibriumError < 0.01 * m.Loads.TotalLoadEd + 0.5;
  // With a total load of 1200 kN, any error below 12,5 kN passes. The line is written either way
  // and is marked failed when outside the limit.
  w.Check(Format("Ravnoteža zadovoljena (greška %s kN)", {N(m.Result.EquilibriumError, 4)}), balanced);
  // Comes after the load lines because its paragraph says the values above are K1's. It writes
  // nothing with one combination.
  WriteCombinationList(C);
}

}  // namespace

// The order fixes chapter numbers 1, 2 and 3 and must match the headings each writer prints.
void WriteHeadAndInput(TReportContext& C) {
  WriteHead(C);
  WriteIntroduction(C);
  WriteInputData(C);
  WriteLoads(C);
}

}  // namespace kv
