// Beams and checks shared by the reinforcement tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/KVTruss.h"
#include "analysis/TestBeams.h"
#include "design/KVTypes.h"
#include "reinforcement/KVReinf.h"

namespace kv::test {

// A member of a hand-made model, with only what the design reads.
inline TTrussMember Member(TMemberGroup group, double force, TMemberKind kind = TMemberKind::Horizontal,
                           double width = 0, int nodeI = 0, int nodeJ = 0) {
  TTrussMember m;
  m.Group = group;
  m.Force = force;
  m.Kind = kind;
  m.Width = width;
  m.NodeI = nodeI;
  m.NodeJ = nodeJ;
  return m;
}

// A model with grid, members, groups and loads but no forces yet, and a design of it.
class TBuilt {
 public:
  explicit TBuilt(const TKVInput& in) : Model(Built(in)), Design(Model) {}
  TTrussModel Model;
  TReinfDesign Design;
};

inline void SetTie(TTieDesign& t, int count, double diameter) {
  t.Count = count;
  t.Diameter = diameter;
  t.AsProv = count * BarArea(diameter);
}

// Bars of the worked cases: main tie 6@16 straight, top edge 2@12, mesh 8 at 200 mm
// both ways, opening ties and verticals 4@12, opening bars extended 650 mm.
inline void SetWorkedBars(TReinfDesign& d) {
  SetTie(d.MainTie, 6, 16);
  SetTie(d.TopEdge, 2, 12);
  SetTie(d.TieBelowOpening, d.Input.HasOpening ? 4 : 0, 12);
  SetTie(d.TieAboveOpening, d.Input.HasOpening ? 4 : 0, 12);
  SetTie(d.OpeningVerticals, d.Input.HasOpening ? 4 : 0, d.Input.HasOpening ? 12 : 0);
  d.MeshDiamH = d.MeshDiamV = 8;
  d.MeshSpacingH = d.MeshSpacingV = 200;
  d.Hooked = false;
  d.HookLeg = 0;
  d.OpeningAnchLen = 650;
}

inline const TPosition* FindPosition(const TReinfDesign& d, const std::string& description) {
  for (const TPosition& p : d.Positions)
    if (p.Description == description) return &p;
  return nullptr;
}

// True when the segment a-b meets the open box (x0, x1) x (z0, z1) (clipping in the elevation).
inline bool SegmentMeetsBox(const TBarPoint& a, const TBarPoint& b, double x0, double x1, double z0,
                            double z1) {
  double t0 = 0, t1 = 1;
  const double dx = b.X - a.X, dz = b.Z - a.Z;
  const double p[4] = {-dx, dx, -dz, dz};
  const double q[4] = {a.X - x0, x1 - a.X, a.Z - z0, z1 - a.Z};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] <= 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 >= t1) return false;
  }
  return true;
}

// Empty when every bar lies at least the cover (less 1 mm) inside every outer face
// and away from every edge of the opening, and the schedule adds up; otherwise
// what is wrong first.
inline std::string GeometryFault(const TReinfDesign& d) {
  constexpr double kTol = 1;  // mm
  const TKVInput& in = d.Input;
  const double c = in.Cover;
  for (const TPosition& p : d.Positions) {
    std::ostringstream where;
    where << "position " << p.Number << " \"" << p.Description << "\": ";
    if (p.Bars.empty()) return where.str() + "no bars";
    if (p.Count != static_cast<int>(p.Bars.size())) return where.str() + "count differs from its bars";
    for (const TBarInst& bar : p.Bars) {
      if (bar.Pts.size() < 2) return where.str() + "bar with fewer than two points";
      for (std::size_t i = 0; i < bar.Pts.size(); ++i) {
        const TBarPoint& q = bar.Pts[i];
        if (!std::isfinite(q.X) || !std::isfinite(q.Y) || !std::isfinite(q.Z))
          return where.str() + "not a number";
        if (q.X < c - kTol || q.X > in.L - c + kTol || q.Z < c - kTol || q.Z > in.H - c + kTol ||
            std::fabs(q.Y) > in.b / 2 - c + kTol) {
          where << "point (" << q.X << ", " << q.Y << ", " << q.Z << ") outside the cover";
          return where.str();
        }
        if (in.HasOpening && i > 0 &&
            SegmentMeetsBox(bar.Pts[i - 1], q, in.OpX - c + kTol, in.OpX + in.OpW + c - kTol,
                            in.OpY - c + kTol, in.OpY + in.OpH + c - kTol)) {
          where << "segment to (" << q.X << ", " << q.Z << ") within the cover of the opening";
          return where.str();
        }
      }
    }
  }
  double mass = 0;
  for (const TDiameterTotal& t : d.Totals)
    mass += t.Mass;
  if (std::fabs(mass - d.TotalMass) > 1e-9 * std::max(1.0, mass))
    return "TotalMass differs from the sum of Totals";
  return "";
}

// A web mesh usually carries the splitting force of a column load by itself; tests of the
// splitting bars' way through the drawings and files ask every load for AsReq (mm2), more
// than the mesh within the splitting depth carries.
inline void AskSplittingSteel(TTrussModel& m, double AsReq) {
  for (TColumnCheck& c : m.Result.ColumnChecks)
    c.SplitAsReq = AsReq;
}

// Empty when no bar of the position at index pos meets a bar running beside it: two
// straight segments both along the beam (or both across the wall) over a common stretch
// longer than 1 mm, whose axes lie closer than half the sum of their diameters.
// Otherwise what meets what, first.
inline std::string ParallelBarFault(const TReinfDesign& d, std::size_t pos) {
  constexpr double kStraight = 0.5;  // mm: a segment moving less than this in a coordinate keeps it
  constexpr double kTouch = 0.5;     // mm of overlap of two bars' surfaces that still count as touching
  struct TSeg {
    double From, To;  // along the axis
    double U, V;      // the other two coordinates
  };
  // Segments of a bar along X (axis 0) or Y (axis 1).
  auto segments = [&](const TBarInst& bar, int axis) {
    std::vector<TSeg> out;
    for (std::size_t i = 1; i < bar.Pts.size(); ++i) {
      const TBarPoint &a = bar.Pts[i - 1], &b = bar.Pts[i];
      const bool alongX = std::fabs(a.Y - b.Y) < kStraight && std::fabs(a.Z - b.Z) < kStraight;
      const bool alongY = std::fabs(a.X - b.X) < kStraight && std::fabs(a.Z - b.Z) < kStraight;
      if (axis == 0 && alongX) out.push_back({std::min(a.X, b.X), std::max(a.X, b.X), a.Y, a.Z});
      if (axis == 1 && alongY) out.push_back({std::min(a.Y, b.Y), std::max(a.Y, b.Y), a.X, a.Z});
    }
    return out;
  };
  const TPosition& p = d.Positions[pos];
  for (std::size_t b = 0; b < p.Bars.size(); ++b) {
    for (int axis = 0; axis < 2; ++axis) {
      for (const TSeg& s : segments(p.Bars[b], axis)) {
        for (std::size_t q = 0; q < d.Positions.size(); ++q) {
          const TPosition& other = d.Positions[q];
          for (std::size_t ob = 0; ob < other.Bars.size(); ++ob) {
            if (q == pos && ob == b) continue;
            for (const TSeg& t : segments(other.Bars[ob], axis)) {
              if (std::min(s.To, t.To) - std::max(s.From, t.From) <= 1) continue;
              if (std::hypot(s.U - t.U, s.V - t.V) >= (p.Diameter + other.Diameter) / 2 - kTouch) continue;
              std::ostringstream what;
              what << "position " << p.Number << " bar " << b + 1 << " at (" << s.U << ", " << s.V
                   << ") meets position " << other.Number << " \"" << other.Description << "\" at (" << t.U
                   << ", " << t.V << ")";
              return what.str();
            }
          }
        }
      }
    }
  }
  return "";
}

using TLines = std::vector<std::string>;

// How many warning lines hold part.
inline int CountWarningLines(const TLines& warnings, const std::string& part) {
  return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
    return line.find(part) != std::string::npos;
  }));
}

// Index of the first warning line that holds part; the count of lines when none does.
inline std::size_t WarningLineOf(const TLines& warnings, const std::string& part) {
  const auto at = std::find_if(warnings.begin(), warnings.end(),
                               [&](const std::string& line) { return line.find(part) != std::string::npos; });
  return static_cast<std::size_t>(at - warnings.begin());
}

}  // namespace kv::test
