// The reinforcement drawing: its frame, the elevation with the bars of the front
// face, the position marks, the section cut and the dimensions; then the section,
// the schedule and the notes blocks.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/KVDrawBuild.h"
#include "drawing/KVDrawRound.h"
#include "platform/CodePage.h"
#include "platform/Format.h"
#include "reinforcement/KVReinf.h"

namespace kv {

namespace {

// Bars whose first point lies at or in front of this Y (mm) belong to the front
// face or the mid-plane and are shown in the elevation.
constexpr double kFrontFaceY = -0.01;
// A segment that moves no more than this in X and in Z runs across the thickness.
constexpr double kAcrossTol = 0.1;
// Longest segments shorter than this (squared mm) put the mark halfway.
constexpr double kMinMarkSegment2 = 1;
// Step between the fractions of successive marks: the golden section keeps them apart.
constexpr double kMarkFractionStep = 0.381966;
// The mark of a splitting bar position keeps this many base text heights between its
// centre and that of an earlier mark where it can, trying these fractions of its
// segment in turn; where none keeps it, the one farthest from the earlier marks.
constexpr double kMarkClearance = 2;
constexpr double kSplitMarkFractions[] = {0.5, 0.3, 0.7, 0.2, 0.8, 0.1, 0.9};

bool IsShown(const TBarInst& Bar) {
  return !Bar.Pts.empty() && Bar.Pts[0].Y >= kFrontFaceY;
}

void DrawBars(TDrawing& Drawing, const TReinfDesign& Design) {
  for (const TPosition& P : Design.Positions) {
    Drawing.Layer = "ARMATURA";
    Drawing.Colour = P.Colour;
    Drawing.LineWeight = 2;
    for (const TBarInst& bar : P.Bars) {
      if (!IsShown(bar)) continue;
      for (std::size_t j = 1; j < bar.Pts.size(); ++j) {
        const TBarPoint &A = bar.Pts[j - 1], &B = bar.Pts[j];
        if (std::abs(B.X - A.X) > kAcrossTol || std::abs(B.Z - A.Z) > kAcrossTol)
          Drawing.AddLine(A.X, A.Z, B.X, B.Z);
      }
    }
  }
}

// The middle one of the shown bars, or the first bar when none is shown.
const TBarInst* RepresentativeBar(const TPosition& P) {
  int shown = 0;
  for (const TBarInst& bar : P.Bars)
    shown += IsShown(bar) ? 1 : 0;
  if (shown == 0) return P.Bars.empty() ? nullptr : &P.Bars[0];
  int ordinal = 0;
  for (const TBarInst& bar : P.Bars) {
    if (!IsShown(bar)) continue;
    if (ordinal++ == shown / 2) return &bar;
  }
  return nullptr;
}

void DrawElevationMarks(TDrawing& Drawing, const TReinfDesign& Design, double th) {
  std::vector<TDrawPoint> marks;
  auto nearest = [&](const TDrawPoint& P) {
    double d = 1e30;
    for (const TDrawPoint& M : marks)
      d = std::min(d, std::hypot(M.X - P.X, M.Y - P.Y));
    return d;
  };
  for (std::size_t t = 0; t < Design.Positions.size(); ++t) {
    const TPosition& P = Design.Positions[t];
    const TBarInst* bar = RepresentativeBar(P);
    if (bar == nullptr || bar->Pts.empty()) continue;
    const std::vector<TBarPoint>& pts = bar->Pts;
    if (pts.size() < 2) {
      DrawPositionMark(Drawing, th, P.Number, P.Colour, pts[0].X, pts[0].Z);
      marks.push_back(MakePoint(pts[0].X, pts[0].Z));
      continue;
    }
    std::size_t best = 1;
    double best2 = 0;
    for (std::size_t j = 1; j < pts.size(); ++j) {
      const double dx = pts[j].X - pts[j - 1].X, dz = pts[j].Z - pts[j - 1].Z;
      if (dx * dx + dz * dz > best2) {
        best2 = dx * dx + dz * dz;
        best = j;
      }
    }
    double f = best2 < kMinMarkSegment2 ? 0.5 : MarkFraction(static_cast<int>(t));
    const TBarPoint &A = pts[best - 1], &B = pts[best];
    auto at = [&](double g) { return MakePoint(A.X + g * (B.X - A.X), A.Z + g * (B.Z - A.Z)); };
    // The splitting bars lie among the marks of the top edge and the web: theirs moves
    // along its bar to the first place clear of the others.
    if (Design.IsSplittingPosition(t) && nearest(at(f)) < kMarkClearance * th) {
      double farthest = nearest(at(f));
      for (double g : kSplitMarkFractions) {
        const double d = nearest(at(g));
        if (d >= kMarkClearance * th) {
          f = g;
          break;
        }
        if (d > farthest) {
          farthest = d;
          f = g;
        }
      }
    }
    DrawPositionMark(Drawing, th, P.Number, P.Colour, at(f).X, at(f).Y);
    marks.push_back(at(f));
  }
}

void DrawElevationDims(TDrawing& Drawing, const TKVInput& In, double th) {
  Drawing.Layer = "KOTE";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  AddLengthAndBearingDims(Drawing, In, th);
  if (In.HasOpening) {
    AddOpeningDimsH(Drawing, In, th);
  } else {
    const double bd = BearingDepth(In), yd = -bd - 2.5 * th;
    Drawing.AddDimH(FormatCm(In.L - 2 * In.a), kDimClearSpan, In.a, In.L - In.a, yd, -bd, 1.05 * th);
  }
  Drawing.AddDimV(FormatCm(In.H), kDimHeight, 0, In.H, -5.4 * th, 0, 1.25 * th);
  if (In.HasOpening) AddOpeningDimsV(Drawing, In, th);
}

void DrawElevation(TDrawing& Drawing, const TReinfDesign& Design, const TSheetFrame& Frame) {
  const TKVInput& in = Design.Input;
  const double H = in.H, th = Frame.th, bd = Frame.bd, xs = Frame.SectionX;
  DrawBeamOutline(Drawing, in, false);

  Drawing.Layer = "OZNAKE";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 1;
  Drawing.AddDashedLine(xs, -bd - th, xs, H + 1.2 * th);
  Drawing.AddText("A", THAlign::Left, xs + 0.3 * th, H + 0.1 * th, 1.2 * th, TVAlign::Baseline, 0);
  Drawing.AddText("A", THAlign::Left, xs + 0.3 * th, -bd - 2.2 * th, 1.2 * th, TVAlign::Baseline, 0);

  DrawBars(Drawing, Design);
  DrawElevationMarks(Drawing, Design, th);
  DrawElevationDims(Drawing, in, th);

  Drawing.Layer = "TEKST";
  Drawing.Colour = kTextColour;
  Drawing.LineWeight = 0;
  Drawing.AddText("POGLED - " + UpperCaseCp1250(in.Element), THAlign::Left, 0, H + 3.6 * th, 1.6 * th,
                  TVAlign::Baseline, 0);
  Drawing.AddText(
      Format("Beton %s, armatura B500B, c = %s cm, debljina b = %s cm.  Kote u cm, duljine šipki u mm.",
             {Design.Material.Name, FormatCm(in.Cover), FormatCm(in.b)}),
      THAlign::Left, 0, H + 1.8 * th, 0.9 * th, TVAlign::Baseline, 0);
}

}  // namespace

double SectionCutX(const TKVInput& Input, double XLeftSupport) {
  const double x = Input.HasOpening ? (XLeftSupport + Input.OpX) / 2 + Input.a / 2 : Input.L / 2;
  return CmToMm(RoundHalfEven(MmToCm(x)));
}

double MarkFraction(int t) {
  const double v = kMarkFractionStep * t;
  return 0.2 + 0.6 * (v - std::floor(v));
}

TSheetFrame ReinforcementSheetFrame(const TReinfDesign& Design) {
  TSheetFrame frame;
  frame.th = DrawingTextHeight(Design.Input);
  frame.bd = BearingDepth(Design.Input);
  frame.yd = -frame.bd - 2.5 * frame.th;
  frame.SectionX = SectionCutX(Design.Input, Design.Model.Grid().XLeftSupport);
  return frame;
}

void DrawPositionMark(TDrawing& Drawing, double th, int Number, int Colour, double X, double Y) {
  Drawing.Layer = "OZNAKE";
  Drawing.Colour = Colour;
  Drawing.LineWeight = 1;
  Drawing.AddCircle(true, kPaperColour, X, Y, 0.75 * th);
  Drawing.AddText(std::to_string(Number), THAlign::Centre, X, Y, 0.9 * th, TVAlign::Middle, 0);
}

void BuildReinforcementDrawing(const TReinfDesign& Design, TDrawing& Drawing) {
  const TSheetFrame frame = ReinforcementSheetFrame(Design);
  Drawing.Clear();
  Drawing.Title = "Nacrt armature";
  DrawElevation(Drawing, Design, frame);
  DrawSectionAA(Drawing, Design, frame);
  DrawBarSchedule(Drawing, Design, frame);
  DrawNotes(Drawing, Design, frame);
}

}  // namespace kv
