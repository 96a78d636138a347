// The bar schedule under the elevation, the recapitulation by diameter with the
// quantities, and the numbered notes to the right of the schedule.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/KVDrawBuild.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "reinforcement/KVReinf.h"

namespace kv {

namespace {

// Column edges of the schedule in base text heights.
constexpr std::array<double, 9> kColumnEdges = {0, 3.5, 7, 21, 27.5, 32, 39, 45, 52};
// Eight headers, one per column between the nine edges; header c is centred at T.Mid(c), so its
// order must follow the columns.
constexpr std::array<const char*, 8> kHeaders = {"Poz",       "@",    "Oblik i mjere [mm]", "L [mm]", "kom",
                                                 "Uk. L [m]", "kg/m", "Masa [kg]"};
// A template segment changing a coordinate by more than this (mm) rises, falls or slants.
constexpr double kShapeTol = 1;

// Table geometry in drawing units: th is the base text height, rh the row height (2 th in
// DrawBarSchedule), y0 the top line of the header row, and X the nine column edges already
// multiplied by th; Mid(c) is the centre of column c, so c must lie in 0..7.
struct TTable {
  double th, rh, y0;
  std::array<double, 9> X;
  double Mid(int c) const { return (X[c] + X[c + 1]) / 2; }
};

// Maps template points, given in text heights along x and row heights along y, from the start sx
// and row centre yc into the drawing; with th = 2.5, rh = 5, sx = 10 and yc = 100 the point {5,
// 0.3} lands at (22.5, 101.5).
std::vector<TDrawPoint> Scaled(double sx, double yc, double th, double rh,
                               std::initializer_list<std::array<double, 2>> Pts) {
  std::vector<TDrawPoint> out;
  for (const auto& P : Pts)
    out.push_back(MakePoint(sx + P[0] * th, yc + P[1] * rh));
  return out;
}

// A sketch of the position's shape, five text heights long, in column 2.
void DrawShapeSketch(TDrawing& Drawing, const TPosition& P, double sx, double yc, const TTable& T) {
  const double th = T.th, rh = T.rh;
  const std::vector<TBarPoint>& S = P.ShapePts;
  // Only the first two shape points are compared, and a template with fewer than two points falls
  // through to a straight line unless the shape is Hooked or U.
  const bool hasSegment = S.size() >= 2;
  // Hooked: an open bracket 5 text heights long, its legs rising from a base 0.25 row height below
  // the centre.
  if (P.Shape == TBarShape::Hooked) {
    Drawing.AddPolyline(Scaled(sx, yc, th, rh, {{0, 0.3}, {0, -0.25}, {5, -0.25}, {5, 0.3}}), false);
  } else if (P.Shape == TBarShape::U && hasSegment && std::abs(S[1].Z - S[0].Z) > kShapeTol) {
    // A U whose first segment changes Z by more than kShapeTol is drawn as a bracket 2 text
    // heights wide, with legs up when that segment falls and down when it rises.
    if (S[1].Z < S[0].Z)
      Drawing.AddPolyline(Scaled(sx, yc, th, rh, {{1.5, 0.32}, {1.5, -0.28}, {3.5, -0.28}, {3.5, 0.32}}),
                          false);
    else
      Drawing.AddPolyline(Scaled(sx, yc, th, rh, {{1.5, -0.32}, {1.5, 0.28}, {3.5, 0.28}, {3.5, -0.32}}),
                          false);
  } else if (P.Shape == TBarShape::U) {
    // Any other U opens to the right over the full 5 text heights.
    Drawing.AddPolyline(Scaled(sx, yc, th, rh, {{5, 0.28}, {0, 0.28}, {0, -0.28}, {5, -0.28}}), false);
  } else if (hasSegment && std::abs(S[1].X - S[0].X) > kShapeTol && std::abs(S[1].Z - S[0].Z) > kShapeTol) {
    // A first segment that moves clearly in both X and Z is shown as one slant from 0.3 row height
    // below the centre to 0.3 above.
    Drawing.AddLine(sx, yc - 0.3 * rh, sx + 5 * th, yc + 0.3 * rh);
  } else {
    // Every remaining case is a flat line through the row centre.
    Drawing.AddLine(sx, yc, sx + 5 * th, yc);
  }
}

// Draws one row whose top edge is at y and moves y down by one row height, so calling it once per
// position stacks the rows.
void DrawScheduleRow(TDrawing& Drawing, const TPosition& P, double& y, const TTable& T) {
  const double th = T.th, yc = y - T.rh / 2, mpm = BarMassPerMetre(P.Diameter);
  // Length is in mm and the total in metres: 12 bars of 2450 mm give 29.40 m.
  const double totalM = P.Count * P.Length / 1000;
  Drawing.Layer = "ISKAZ";
  Drawing.Colour = kTextColour;
  // Column 2 is left out here because it holds the sketch; with 0.888 kg/m and 29.40 m the mass
  // cell shows 26.1.
  const std::pair<int, std::string> cells[] = {
      {0, std::to_string(P.Number)},         {1, FloatToTextPoint(P.Diameter, 0)},
      {3, FloatToTextPoint(P.Length, 0)},    {4, std::to_string(P.Count)},
      {5, FloatToTextPoint(totalM, 2)},      {6, FloatToTextPoint(mpm, 3)},
      {7, FloatToTextPoint(mpm * totalM, 1)}};
  for (const auto& [c, Text] : cells)
    Drawing.AddText(Text, THAlign::Centre, T.Mid(c), yc, 0.85 * th, TVAlign::Middle, 0);

  // The sketch starts 0.6 text height inside column 2 and is 5 text heights long, so the dimension
  // text at 5.6 th keeps the same 0.6 th gap after it.
  const double sx = T.X[2] + 0.6 * th;
  // The sketch takes the position's colour and weight 2; both are reset before the dimensions and
  // the row line.
  Drawing.Colour = P.Colour;
  Drawing.LineWeight = 2;
  DrawShapeSketch(Drawing, P, sx, yc, T);
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  Drawing.AddText(P.Dims, THAlign::Left, sx + 5.6 * th, yc, 0.75 * th, TVAlign::Middle, 0);
  y -= T.rh;
  Drawing.AddLine(0, y, T.X[8], y);
}

// Receives y by value, the bottom of the last row; it adds a heading, one line per diameter total
// with length and mass right-aligned at columns 6 and 8, a rule, then four summary rows.
void DrawRecapitulation(TDrawing& Drawing, const TReinfDesign& Design, double y, const TTable& T) {
  const double th = T.th, rh = T.rh;
  y -= 0.6 * rh;
  Drawing.AddText("REKAPITULACIJA", THAlign::Left, T.X[0], y - rh / 2, 0.9 * th, TVAlign::Middle, 0);
  for (const TDiameterTotal& D : Design.Totals) {
    const double yc = y - rh / 2;
    Drawing.AddText(Format("@%s", {FloatToTextPoint(D.Diameter, 0)}), THAlign::Left, T.X[3], yc, 0.85 * th,
                    TVAlign::Middle, 0);
    Drawing.AddText(FloatToTextPoint(D.LengthM, 1) + " m", THAlign::Right, T.X[6], yc, 0.85 * th,
                    TVAlign::Middle, 0);
    Drawing.AddText(FloatToTextPoint(D.Mass, 1) + " kg", THAlign::Right, T.X[8], yc, 0.85 * th,
                    TVAlign::Middle, 0);
    y -= rh;
  }
  Drawing.LineWeight = 1;
  Drawing.AddLine(T.X[3], y, T.X[8], y);
  Drawing.LineWeight = 0;

  struct TSummary {
    std::string Label, Value;
    double Height;
  };
  const TSummary rows[] = {
      {"UKUPNO B500B", FloatToTextPoint(Design.TotalMass, 1) + " kg", 0.9 * th},
      {"Beton " + Design.Material.Name, FloatToTextPoint(Design.ConcreteVolume, 3) + " m3", 0.85 * th},
      {"Oplata", FloatToTextPoint(Design.FormworkArea, 2) + " m2", 0.85 * th},
      {"Utrošak armature", FloatToTextPoint(Design.SteelPerM3, 1) + " kg/m3", 0.85 * th}};
  for (const TSummary& row : rows) {
    const double yc = y - rh / 2;
    Drawing.AddText(row.Label, THAlign::Left, T.X[3], yc, row.Height, TVAlign::Middle, 0);
    Drawing.AddText(row.Value, THAlign::Right, T.X[8], yc, row.Height, TVAlign::Middle, 0);
    y -= rh;
  }
}

}  // namespace

void DrawBarSchedule(TDrawing& Drawing, const TReinfDesign& Design, const TSheetFrame& Frame) {
  TTable T;
  T.th = Frame.th;
  T.rh = 2 * Frame.th;
  T.y0 = Frame.yd - 7 * Frame.th;
  for (std::size_t c = 0; c < kColumnEdges.size(); ++c)
    T.X[c] = kColumnEdges[c] * Frame.th;
  const double th = T.th, y0 = T.y0;

  Drawing.Layer = "ISKAZ";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  Drawing.AddText("ISKAZ ARMATURE B500B", THAlign::Left, 0, y0 + 0.8 * th, 1.4 * th, TVAlign::Baseline, 0);
  Drawing.LineWeight = 1;
  Drawing.AddLine(0, y0, T.X[8], y0);
  for (int c = 0; c < 8; ++c)
    Drawing.AddText(kHeaders[c], THAlign::Centre, T.Mid(c), y0 - T.rh / 2, 0.8 * th, TVAlign::Middle, 0);
  double y = y0 - T.rh;
  Drawing.AddLine(0, y, T.X[8], y);
  Drawing.LineWeight = 0;

  for (const TPosition& P : Design.Positions)
    DrawScheduleRow(Drawing, P, y, T);

  // Pen set again so the column lines do not depend on what the rows left behind.
  Drawing.Layer = "ISKAZ";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  // Vertical edges come last, because only now does y hold the bottom of the final row; they run
  // from the header's top to that bottom.
  for (double x : T.X)
    Drawing.AddLine(x, y0, x, y);
  DrawRecapitulation(Drawing, Design, y, T);
}

// Notes start 4 text heights right of the schedule's right edge; note i sits (1.8 + 1.5 i) th
// below the heading, so note 3 is 6.3 th down.
void DrawNotes(TDrawing& Drawing, const TReinfDesign& Design, const TSheetFrame& Frame) {
  const double th = Frame.th, nx = kColumnEdges[8] * th + 4 * th, ny = Frame.yd - 8 * th;
  Drawing.Layer = "TEKST";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  Drawing.AddText("NAPOMENE:", THAlign::Left, nx, ny, th, TVAlign::Baseline, 0);
  const std::string notes[] = {
      Format("1. Zaštitni sloj betona c = %s mm.", {FloatToTextPoint(Design.Input.Cover, 0)}),
      Format("2. Mreža obostrano: horiz. @%s/%s, vert. @%s/%s.",
             {FloatToTextPoint(Design.MeshDiamH, 0), FloatToTextPoint(Design.MeshSpacingH, 0),
              FloatToTextPoint(Design.MeshDiamV, 0), FloatToTextPoint(Design.MeshSpacingV, 0)}),
      "3. Glavnu zategu sidriti preko ležaja (EN 1992-1-1, 9.7(3)).",
      "4. Prikazana je prednja strana; stražnja je simetrična.",
      Format("5. %s %s - %s", {kProgramName, kProgramVersion, DateText(LocalNow())})};
  for (std::size_t i = 0; i < std::size(notes); ++i)
    Drawing.AddText(notes[i], THAlign::Left, nx, ny - (1.8 + 1.5 * i) * th, 0.8 * th, TVAlign::Baseline, 0);
}

}  // namespace kv
