#include "analysis/KVTruss.h"

namespace kv {

double TTrussModel::StrutCapacity(int) const {
  return 0;
}

int TTrussModel::SolveLP(bool) {
  return kLPIterationLimit;
}

}  // namespace kv
