// Inputs, queries and a compact text dump shared by the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "analysis/TestBeams.h"
#include "drawing/KVDraw.h"
#include "drawing/KVSvg.h"
#include "platform/SafeFile.h"

namespace kv::test {

inline std::vector<const TEntity*> Select(const TDrawing& D,
                                          const std::function<bool(const TEntity&)>& Pred) {
  std::vector<const TEntity*> Out;
  for (int i = 0; i < D.Count; ++i)
    if (Pred(D.Entities[i])) Out.push_back(&D.Entities[i]);
  return Out;
}

inline std::vector<const TEntity*> OnLayer(const TDrawing& D, const std::string& Layer) {
  return Select(D, [&](const TEntity& E) { return E.Layer == Layer; });
}

inline std::vector<int> DimIds(const TDrawing& D) {
  std::vector<int> Ids;
  for (const TEntity* E : Select(D, [](const TEntity& E) { return E.DimId > 0; }))
    Ids.push_back(E->DimId);
  return Ids;
}

// The first text entity with exactly this text, or null.
inline const TEntity* FindText(const TDrawing& D, const std::string& Text) {
  const auto Found = Select(D, [&](const TEntity& E) { return E.Kind == kEntText && E.Text == Text; });
  return Found.empty() ? nullptr : Found.front();
}

// One line per entity: kind, layer, colour, weight, geometry, flags and text.
inline std::string DumpEntities(const TDrawing& D) {
  static const char* const kKinds[] = {"L", "P", "C", "T"};
  auto N = [](double v) { return FloatToTextPoint(v, 1); };
  std::string Out = "title " + D.Title + "\n";
  for (int i = 0; i < D.Count; ++i) {
    const TEntity& E = D.Entities[i];
    std::string Line = std::string(kKinds[E.Kind % 4]) + " " + E.Layer + " c" + std::to_string(E.Colour) +
                       " w" + FloatToTextPoint(E.Weight, 2);
    switch (E.Kind) {
      case kEntLine:
        Line += " " + N(E.X1) + "," + N(E.Y1) + " " + N(E.X2) + "," + N(E.Y2) + (E.Dashed ? " dashed" : "");
        break;
      case kEntPolyline:
        for (const TDrawPoint& P : E.Points)
          Line += " " + N(P.X) + "," + N(P.Y);
        Line +=
            std::string(E.Closed ? " closed" : "") + (E.Filled ? " fill" + std::to_string(E.FillColour) : "");
        break;
      case kEntCircle:
        Line += " " + N(E.X1) + "," + N(E.Y1) + " r" + N(E.Radius) +
                (E.Filled ? " fill" + std::to_string(E.FillColour) : "");
        break;
      default:
        Line += " " + N(E.X1) + "," + N(E.Y1) + " h" + N(E.TextHeight) + " a" +
                std::to_string(static_cast<int>(E.HAlign)) + std::to_string(static_cast<int>(E.VAlign)) +
                " r" + N(E.Angle) + (E.DimId ? " dim" + std::to_string(E.DimId) : "") + " \"" + E.Text + "\"";
    }
    Out += Line + "\n";
  }
  return Out;
}

// Compares the dump with tests/drawing/golden/<Name>.txt; with KV_UPDATE_GOLDEN set
// in the environment the file is written instead (review it by eye before committing).
inline void ExpectGolden(const std::string& Name, const std::string& Dump) {
  const std::string Path = std::string(KV_DRAWING_GOLDEN_DIR) + "/" + Name + ".txt";
  std::string Error, Expected;
  if (std::getenv("KV_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(ReplaceFileContent(Path, Dump, Error)) << Error;
    return;
  }
  ASSERT_TRUE(ReadFileContent(Path, Expected, Error)) << Error;
  if (Expected == Dump) return;
  std::size_t Line = 1, i = 0;
  while (i < std::min(Expected.size(), Dump.size()) && Expected[i] == Dump[i])
    Line += Expected[i++] == '\n';
  ADD_FAILURE() << Name << " differs from its golden file from line " << Line;
}

// Leaves an SVG picture of the drawing in the test build folder, for looking at it.
inline void SaveSvg(const TDrawing& D, const std::string& Name) {
  std::string Error;
  EXPECT_TRUE(WriteDrawingSvg(D, 1600, std::string(KV_DRAWING_OUT_DIR) + "/" + Name + ".svg", Error))
      << Error;
}

}  // namespace kv::test
