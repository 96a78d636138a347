// The bars around the opening: the ties below and above it, the verticals beside it and
// the diagonal bars at its corners.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Format.h"
#include "reinforcement/KVReinf.h"

namespace kv {
namespace {

constexpr double kTieLayerClear = 30;  // mm between layers of the opening ties
constexpr double kCornerDiameter = 12;
constexpr double kCornerShortest = 150;  // mm, half-length below which a corner bar is not shortened
constexpr double kCornerStep = 25;       // mm per shortening
// AutoCAD colour indices of the positions' bars in the drawings.
constexpr int kOpeningTieColour = 30;      // orange
constexpr int kOpeningVerticalColour = 4;  // cyan
constexpr int kCornerBarColour = 2;        // yellow

}  // namespace

void TReinfDesign::BuildOpeningTies() {
  const TKVInput& in = Input;
  const double c = in.Cover, e = OpeningAnchLen, f = Model.Grid().OpeningOffset;
  const double xL = std::max(in.OpX - e, c), xR = std::min(in.OpX + in.OpW + e, in.L - c);
  const double openTop = in.OpY + in.OpH;

  const double dB = TieBelowOpening.Diameter;
  const int below = AddPosition(TBarShape::Straight, "ispod otvora", dB, kOpeningTieColour);
  const TFace faceB = Face(MeshDiamV, dB);
  for (int k = 0; k < TieBelowOpening.Count / 2; ++k) {
    double z = in.OpY - f - k * (dB + kTieLayerClear);  // going down
    Hold(below, z, c, in.OpY - c);
    AddFaceBars(below, faceB, {{xL, z}, {xR, z}});
  }
  Positions[static_cast<std::size_t>(below)].Dims = Format("%.0f", {xR - xL});
  TieBelowOpening.Fits = !ClosePosition();
  TieBelowOpening.Position = below < static_cast<int>(Positions.size()) ? below : -1;

  const double dA = TieAboveOpening.Diameter;
  const int above = AddPosition(TBarShape::Straight, "iznad otvora (nadvoj)", dA, kOpeningTieColour);
  const TFace faceA = Face(MeshDiamV, dA);
  for (int k = 0; k < TieAboveOpening.Count / 2; ++k) {
    double z = openTop + f + k * (dA + kTieLayerClear);  // going up
    Hold(above, z, openTop + c, in.H - c);
    AddFaceBars(above, faceA, {{xL, z}, {xR, z}});
  }
  Positions[static_cast<std::size_t>(above)].Dims = Format("%.0f", {xR - xL});
  TieAboveOpening.Fits = !ClosePosition();
  TieAboveOpening.Position = above < static_cast<int>(Positions.size()) ? above : -1;
}

void TReinfDesign::BuildOpeningVerticals(const TLayout& Lay) {
  const TKVInput& in = Input;
  const double c = in.Cover, e = OpeningAnchLen, f = Model.Grid().OpeningOffset,
               dO = OpeningVerticals.Diameter;
  const double zL = std::max(in.OpY - e, c), zH = std::min(in.OpY + in.OpH + e, in.H - c);
  const double openRight = in.OpX + in.OpW;
  const int pos = AddPosition(TBarShape::Straight, "vertikalno uz otvor", dO, kOpeningVerticalColour);
  const TFace face{Lay.yV, false};  // in the plane of the vertical web bars
  for (int k = 0; k < OpeningVerticals.Count / 2; ++k) {
    double xLeft = in.OpX - f - k * (dO + kTieLayerClear);
    Hold(pos, xLeft, c, in.OpX - c);
    AddFaceBars(pos, face, {{xLeft, zL}, {xLeft, zH}});
    double xRight = openRight + f + k * (dO + kTieLayerClear);
    Hold(pos, xRight, openRight + c, in.L - c);
    AddFaceBars(pos, face, {{xRight, zL}, {xRight, zH}});
  }
  Positions[static_cast<std::size_t>(pos)].Dims = Format("%.0f", {zH - zL});
  OpeningVerticals.Fits = !ClosePosition();
}

void TReinfDesign::BuildCornerBars(const TLayout& Lay) {
  const TKVInput& in = Input;
  const double f = Model.Grid().OpeningOffset;
  struct TCorner {
    double X, Z, sx, sz;  // corner and outward direction
    double Half = 0;
    bool Fits = false;
  };
  std::array<TCorner, 4> corners = {{{in.OpX, in.OpY, -1, -1},
                                     {in.OpX + in.OpW, in.OpY, +1, -1},
                                     {in.OpX + in.OpW, in.OpY + in.OpH, +1, +1},
                                     {in.OpX, in.OpY + in.OpH, -1, +1}}};
  const double r2 = std::sqrt(2.0);
  // Bar j of a corner: centre on the outward bisector, running across it.
  auto centre = [&](const TCorner& k, int j) {
    const double r = f + 60 + 60 * j;
    return TXZ{k.X + k.sx * r / r2, k.Z + k.sz * r / r2};
  };
  auto ends = [&](const TCorner& k, int j, double h) {
    const TXZ m = centre(k, j);
    const double dx = -k.sz / r2, dz = k.sx / r2;
    return std::array<TXZ, 2>{TXZ{m.X - h * dx, m.Z - h * dz}, TXZ{m.X + h * dx, m.Z + h * dz}};
  };
  auto fits = [&](const TCorner& k, int j, double h) {
    const std::array<TXZ, 2> p = ends(k, j, h);
    return InsideConcrete(p[0].X, p[0].Z) && InsideConcrete(p[1].X, p[1].Z);
  };

  const double h0 =
      RoundUpTo(std::max(400.0, BasicAnchorageLength(kCornerDiameter, Material.fyd, Material.fbdPoor)), 50);
  double common = h0;
  for (TCorner& k : corners) {
    double h = h0;
    for (int j = 0; j < 2; ++j)
      while (h > kCornerShortest && !fits(k, j, h))
        h -= kCornerStep;
    k.Half = h;
    k.Fits = fits(k, 0, h) && fits(k, 1, h);  // a corner that does not fit at 150 mm gets no bars
    if (k.Fits) common = std::min(common, h);
  }

  const int pos = AddPosition(TBarShape::Straight, "kose u kutovima otvora (2 po kutu)", kCornerDiameter,
                              kCornerBarColour);
  for (const TCorner& k : corners) {
    if (!k.Fits) continue;
    for (int j = 0; j < 2; ++j) {
      const std::array<TXZ, 2> p = ends(k, j, common);
      AddFaceBars(pos, Lay.FaceH, {p[0], p[1]});
    }
  }
  Positions[static_cast<std::size_t>(pos)].Dims = Format("%.0f", {2 * common});
  static_cast<void>(ClosePosition());  // its warning says enough
}

}  // namespace kv
