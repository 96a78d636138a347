// The verifications of a design as values: each check is one record (what it checks,
// its clause of EN 1992-1-1, demand, capacity, utilisation, where it is and the load
// combination that governs it), made once by the analysis or the reinforcement design
// and read by everyone else: the envelope over the combinations, the finite gate, the
// warnings, the report's check lines and conclusion, the status line and the JSON. One
// limit decides whether a check passes.
#pragma once

#include <string>
#include <vector>

namespace kv {

// A utilisation counts as exceeded only above this: the layout optimisation takes struts
// to their capacity exactly, and its rounding leaves them a few units of the last digit
// above it.
inline constexpr double kUtilisationLimit = 1 + 1e-6;

// What a check verifies. The analysis makes the checks of the concrete, one list of the
// same shape for every combination; the reinforcement design adds those of the steel.
enum class TCheckKind {
  Strut,         // the most utilised strut of the model (6.5.2)
  BearingLeft,   // bearing node over the left support, anchoring the main tie (6.5.4, CCT)
  BearingRight,  // the same over the right support
  TopNode,       // nodes under the line load on the top edge (6.5.4, CCC)
  ColumnNode,    // the node under a column load's plate, typed by its ties (6.5.4)
  ColumnArea,    // the partially loaded area under a column load's plate (6.7)
  Tie,           // the bars of a tie group (6.5.3)
};

// "tlačni štap", "ležajni čvor lijevo", ...: what a kind of check verifies, for lists and the JSON.
const char* CheckKindName(TCheckKind Kind);
// Whether a kind checks the concrete (struts, nodes, areas) rather than the steel.
bool ChecksConcrete(TCheckKind Kind);

struct TCheck {
  TCheckKind Kind = TCheckKind::Strut;
  std::string Clause;  // of EN 1992-1-1, "6.5.2"
  // What acts and what resists, in Unit: stresses MPa, forces kN, areas mm2.
  double Demand = 0, Capacity = 0;
  const char* Unit = "";
  double Util = 0;        // Demand / Capacity; 0 where nothing acts
  std::string Governing;  // the combination whose model gives Util; empty with one combination
  // Where it is: a member or node of the model, a column load or a tie group of the
  // design (their indices, the group by its code); -1 where none applies.
  int Member = -1, Node = -1, Load = -1, Group = -1;
  // The warning line its failure gives; empty where the design warned when it chose or
  // placed the bars that fail it.
  std::string FailWarning;
  bool Fits = true;  // what the check designed has room in the concrete

  bool Passes() const { return Fits && Util <= kUtilisationLimit; }
};

// The largest utilisation of the checks of the concrete; 0 without any.
double MaxConcreteUtil(const std::vector<TCheck>& Checks);
// The check of Kind, or nullptr: of column load Index for the checks under a plate, of the
// tie group whose code is Index for a tie; Index is not looked at for the other kinds.
const TCheck* FindCheck(const std::vector<TCheck>& Checks, TCheckKind Kind, int Index = -1);

// Takes one combination's value into an envelope: Largest keeps the largest value (the
// first combination's when First), Governing the name of the combination that governs
// it; a value above Largest by no more than rounding noise leaves Governing as it is.
void Envelop(double Value, bool First, const std::string& Name, double& Largest, std::string& Governing);

}  // namespace kv
