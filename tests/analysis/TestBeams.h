// Regression beams shared by the analysis tests: the default beam and variants.
#pragma once

#include "design/KVTypes.h"

namespace kv::test {

inline TKVInput DefaultBeam() {
  TKVInput in;
  SetInputDefaults(in);
  return in;
}

inline TKVInput NoOpening() {
  TKVInput in = DefaultBeam();
  in.HasOpening = false;
  return in;
}

}  // namespace kv::test
