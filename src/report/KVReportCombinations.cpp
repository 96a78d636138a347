// The load combinations in the calculation report: their list with the variable loads
// each carries and its total, each tie group's largest force per combination, the
// models of the other combinations that govern a group, and the governing combination
// named beside a check. A design with one combination gets none of it.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Format.h"
#include "report/KVReportChapters.h"

namespace kv {
namespace {

// A cut this close to mid-span (mm) is the mid-span cut.
constexpr double kCutTolMm = 0.5;

// The tie groups of the design in the order of the report.
std::vector<const TTieDesign*> TieGroups(const TReinfDesign& Design) {
  if (!Design.Input.HasOpening) return {&Design.MainTie, &Design.TopEdge};
  return {&Design.MainTie, &Design.TieBelowOpening, &Design.TieAboveOpening, &Design.OpeningVerticals,
          &Design.TopEdge};
}

// "promjenjivo opterećenje lijevo od sredine raspona": where a combination puts its variable loads.
std::string ArrangementText(const TLoadArrangement& Arrangement, const TKVInput& Input) {
  if (Arrangement.Side == TVariableSide::All) return "promjenjivo opterećenje na cijelom nosaču";
  const bool midSpan = std::abs(Arrangement.CutX - Input.L / 2) < kCutTolMm;
  return std::string("promjenjivo opterećenje ") +
         (Arrangement.Side == TVariableSide::Left ? "lijevo" : "desno") +
         (midSpan ? " od sredine raspona" : " od osi otvora");
}

// "Q,k koncentriranih sila 1 i 3": the column loads whose variable part the model carries.
std::string ColumnVariableText(const TTrussModel& Model) {
  std::vector<int> carried;
  for (std::size_t i = 0; i < Model.Input.ColumnLoads.size(); ++i) {
    const double x = Model.Input.ColumnLoads[i].X;
    if (Model.LoadedFrom <= x && x <= Model.LoadedTo) carried.push_back(static_cast<int>(i) + 1);
  }
  if (carried.empty()) return "bez Q,k koncentriranih sila";
  std::string list = std::to_string(carried.front());
  for (std::size_t i = 1; i < carried.size(); ++i)
    list += (i + 1 == carried.size() ? " i " : ", ") + std::to_string(carried[i]);
  return (carried.size() == 1 ? "Q,k koncentrirane sile " : "Q,k koncentriranih sila ") + list;
}

// The text and picture of one other combination's model.
void WriteCombinationModel(TReportContext& C, const TCombinationPicture& Picture) {
  const TTrussModel& m = CombinationModel(C, Picture.Name);
  C.Writer.Image(Picture.Path, kReportStmCm);
  C.Writer.Paragraph(
      Format("Model kombinacije %s (R,A = %s kN;  R,B = %s kN).",
             {CombinationTitle(m.Arrangement, C.Input), N(m.ReactionLeft, 1), N(m.ReactionRight, 1)}));
}

}  // namespace

std::string CombinationTitle(const TLoadArrangement& Arrangement, const TKVInput& Input) {
  return Arrangement.Name + ": " + ArrangementText(Arrangement, Input);
}

std::vector<std::size_t> GoverningOtherCombinations(const TReinfDesign& Design) {
  std::vector<std::size_t> governing;
  const std::vector<const TTieDesign*> ties = TieGroups(Design);
  for (std::size_t i = 1; i < Design.Combinations.size(); ++i)
    if (std::any_of(ties.begin(), ties.end(), [&](const TTieDesign* tie) {
          return tie->Governing == Design.Combinations[i]->Arrangement.Name;
        }))
      governing.push_back(i);
  return governing;
}

bool HasCombinations(const TReportContext& C) {
  return C.Design.Combinations.size() > 1;
}

std::string GoverningNote(const std::string& Name) {
  return Name.empty() ? std::string() : "  (mjerodavna kombinacija " + Name + ")";
}

const TTrussModel& CombinationModel(const TReportContext& C, const std::string& Name) {
  for (const TTrussModel* m : C.Design.Combinations)
    if (!Name.empty() && m->Arrangement.Name == Name) return *m;
  return C.Model;
}

void WriteCombinationList(TReportContext& C) {
  if (!HasCombinations(C)) return;
  TReportWriter& w = C.Writer;
  w.Heading2("3.1 Kombinacije opterećenja");
  w.Paragraph(
      "Nepovoljni raspored promjenjivog opterećenja: u svakoj kombinaciji stalno opterećenje i vlastita "
      "težina "
      "djeluju na cijelom nosaču s {g},G (na slobodno oslonjenom nosaču nikad nisu povoljni), a sva "
      "promjenjiva opterećenja (q,k na gornjem i donjem rubu, Q,k koncentriranih sila) čine jedno "
      "promjenjivo "
      "djelovanje s {g},Q bez redukcije faktorom kombinacije. Koncentrirana sila pripada strani na kojoj je "
      "njezino središte. Vrijednosti iznad odnose se na kombinaciju K1.");
  const bool columns = !C.Input.ColumnLoads.empty();
  for (const TTrussModel* m : C.Design.Combinations) {
    const std::string columnText = columns ? ", " + ColumnVariableText(*m) : std::string();
    w.Equation(Format(
        "%s:  q,k gornji i donji rub za x = %s - %s mm%s",
        {CombinationTitle(m->Arrangement, C.Input), N(m->LoadedFrom, 0), N(m->LoadedTo, 0), columnText}));
  }
  C.Cells.clear();
  AddCells(C.Cells, {"Kombinacija", "promjenjivo [kN]", "{S}F,Ed [kN]", "R,A [kN]", "R,B [kN]"});
  for (const TTrussModel* m : C.Design.Combinations)
    AddCells(C.Cells, {m->Arrangement.Name, N(m->VariableLoadEd, 1), N(m->TotalLoadEd, 1),
                       N(m->ReactionLeft, 1), N(m->ReactionRight, 1)});
  w.Table(C.Cells, 5);
}

void WriteCombinationTieForces(TReportContext& C) {
  if (!HasCombinations(C)) return;
  TReportWriter& w = C.Writer;
  const std::vector<const TTrussModel*>& models = C.Design.Combinations;
  w.Heading2("4.2 Najveće sile zatega po kombinacijama");
  w.Paragraph(
      "Svaka kombinacija ima svoj model tlačnih štapova i zatega na istoj mreži. Svaka grupa zatega "
      "dimenzionira se na najveću silu svih kombinacija, pa njezina armatura nosi model svake kombinacije; "
      "tlačni štapovi, čvorovi i ležajevi provjeravaju se na najveću iskorištenost svih kombinacija. Uz "
      "svaku "
      "provjeru navedena je mjerodavna kombinacija.");
  C.Cells.clear();
  C.Cells.push_back("Grupa zatega");
  for (const TTrussModel* m : models)
    C.Cells.push_back(m->Arrangement.Name + " [kN]");
  C.Cells.push_back("Mjerodavna");
  for (const TTieDesign* tie : TieGroups(C.Design)) {
    C.Cells.push_back(tie->Name);
    for (const TTrussModel* m : models) {
      int member = -1;
      C.Cells.push_back(N(m->MaxTieForce(tie->Group, member), 1));
    }
    C.Cells.push_back(tie->Governing);
  }
  w.Table(C.Cells, static_cast<int>(models.size()) + 2);
  for (const TCombinationPicture& picture : C.Images.OtherStmModels)
    WriteCombinationModel(C, picture);
}

double EnvelopeConcreteUtil(const TReportContext& C) {
  const TReinfDesign& d = C.Design;
  double util =
      std::max({d.StrutCheck.Util, d.BearingLeftCheck.Util, d.BearingRightCheck.Util, d.TopNodeCheck.Util});
  for (const TCheckEnvelope& check : d.ColumnNodeChecks)
    util = std::max(util, check.Util);
  for (const TCheckEnvelope& check : d.ColumnAreaChecks)
    util = std::max(util, check.Util);
  return util;
}

}  // namespace kv
