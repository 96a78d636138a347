// Writes a DXF file for the check by an independent DXF reader, together with what
// the reader must find, tab-separated: "COUNT layer type n" per layer and entity
// type, and "TEXT value" per text. Usage: kv_dxf_sample OUT.dxf OUT.expected
// [beam|columns] where "beam" writes the default beam's reinforcement drawing with its
// strut-and-tie drawing stacked below, "columns" the same of a beam with column loads
// and their splitting bars, and no argument a hand-made pair of drawings.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "exchange/KVDxf.h"
#include "reinforcement/KVReinf.h"
#include "reinforcement/ReinfTestSupport.h"

namespace {

using namespace kv;

// Two drawings with every entity kind the writer knows: lines (dashed too), open,
// closed and filled polylines, discs, outline and white-filled circles, texts with
// every anchor, rotated, with the diameter sign and Croatian letters, a blank text.
std::vector<TDrawing> HandMadeDrawings() {
  std::vector<TDrawing> drawings(2);
  TDrawing& a = drawings[0];
  a.Layer = "BETON";
  a.Colour = 8;
  a.LineWeight = 2;
  a.AddRect(true, 254, 0, 0, 7000, 3000);
  a.Layer = "otvor";
  a.AddRect(true, -1, 3000, 1000, 4000, 2000);
  a.Colour = 9;
  a.AddLine(3000, 1000, 4000, 2000);
  a.Layer = "KOTE";
  a.Colour = 7;
  a.AddDimH("700", kDimTotalLength, 0, 7000, -400, 0, 75);
  a.AddDimV("300", kDimHeight, 0, 3000, -400, 0, 75);
  a.Layer = "ARMATURA";
  a.Colour = 1;
  a.AddPolyline({MakePoint(30, 230), MakePoint(30, 46), MakePoint(6970, 46), MakePoint(6970, 230)}, false);
  a.AddDashedLine(30, 100, 6970, 100);
  a.AddCircle(true, 1, 500, -1000, 8);
  a.Layer = "OZNAKE";
  a.AddCircle(true, -1, 800, -1000, 60);
  a.AddCircle(false, 7, 1000, -1000, 60);
  a.Layer = "TEKST";
  a.Colour = 7;
  for (int h = 0; h < 3; ++h)
    for (int v = 0; v < 3; ++v)
      a.AddText("6@16 čćšžđ ČĆŠŽĐ", static_cast<THAlign>(h), 1000.0 * h, 4000 + 200.0 * v, 75,
                static_cast<TVAlign>(v), 0);
  a.AddText("   ", THAlign::Left, 0, 5000, 75, TVAlign::Baseline, 0);
  a.AddText("Vertikalno", THAlign::Left, -600, 1500, 75, TVAlign::Baseline, 90);
  a.AddArrow(0, 5000, 500, 5000, 100);

  TDrawing& b = drawings[1];
  b.Layer = "STM_ZATEGE";
  b.Colour = 1;
  b.LineWeight = 4;
  b.AddLine(0, 0, 7000, 0);
  b.Layer = "STM_STAPOVI";
  b.Colour = 5;
  b.AddDashedLine(0, 0, 3500, 3000);
  b.Layer = "STM_CVOROVI";
  b.Colour = 7;
  b.AddCircle(true, 7, 0, 0, 40);
  b.AddCircle(true, 7, 7000, 0, 40);
  b.Layer = "TEKST";
  b.AddText("STM model", THAlign::Centre, 3500, 3500, 100, TVAlign::Baseline, 0);
  return drawings;
}

// The DXF command's pair for a beam: the reinforcement drawing, and under it the
// strut-and-tie drawing separated by 15 % of its own height. False when the beam has
// column loads but its design no splitting bars to show.
bool BeamDrawings(const TKVInput& input, std::vector<TDrawing>& Drawings, std::vector<double>& Offsets) {
  TTrussModel model(input);
  // The drawings show whatever the model and design hold; judging the solution is
  // the analysis tests' part.
  if (!model.Solve()) std::fprintf(stderr, "note: %s\n", model.Result.ErrorText.c_str());
  // More splitting steel than the web mesh under each plate carries, so that the
  // splitting bars are laid and exported.
  test::AskSplittingSteel(model, 6000);
  TReinfDesign design(model);
  design.Design();
  Drawings.assign(2, TDrawing());
  BuildReinforcementDrawing(design, Drawings[0]);
  BuildStmDrawing(model, Drawings[1]);
  Offsets = {0, StackedBelowOffset(Drawings[0], Drawings[1])};
  const bool split = std::any_of(design.Splitting.begin(), design.Splitting.end(),
                                 [](const TSplitDesign& s) { return s.Position >= 0; });
  if (!input.ColumnLoads.empty() && !split) std::fprintf(stderr, "the design has no splitting bars\n");
  return input.ColumnLoads.empty() || split;
}

std::string TypeOf(const TEntity& E) {
  switch (E.Kind) {
    case kEntLine:
      return "LINE";
    case kEntPolyline:
      return "POLYLINE";
    case kEntCircle:
      return E.Filled && E.FillColour >= 0 ? "POLYLINE" : "CIRCLE";
    default:
      return E.Text.find_first_not_of(" \t\r\n") == std::string::npos ? "" : "TEXT";
  }
}

std::string DxfTextValue(const std::string& Text) {
  std::string out;
  for (char ch : Text)
    if (ch == '@')
      out += "%%c";
    else
      out += ch;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc == 4 ? argv[3] : "";
  if (argc != 3 && which != "beam" && which != "columns") {
    std::fprintf(stderr, "usage: kv_dxf_sample OUT.dxf OUT.expected [beam|columns]\n");
    return 2;
  }
  std::vector<TDrawing> drawings = HandMadeDrawings();
  std::vector<double> offsets{0, -6000};
  if (which == "beam") {
    TKVInput input;
    SetInputDefaults(input);
    if (!BeamDrawings(input, drawings, offsets)) return 1;
  } else if (which == "columns") {
    if (!BeamDrawings(test::EndColumns(), drawings, offsets)) return 1;
  }

  std::vector<const TDrawing*> list;
  std::map<std::pair<std::string, std::string>, int> counts;
  std::vector<std::string> texts;
  for (const TDrawing& d : drawings) {
    list.push_back(&d);
    for (int i = 0; i < d.Count; ++i) {
      const std::string type = TypeOf(d.Entities[i]);
      std::string layer = d.Entities[i].Layer;
      for (char& ch : layer)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      if (!type.empty()) ++counts[{layer, type}];
      if (type == "TEXT") texts.push_back(DxfTextValue(d.Entities[i].Text));
    }
  }
  std::string error;
  if (!WriteDxf(argv[1], list, offsets, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[2]);
  for (const auto& [key, n] : counts)
    out << "COUNT\t" << key.first << '\t' << key.second << '\t' << n << '\n';
  for (const std::string& text : texts)
    out << "TEXT\t" << text << '\n';
  return out ? 0 : 1;
}
