// The transfer beam of the report tests: the default beam on 500 mm bearings with two
// columns standing on its top edge and its opening between them.
#pragma once

#include <iterator>

#include "design/KVTypes.h"

namespace kv::test {

// Column loads of the transfer beam (mm, kN): a 400 x 250 plate at x 2000 under G 450 and
// Q 200, and a 300 x 200 plate at x 5900 under G 300 and Q 150; the opening spans x 4300 to 5300.
inline constexpr TColumnLoad kTransferColumns[] = {{2000, 400, 250, 450, 200}, {5900, 300, 200, 300, 150}};

inline TKVInput ReportTransferBeam() {
  TKVInput in;
  SetInputDefaults(in);
  in.Element = "Prijenosni nosač PN-1";
  in.a = 500;  // the bearings carry the columns too
  in.ColumnLoads.assign(std::begin(kTransferColumns), std::end(kTransferColumns));
  return in;
}

}  // namespace kv::test
