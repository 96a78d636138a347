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
#include "platform/SafeFile.h"

namespace kv::test {

inline std::vector<const TEntity*> Select(const TDrawing& D,
                                          const std::function<bool(const TEntity&)>& Pred) {
  std::vector<const TEntity*> out;
  for (int i = 0; i < D.Count; ++i)
    if (Pred(D.Entities[i])) out.push_back(&D.Entities[i]);
  return out;
}

inline std::vector<const TEntity*> OnLayer(const TDrawing& D, const std::string& Layer) {
  return Select(D, [&](const TEntity& E) { return E.Layer == Layer; });
}

inline std::vector<int> DimIds(const TDrawing& D) {
  std::vector<int> ids;
  for (const TEntity* e : Select(D, [](const TEntity& E) { return E.DimId > 0; }))
    ids.push_back(e->DimId);
  return ids;
}

// The first text entity with exactly this text, or null.
inline const TEntity* FindText(const TDrawing& D, const std::string& Text) {
  const auto found = Select(D, [&](const TEntity& E) { return E.Kind == kEntText && E.Text == Text; });
  return found.empty() ? nullptr : found.front();
}

// One line per entity: kind, layer, colour, weight, geometry, flags and text.
inline std::string DumpEntities(const TDrawing& D) {
  static const char* const kKinds[] = {"L", "P", "C", "T"};
  auto N = [](double v) { return FloatToTextPoint(v, 1); };
  std::string out = "title " + D.Title + "\n";
  for (int i = 0; i < D.Count; ++i) {
    const TEntity& E = D.Entities[i];
    std::string line = std::string(kKinds[E.Kind % 4]) + " " + E.Layer + " c" + std::to_string(E.Colour) +
                       " w" + FloatToTextPoint(E.Weight, 2);
    switch (E.Kind) {
      case kEntLine:
        line += " " + N(E.X1) + "," + N(E.Y1) + " " + N(E.X2) + "," + N(E.Y2) + (E.Dashed ? " dashed" : "");
        break;
      case kEntPolyline:
        for (const TDrawPoint& P : E.Points)
          line += " " + N(P.X) + "," + N(P.Y);
        line +=
            std::string(E.Closed ? " closed" : "") + (E.Filled ? " fill" + std::to_string(E.FillColour) : "");
        break;
      case kEntCircle:
        line += " " + N(E.X1) + "," + N(E.Y1) + " r" + N(E.Radius) +
                (E.Filled ? " fill" + std::to_string(E.FillColour) : "");
        break;
      default:
        line += " " + N(E.X1) + "," + N(E.Y1) + " h" + N(E.TextHeight) + " a" +
                std::to_string(static_cast<int>(E.HAlign)) + std::to_string(static_cast<int>(E.VAlign)) +
                " r" + N(E.Angle) + (E.DimId ? " dim" + std::to_string(E.DimId) : "") + " \"" + E.Text + "\"";
    }
    out += line + "\n";
  }
  return out;
}

// Compares the dump with tests/drawing/golden/<Name>.txt; with KV_UPDATE_GOLDEN set
// in the environment the file is written instead (review it by eye before committing).
inline void ExpectGolden(const std::string& Name, const std::string& Dump) {
  const std::string path = std::string(KV_DRAWING_GOLDEN_DIR) + "/" + Name + ".txt";
  std::string error, expected;
  if (std::getenv("KV_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(ReplaceFileContent(path, Dump, error)) << error;
    return;
  }
  ASSERT_TRUE(ReadFileContent(path, expected, error)) << error;
  if (expected == Dump) return;
  std::size_t line = 1, i = 0;
  while (i < std::min(expected.size(), Dump.size()) && expected[i] == Dump[i])
    line += expected[i++] == '\n';
  ADD_FAILURE() << Name << " differs from its golden file from line " << line;
}

// Leaves an SVG picture of the drawing in the test build folder, for looking at it.

}  // namespace kv::test
