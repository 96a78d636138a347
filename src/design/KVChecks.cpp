#include "design/KVChecks.h"

#include <algorithm>

namespace kv {

const char* CheckKindName(TCheckKind Kind) {
  switch (Kind) {
    case TCheckKind::Strut:
      return "tlačni štap";
    case TCheckKind::BearingLeft:
      return "ležajni čvor lijevo";
    case TCheckKind::BearingRight:
      return "ležajni čvor desno";
    case TCheckKind::TopNode:
      return "čvor pod opterećenjem na gornjem rubu";
    case TCheckKind::ColumnNode:
      return "čvor ispod ploče koncentrirane sile";
    case TCheckKind::ColumnArea:
      return "djelomično opterećena površina";
    case TCheckKind::Tie:
      return "zatega";
  }
  return "?";
}

bool ChecksConcrete(TCheckKind Kind) {
  return Kind != TCheckKind::Tie;
}

double MaxConcreteUtil(const std::vector<TCheck>& Checks) {
  double largest = 0;
  for (const TCheck& c : Checks)
    if (ChecksConcrete(c.Kind)) largest = std::max(largest, c.Util);
  return largest;
}

const TCheck* FindCheck(const std::vector<TCheck>& Checks, TCheckKind Kind, int Index) {
  const auto found = std::find_if(Checks.begin(), Checks.end(), [&](const TCheck& c) {
    if (c.Kind != Kind) return false;
    if (Kind == TCheckKind::ColumnNode || Kind == TCheckKind::ColumnArea) return c.Load == Index;
    if (Kind == TCheckKind::Tie) return c.Group == Index;
    return true;
  });
  return found == Checks.end() ? nullptr : &*found;
}

namespace {

// A later combination takes over as the governing one only when its value exceeds the
// largest so far by more than the solves' rounding noise, so that equal results (a tie
// group no combination loads, 1e-12 kN apart) stay with the first combination, K1.
constexpr double kGoverningMargin = 1e-6;  // kN, or a utilisation

}  // namespace

void Envelop(double Value, bool First, const std::string& Name, double& Largest, std::string& Governing) {
  if (!First && Value <= Largest) return;
  if (First || Value > Largest + kGoverningMargin) Governing = Name;
  Largest = Value;
}

}  // namespace kv
