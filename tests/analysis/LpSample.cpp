// Writes the layout optimisation's linear programme of a transfer beam (the default beam
// with two column loads) for the check by an independent solver, with the optimum our
// simplex finds. Usage: kv_lp_sample OUT.txt limit|nolimit (with or without the strut
// limit). Format, numbers with 17 digits: "rows cols" / "status objective" (status 0
// optimal) / B / C / Upper ("inf" for none) / "nonzeros" / one "row col value" each.
#include <cstdio>
#include <fstream>
#include <string>

#include "TestBeams.h"
#include "analysis/KVTruss.h"

namespace {

using namespace kv;

void WriteRow(std::ofstream& Out, const TDoubleArr& Values) {
  char text[32];
  for (std::size_t i = 0; i < Values.size(); ++i) {
    if (Values[i] >= kLPInfinity)
      Out << (i ? " " : "") << "inf";
    else {
      std::snprintf(text, sizeof text, "%.17g", Values[i]);
      Out << (i ? " " : "") << text;
    }
  }
  Out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kv_lp_sample OUT.txt limit|nolimit\n");
    return 2;
  }
  const bool limit = std::string(argv[2]) == "limit";
  const TTrussModel model = test::Built(test::TwoColumns());
  TDoubleMat a;
  TDoubleArr b, c, upper, x;
  model.BuildLP(limit, {}, a, b, c, upper);
  double objective = 0;
  int iterations = 0;
  const TLPStatus status = Simplex(static_cast<int>(b.size()), static_cast<int>(c.size()), a, b, c, upper, x,
                                   objective, iterations);

  std::ofstream out(argv[1]);
  char text[96];
  out << b.size() << ' ' << c.size() << '\n';
  std::snprintf(text, sizeof text, "%d %.17g", static_cast<int>(status), objective);
  out << text << '\n';
  WriteRow(out, b);
  WriteRow(out, c);
  WriteRow(out, upper);
  std::size_t nonzeros = 0;
  for (const TDoubleArr& row : a)
    for (double v : row)
      nonzeros += v != 0;
  out << nonzeros << '\n';
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < a[i].size(); ++j) {
      if (a[i][j] == 0) continue;
      std::snprintf(text, sizeof text, "%zu %zu %.17g", i, j, a[i][j]);
      out << text << '\n';
    }
  }
  out.close();
  return out ? 0 : 1;
}
