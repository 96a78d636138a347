// Bar schedule records and the first half of the layout: main bottom tie, top edge,
// horizontal and vertical web bars. Bars that the design needs keep their count;
// a coordinate that would leave the concrete is held at the cover line and the
// position is named in a warning.
#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "reinforcement/KVReinf.h"

namespace kv {
namespace {

constexpr double kHoldTol = 1e-6;   // mm: rounding noise at a cover line holds nothing
constexpr double kCountTol = 1e-6;  // keeps an exact multiple of a spacing from adding a bar
constexpr double kLengthStep = 10;  // mm: cut lengths are rounded up to this
// AutoCAD colour indices of the positions' bars in the drawings.
constexpr int kMainTieColour = 1;         // red
constexpr int kTopEdgeColour = 3;         // green
constexpr int kHorizontalMeshColour = 5;  // blue
constexpr int kVerticalMeshColour = 6;    // magenta

}  // namespace

TBarPoint BarPoint(double X, double Y, double Z) {
  return TBarPoint{X, Y, Z};
}

const char* BarShapeName(TBarShape Shape) {
  switch (Shape) {
    case TBarShape::Straight:
      return "ravna";
    case TBarShape::Hooked:
      return "kuka";
    case TBarShape::U:
      return "U";
  }
  return "?";
}

int TReinfDesign::AddPosition(TBarShape Shape, const std::string& Description, double Diameter, int Colour) {
  TPosition p;
  p.Number = static_cast<int>(Positions.size()) + 1;
  p.Diameter = Diameter;
  p.Shape = Shape;
  p.Description = Description;
  p.Colour = Colour;
  Positions.push_back(std::move(p));
  Misfit.push_back(false);
  return static_cast<int>(Positions.size()) - 1;
}

void TReinfDesign::AddBar(int PosIndex, const std::vector<TBarPoint>& Points) {
  TPosition& p = Positions[static_cast<std::size_t>(PosIndex)];
  double length = 0;
  for (std::size_t i = 1; i < Points.size(); ++i) {
    const TBarPoint& a = Points[i - 1];
    const TBarPoint& b = Points[i];
    length += std::sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y) + (b.Z - a.Z) * (b.Z - a.Z));
  }
  p.Bars.push_back(TBarInst{Points});
  p.Length = std::max(p.Length, RoundUpTo(length, kLengthStep));
  p.Count = static_cast<int>(p.Bars.size());
  if (p.ShapePts.empty()) p.ShapePts = Points;
}

double TReinfDesign::FaceOffset(double OuterDiameter, double BarDiameter) const {
  return Face(OuterDiameter, BarDiameter).Y;
}

TReinfDesign::TFace TReinfDesign::Face(double OuterDiameter, double BarDiameter) const {
  const double y = Input.b / 2 - Input.Cover - OuterDiameter - BarDiameter / 2;
  if (y < BarDiameter / 2 - kHoldTol) return {BarDiameter / 2, true};
  return {y, false};
}

bool TReinfDesign::InsideConcrete(double X, double Z) const {
  const TKVInput& in = Input;
  const double c = in.Cover;
  if (X < c || X > in.L - c || Z < c || Z > in.H - c) return false;
  if (!in.HasOpening) return true;
  return X <= in.OpX - c || X >= in.OpX + in.OpW + c || Z <= in.OpY - c || Z >= in.OpY + in.OpH + c;
}

void TReinfDesign::AddFaceBars(int PosIndex, const TFace& F, std::initializer_list<TXZ> Path) {
  for (double y : {F.Y, -F.Y}) {
    std::vector<TBarPoint> pts;
    pts.reserve(Path.size());
    for (const TXZ& p : Path)
      pts.push_back(BarPoint(p.X, y, p.Z));
    AddBar(PosIndex, pts);
  }
  if (F.Held) Misfit[static_cast<std::size_t>(PosIndex)] = true;
}

void TReinfDesign::AddU(int PosIndex, double Y, std::initializer_list<TXZ> Path) {
  const TXZ* p = Path.begin();
  AddBar(PosIndex, {BarPoint(p[0].X, Y, p[0].Z), BarPoint(p[1].X, Y, p[1].Z), BarPoint(p[2].X, -Y, p[2].Z),
                    BarPoint(p[3].X, -Y, p[3].Z)});
}

void TReinfDesign::Hold(int PosIndex, double& Value, double Low, double High) {
  if (Value < Low - kHoldTol || Value > High + kHoldTol) Misfit[static_cast<std::size_t>(PosIndex)] = true;
  Value = std::clamp(Value, Low, std::max(Low, High));
}

bool TReinfDesign::ClosePosition() {
  // Positions are filled one after the other, so the one closed is always the last.
  const bool misfit = Misfit.back();
  if (misfit)
    Warn(
        Format("Armatura \"%s\" ne stane u beton sa zaštitnim slojem - provjerite debljinu nosača, "
               "zaštitni sloj i položaj otvora.",
               {Positions.back().Description}));
  if (Positions.back().Bars.empty()) {
    Positions.pop_back();
    Misfit.pop_back();
  }
  return misfit;
}

bool TReinfDesign::BesideOpening(double Z) const {
  const TKVInput& in = Input;
  const double half = MeshDiamH / 2;
  return in.HasOpening && in.OpY - in.Cover - half < Z && Z < in.OpY + in.OpH + in.Cover + half;
}

bool TReinfDesign::WithinOpening(double X) const {
  const TKVInput& in = Input;
  const double half = MeshDiamV / 2;
  return in.HasOpening && in.OpX - in.Cover - half < X && X < in.OpX + in.OpW + in.Cover + half;
}

void TReinfDesign::BuildPositions() {
  Positions.clear();
  Misfit.clear();
  TLayout lay;
  lay.yV = Input.b / 2 - Input.Cover - MeshDiamV / 2;
  lay.FaceH = Face(MeshDiamV, MeshDiamH);
  BuildMainTie();
  BuildTopEdge(lay);
  PlaceWebLevels(lay);
  BuildHorizontalMesh(lay);
  const double dH = MeshDiamH, dV = MeshDiamV, b = Input.b;
  lay.HorizULap = RoundUpTo(std::max({600.0, 2 * b, LapLength(dH, Material.fyd, Material.fbdPoor)}), 50);
  lay.CapLeg = std::min(RoundUpTo((Input.H - 2 * Input.Cover) / 2, 10),
                        RoundUpTo(std::max({600.0, 2 * b, LapLength(dV, Material.fyd, Material.fbd)}), 50));
  PlaceStations(lay);
  BuildVerticalMesh(lay);
  if (Input.HasOpening) {
    BuildOpeningTies();
    BuildOpeningVerticals(lay);
    BuildCornerBars(lay);
  }
  BuildUBars(lay);
  BuildUCaps(lay);
  BuildSplitting(lay);
  BuildSplittingAcross(lay);
}

void TReinfDesign::BuildMainTie() {
  const TKVInput& in = Input;
  const double c = in.Cover, dM = MainTie.Diameter, dV = MeshDiamV;
  const int n = MainTie.Count / 2;
  MainLayerPitch = std::max(25.0, dM) + dM;  // clear distance max(25, dM)
  const double z0 = c + dV + dM / 2;         // on the bottom run of the vertical U-bars
  MainCentroid = z0 + (n - 1) * MainLayerPitch / 2;
  MainTopLayer = z0 + (n - 1) * MainLayerPitch;
  const int pos = AddPosition(Hooked ? TBarShape::Hooked : TBarShape::Straight, "glavna donja zatega", dM,
                              kMainTieColour);

  // The bars run under the whole opening, so their layers stay below its cover line.
  const double zMax = in.HasOpening ? std::min(in.H - c, in.OpY - c) : in.H - c;
  const TFace face = Face(dV, dM);
  for (int k = 0; k < n; ++k) {
    double z = z0 + k * MainLayerPitch;
    Hold(pos, z, c, zMax);
    if (Hooked) {
      double zLeg = z + HookLeg;
      Hold(pos, zLeg, c, in.H - c);
      AddFaceBars(pos, face, {{c, zLeg}, {c, z}, {in.L - c, z}, {in.L - c, zLeg}});
    } else {
      AddFaceBars(pos, face, {{c, z}, {in.L - c, z}});
    }
  }
  TPosition& p = Positions[static_cast<std::size_t>(pos)];
  p.Dims = Hooked ? Format("%.0f / %.0f / %.0f", {HookLeg, in.L - 2 * c, HookLeg})
                  : Format("%.0f", {in.L - 2 * c});
  MainTie.Fits = !ClosePosition();
}

void TReinfDesign::BuildTopEdge(TLayout& Lay) {
  const TKVInput& in = Input;
  const double c = in.Cover, dT = TopEdge.Diameter;
  const int nT = TopEdge.Count / 2;
  const double zT = in.H - c - MeshDiamV - dT / 2;  // just under the run of the U-caps
  const double pitch = dT + 25;                     // 25 mm clear whatever the diameter
  const int pos = AddPosition(TBarShape::Straight, "gornji rub", dT, kTopEdgeColour);
  const TFace face = Face(MeshDiamV, dT);
  for (int k = 0; k < nT; ++k)
    AddFaceBars(pos, face, {{c, zT - k * pitch}, {in.L - c, zT - k * pitch}});
  Positions[static_cast<std::size_t>(pos)].Dims = Format("%.0f", {in.L - 2 * c});
  TopEdge.Fits = !ClosePosition();
  Lay.zTopLowest = zT - (nT - 1) * pitch;
}

void TReinfDesign::PlaceWebLevels(TLayout& Lay) {
  const double dM = MainTie.Diameter, dT = TopEdge.Diameter, dH = MeshDiamH, sH = MeshSpacingH;
  const double zLow = MainTopLayer + std::max(dM + 50, 0.75 * sH);
  double zHigh = Lay.zTopLowest - std::max(0.5 * sH, 60.0);
  if (zHigh < zLow) zHigh = zLow;
  const int m = std::max(2, static_cast<int>(std::ceil((zHigh - zLow) / sH - kCountTol)) + 1);
  // A level must clear the lowest top-edge bars; zLow always clears the main tie.
  const double zFit = Lay.zTopLowest - dT / 2 - dH / 2;
  for (int i = 0; i < m; ++i) {
    const double z = zLow + i * (zHigh - zLow) / (m - 1);
    if (z <= zFit + kHoldTol)
      Lay.Levels.push_back(z);
    else
      Lay.LevelLeftOut = true;
  }
}

void TReinfDesign::BuildHorizontalMesh(const TLayout& Lay) {
  const TKVInput& in = Input;
  const double c = in.Cover, dH = MeshDiamH;
  const double xStart = c + dH, xEnd = in.L - c - dH;  // one diameter short: the end U-bars close them
  const int pos = AddPosition(TBarShape::Straight, "horizontalna mreža", dH, kHorizontalMeshColour);
  // A level under the top-edge bars that was left out is never beside the opening,
  // which stays 300 mm under the top edge.
  if (Lay.LevelLeftOut) Misfit[static_cast<std::size_t>(pos)] = true;
  for (double z : Lay.Levels)
    if (!BesideOpening(z)) AddFaceBars(pos, Lay.FaceH, {{xStart, z}, {xEnd, z}});
  Positions[static_cast<std::size_t>(pos)].Dims = Format("%.0f", {xEnd - xStart});
  static_cast<void>(ClosePosition());  // its warning says enough
  if (!in.HasOpening) return;

  const double xLeftEnd = in.OpX - c, xRightStart = in.OpX + in.OpW + c;
  const int left =
      AddPosition(TBarShape::Straight, "horiz. mreža lijevo od otvora", dH, kHorizontalMeshColour);
  for (double z : Lay.Levels)
    if (BesideOpening(z)) AddFaceBars(left, Lay.FaceH, {{xStart, z}, {xLeftEnd, z}});
  Positions[static_cast<std::size_t>(left)].Dims = Format("%.0f", {xLeftEnd - xStart});
  static_cast<void>(ClosePosition());  // its warning says enough
  const int right =
      AddPosition(TBarShape::Straight, "horiz. mreža desno od otvora", dH, kHorizontalMeshColour);
  for (double z : Lay.Levels)
    if (BesideOpening(z)) AddFaceBars(right, Lay.FaceH, {{xRightStart, z}, {xEnd, z}});
  Positions[static_cast<std::size_t>(right)].Dims = Format("%.0f", {xEnd - xRightStart});
  static_cast<void>(ClosePosition());  // its warning says enough
}

void TReinfDesign::PlaceStations(TLayout& Lay) {
  const double xFirst = Input.Cover + MeshDiamH + MeshDiamV / 2 + 10;
  const double xLast = Input.L - xFirst;
  const int p = std::max(2, static_cast<int>(std::ceil((xLast - xFirst) / MeshSpacingV - kCountTol)) + 1);
  for (int j = 0; j < p; ++j)
    Lay.Stations.push_back(xFirst + j * (xLast - xFirst) / (p - 1));
}

void TReinfDesign::BuildVerticalMesh(const TLayout& Lay) {
  const TKVInput& in = Input;
  const double c = in.Cover, dV = MeshDiamV, yV = Lay.yV;
  const double zBot = c + dV / 2;            // axis of the U's bottom run
  const double zTopV = in.H - c - 1.5 * dV;  // one diameter under the caps' run
  const int pos = AddPosition(TBarShape::U, "vertikalna mreža (U)", dV, kVerticalMeshColour);
  for (double x : Lay.Stations)
    if (!WithinOpening(x)) AddU(pos, yV, {{x, zTopV}, {x, zBot}, {x, zBot}, {x, zTopV}});
  Positions[static_cast<std::size_t>(pos)].Dims =
      Format("%.0f / %.0f / %.0f", {zTopV - zBot, 2 * yV, zTopV - zBot});
  static_cast<void>(ClosePosition());  // its warning says enough
  if (!in.HasOpening) return;

  // Below the opening the legs stop one diameter lower when a cap fits there.
  const double t = in.OpY - c - dV / 2;
  const double zU = zBot + dV + 50 > t - Lay.CapLeg ? t : t - dV;
  const int below = AddPosition(TBarShape::U, "vert. mreža ispod otvora (U)", dV, kVerticalMeshColour);
  for (double x : Lay.Stations)
    if (WithinOpening(x)) AddU(below, yV, {{x, zU}, {x, zBot}, {x, zBot}, {x, zU}});
  Positions[static_cast<std::size_t>(below)].Dims =
      Format("%.0f / %.0f / %.0f", {zU - zBot, 2 * yV, zU - zBot});
  static_cast<void>(ClosePosition());  // its warning says enough

  const double zA = in.OpY + in.OpH + c + dV, zB = in.H - c - 1.5 * dV;
  const int above = AddPosition(TBarShape::Straight, "vert. mreža iznad otvora", dV, kVerticalMeshColour);
  for (double x : Lay.Stations)
    if (WithinOpening(x)) AddFaceBars(above, TFace{yV, false}, {{x, zA}, {x, zB}});
  Positions[static_cast<std::size_t>(above)].Dims = Format("%.0f", {zB - zA});
  static_cast<void>(ClosePosition());  // its warning says enough
}

}  // namespace kv
