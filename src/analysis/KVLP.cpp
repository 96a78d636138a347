#include "analysis/KVLP.h"

namespace kv {

int Simplex(int, int, const TDoubleMat&, const TDoubleArr&, const TDoubleArr&, const TDoubleArr&, TDoubleArr&,
            double&, int& Iterations) {
  Iterations = 0;
  return kLPIterationLimit;
}

}  // namespace kv
