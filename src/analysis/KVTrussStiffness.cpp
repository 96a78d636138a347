#include "analysis/KVTruss.h"

namespace kv {

void TTrussModel::SetStiffness(bool) {}

bool TTrussModel::SolveStiffness() {
  ErrorText = "Singularna matrica krutosti - model nije stabilan.";
  return false;
}

}  // namespace kv
