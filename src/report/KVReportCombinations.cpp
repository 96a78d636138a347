// The load combinations in the calculation report: their list with the variable loads
// each carries and its total, each tie group's largest force per combination, the
// models of the other combinations that govern a group, and the governing combination
// named beside a check. A design with one combination gets none of it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/Format.h"
#include "report/KVReportChapters.h"

namespace kv {
namespace {

// A cut this close to mid-span (mm) is the mid-span cut.
constexpr double kCutTolMm = 0.5;

// "promjenjivo opterećenje lijevo od sredine raspona": where a combination puts its variable loads.
std::string CombinationText(const TLoadCombination& Combination, const TKVInput& Input) {
  if (Combination.Side == TVariableSide::All) return "promjenjivo opterećenje na cijelom nosaču";
  const bool midSpan = std::abs(Combination.CutX - Input.L / 2) < kCutTolMm;
  return std::string("promjenjivo opterećenje ") +
         (Combination.Side == TVariableSide::Left ? "lijevo" : "desno") +
         (midSpan ? " od sredine raspona" : " od osi otvora");
}

// "1, 3": the column loads whose variable part the model carries, by number; "-" for none.
std::string CarriedColumns(const TTrussModel& Model) {
  std::string list;
  for (std::size_t i = 0; i < Model.Input.ColumnLoads.size(); ++i)
    if (Model.CarriesVariable(Model.Input.ColumnLoads[i]))
      list += (list.empty() ? "" : ", ") + std::to_string(i + 1);
  return list.empty() ? std::string("-") : list;
}

// "glavna donja zatega, gornji rub": the tie groups whose force the named combination gives.
std::string GovernedGroups(const TReinfDesign& Design, const std::string& Name) {
  std::string list;
  for (const TTieDesign* tie : Design.TieGroups()) {
    if (tie->Governing != Name || tie->Name.empty()) continue;
    std::string name = tie->Name;
    // The group names open with a capital letter of the basic Latin alphabet.
    name.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
    list += (list.empty() ? "" : ", ") + name;
  }
  return list;
}

// The text and picture of one other combination's model.
void WriteCombinationModel(TReportContext& C, const TCombinationPicture& Picture) {
  const TTrussModel& m = CombinationModel(C, Picture.Name);
  C.Writer.Image(Picture.Path, kReportStmCm);
  C.Writer.Paragraph(Format("Model kombinacije %s (R,A = %s kN;  R,B = %s kN), mjerodavne za: %s.",
                            {CombinationTitle(m.Combination, C.Input), N(m.Result.ReactionLeft, 1),
                             N(m.Result.ReactionRight, 1), GovernedGroups(C.Design, Picture.Name)}));
}

}  // namespace

std::string CombinationTitle(const TLoadCombination& Combination, const TKVInput& Input) {
  return Combination.Name + ": " + CombinationText(Combination, Input);
}

std::vector<std::size_t> GoverningOtherCombinations(const TReinfDesign& Design) {
  std::vector<std::size_t> governing;
  const std::vector<const TTieDesign*> ties = Design.TieGroups();
  for (std::size_t i = 1; i < Design.Combinations.size(); ++i)
    if (std::any_of(ties.begin(), ties.end(), [&](const TTieDesign* tie) {
          return tie->Governing == Design.Combinations[i]->Combination.Name;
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
    if (!Name.empty() && m->Combination.Name == Name) return *m;
  return C.Model;
}

void WriteCombinationList(TReportContext& C) {
  if (!HasCombinations(C)) return;
  TReportWriter& w = C.Writer;
  w.Heading2("3.1 Kombinacije opterećenja");
  w.Paragraph(
      "Nepovoljni raspored promjenjivog opterećenja: u svakoj kombinaciji stalno opterećenje i "
      "vlastita težina djeluju na cijelom nosaču s {g},G (na slobodno oslonjenom nosaču nikad nisu "
      "povoljni), a sva promjenjiva opterećenja (q,k na gornjem i donjem rubu, Q,k koncentriranih sila) "
      "čine jedno promjenjivo djelovanje s {g},Q bez redukcije faktorom kombinacije. Uz svaku kombinaciju "
      "naveden je dio nosača (x od lijevog kraja) na kojem djeluje promjenjivo opterećenje rubova; "
      "koncentrirana sila pripada strani na kojoj je njezino središte. Vrijednosti iznad odnose se na "
      "kombinaciju K1.");
  for (const TTrussModel* m : C.Design.Combinations)
    w.Equation(Format("%s  (x = %s - %s mm)", {CombinationTitle(m->Combination, C.Input),
                                               N(m->Loads.LoadedFrom, 0), N(m->Loads.LoadedTo, 0)}));
  const bool columns = !C.Input.ColumnLoads.empty();
  C.Cells.clear();
  AddCells(C.Cells, {"Kombinacija"});
  if (columns) AddCells(C.Cells, {"Q,k sila"});
  AddCells(C.Cells, {"promjenjivo [kN]", "ukupno {S}F,Ed [kN]", "R,A [kN]", "R,B [kN]"});
  for (const TTrussModel* m : C.Design.Combinations) {
    AddCells(C.Cells, {m->Combination.Name});
    if (columns) AddCells(C.Cells, {CarriedColumns(*m)});
    AddCells(C.Cells, {N(m->Loads.VariableLoadEd, 1), N(m->Loads.TotalLoadEd, 1),
                       N(m->Result.ReactionLeft, 1), N(m->Result.ReactionRight, 1)});
  }
  w.Table(C.Cells, columns ? 6 : 5);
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
    C.Cells.push_back(m->Combination.Name + " [kN]");
  C.Cells.push_back("Mjerodavna");
  for (const TTieDesign* tie : C.Design.TieGroups()) {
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

}  // namespace kv
