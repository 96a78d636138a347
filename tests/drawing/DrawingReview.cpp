// The drawings of the regression beams as SVG files for a person to look at, written by
// the calculation run: the default beam, the beam without an opening and the transfer
// beam, each with its geometry, strut-and-tie and reinforcement drawing.
//   kv_drawing_review FOLDER
#include <cstdio>
#include <string>

#include "analysis/TestBeams.h"
#include "calc/KVCalc.h"
#include "drawing/KVSvg.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "kv_drawing_review MAPA\n");
    return 2;
  }
  const std::string folder = argv[1];
  const struct {
    const char* Name;
    kv::TKVInput Input;
  } beams[] = {{"default", kv::test::DefaultBeam()},
               {"no_opening", kv::test::NoOpening()},
               {"columns", kv::test::TransferBeam()}};
  int status = 0;
  for (const auto& beam : beams) {
    kv::TCalcResults results;
    std::string error;
    if (!kv::RunCalculation(beam.Input, kv::TMethod::Optimisation, results, error)) {
      std::fprintf(stderr, "%s: %s\n", beam.Name, error.c_str());
      status = 1;
      continue;
    }
    const struct {
      const char* Kind;
      const kv::TDrawing& Drawing;
    } drawings[] = {{"geometry", *results.GeometryDrawing},
                    {"stm", *results.Combinations.front().StmDrawing},
                    {"reinforcement", *results.ReinforcementDrawing}};
    for (const auto& d : drawings) {
      const std::string path = folder + "/" + d.Kind + "_" + beam.Name + ".svg";
      if (!kv::WriteDrawingSvg(d.Drawing, 1600, path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
      }
    }
  }
  return status;
}
