// The grid of one beam, laid before any load or force: axes, lines, nodes, supports,
// the ground structure of candidate members and their groups.
#include <algorithm>
#include <cmath>

#include "analysis/KVTruss.h"

namespace kv {

namespace {

// Breakpoints closer than this to the last kept one collapse into it (mm).
constexpr double kBreakpointMerge = 20;
// Margin that keeps the nodes on the tie axes around the opening outside its zone (mm).
constexpr double kZoneMargin = 1;
// An interval up to (1 + this) grid steps long stays undivided.
constexpr double kStepSlack = 0.15;
// Grid lines belong to an opening tie axis when they lie this close to it (mm).
constexpr double kAxisMatch = 1;
// Groups around the opening reach this many grid steps beyond its tie axes.
constexpr double kGroupReach = 1.2;
// Tie axes nearer than this to the opening's tie axis leave a one-row strip (mm).
constexpr double kStripGap = 20;
// Sample points along a two-cell diagonal checked against the opening zone.
constexpr int kDiagonalSamples = 20;
// The axes of the ties around the opening lie this far inside the concrete beyond the
// cover: to the centre of a bar of about 50 mm (mm).
constexpr double kOpeningAxisBeyondCover = 25;
// The chord axes: at least this share of the lever arm's depth h (the smaller of span and
// height) from the edge, and at least this far beyond the cover (mm), which the bars of
// the chord need; the main tie's layers are deeper than the top edge's bars.
constexpr double kBottomTieShare = 0.05, kBottomTieBeyondCover = 35;
constexpr double kTopChordShare = 0.08, kTopChordBeyondCover = 40;
// The grid step: the lever arm (or the span, when shorter) in this many steps, but never
// below the smallest step (mm), under which the ground structure would only grow.
constexpr int kStepsPerLeverArm = 5;
constexpr double kSmallestGridStep = 250;

// Number of intervals a breakpoint interval of length d is split into.
int Subdivisions(double d, double step) {
  return std::max(1, static_cast<int>(std::ceil(d / step - kStepSlack)));
}

int LineCount(const std::vector<double>& breaks, double step) {
  int count = 1;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i)
    count += Subdivisions(breaks[i + 1] - breaks[i], step);
  return count;
}

std::vector<double> Subdivide(const std::vector<double>& breaks, double step) {
  std::vector<double> lines;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double p = breaks[i];
    const double d = breaks[i + 1] - p;
    const int k = Subdivisions(d, step);
    for (int s = 0; s < k; ++s)
      lines.push_back(p + d * s / k);
  }
  lines.push_back(breaks.back());
  return lines;
}

// Sorted, with every value within kBreakpointMerge of the last kept one dropped.
std::vector<double> Thinned(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::vector<double> kept;
  for (double v : values) {
    if (kept.empty() || v > kept.back() + kBreakpointMerge) kept.push_back(v);
  }
  return kept;
}

// Smallest step, to 1 mm, at least `step` for which both directions fit the line limit.
double FittingStep(const std::vector<double>& xBreaks, const std::vector<double>& yBreaks, double step) {
  auto fits = [&](double s) {
    return LineCount(xBreaks, s) <= kMaxGridLines && LineCount(yBreaks, s) <= kMaxGridLines;
  };
  if (fits(step)) return step;
  // Line counts never grow with the step, and one interval per breakpoint pair always fits.
  double lo = std::ceil(step);
  double hi = std::max({lo, xBreaks.back() - xBreaks.front(), yBreaks.back() - yBreaks.front()}) + 1;
  while (lo < hi) {
    const double mid = std::floor((lo + hi) / 2);
    if (fits(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace

TTrussGrid::TTrussGrid(const TKVInput& ValidInput) : Input(ValidInput) {
  DeriveMaterial(Input, Material);
  LayAxesAndGrid();
  BuildMembers();
  AssignGroups();
}

bool TTrussGrid::InOpeningZone(double X, double Y) const {
  if (!Input.HasOpening) return false;
  const double x0 = Input.OpX - OpeningOffset + kZoneMargin;
  const double x1 = Input.OpX + Input.OpW + OpeningOffset - kZoneMargin;
  const double y0 = Input.OpY - OpeningOffset + kZoneMargin;
  const double y1 = Input.OpY + Input.OpH + OpeningOffset - kZoneMargin;
  return x0 < X && X < x1 && y0 < Y && Y < y1;
}

void TTrussGrid::LayAxesAndGrid() {
  const TKVInput& in = Input;
  XLeftSupport = in.a / 2;
  XRightSupport = in.L - in.a / 2;
  const double span = XRightSupport - XLeftSupport;
  const double h = std::min(span, in.H);
  OpeningOffset = in.Cover + kOpeningAxisBeyondCover;
  YBottomTie = std::max(kBottomTieShare * h, in.Cover + kBottomTieBeyondCover);
  YTopChord = in.H - std::max(kTopChordShare * h, in.Cover + kTopChordBeyondCover);
  if (in.HasOpening) {
    // A chord axis this close to the opening's tie axis would be thinned away or fall
    // into the opening zone, leaving the strip below or above the opening one row
    // deep and the model unstable; the minimum chord distances keep two rows there.
    if (in.OpY - OpeningOffset <= YBottomTie + kStripGap) YBottomTie = in.Cover + kBottomTieBeyondCover;
    if (in.OpY + in.OpH + OpeningOffset >= YTopChord - kStripGap)
      YTopChord = in.H - (in.Cover + kTopChordBeyondCover);
  }
  LayGrid();
}

void TTrussGrid::LayGrid() {
  const TKVInput& in = Input;
  const double span = XRightSupport - XLeftSupport;
  GridStep = std::max(std::min(span, YTopChord - YBottomTie) / kStepsPerLeverArm, kSmallestGridStep);

  std::vector<double> xBreaks = {XLeftSupport, XRightSupport, (XLeftSupport + XRightSupport) / 2};
  std::vector<double> yBreaks = {YBottomTie, YTopChord};
  if (in.HasOpening) {
    xBreaks.push_back(in.OpX - OpeningOffset);
    xBreaks.push_back(in.OpX + in.OpW + OpeningOffset);
    yBreaks.push_back(in.OpY - OpeningOffset);
    yBreaks.push_back(in.OpY + in.OpH + OpeningOffset);
  }
  xBreaks = Thinned(xBreaks);
  yBreaks = Thinned(yBreaks);
  const std::vector<double> columnLines = PlaceColumnBreakpoints(xBreaks);
  if (in.HasOpening) {
    const double x0 = in.OpX - OpeningOffset + kZoneMargin;
    const double x1 = in.OpX + in.OpW + OpeningOffset - kZoneMargin;
    // A column's centre stays: a load over the opening keeps its node above it.
    std::erase_if(xBreaks, [&](double x) {
      return x0 < x && x < x1 && std::find(columnLines.begin(), columnLines.end(), x) == columnLines.end();
    });
  }
  GridStep = FittingStep(xBreaks, yBreaks, GridStep);
  XLines = Subdivide(xBreaks, GridStep);
  YLines = Subdivide(yBreaks, GridStep);
  ColCount = static_cast<int>(XLines.size());
  RowCount = static_cast<int>(YLines.size());

  Nodes.assign(static_cast<std::size_t>(RowCount) * ColCount, TTrussNode{});
  for (int j = 0; j < RowCount; ++j) {
    for (int k = 0; k < ColCount; ++k) {
      TTrussNode& n = Nodes[NodeIndex(j, k)];
      n.X = XLines[k];
      n.Y = YLines[j];
      n.Row = j;
      n.Col = k;
      n.Active = !InOpeningZone(n.X, n.Y);
    }
  }
  ColumnNodes.assign(in.ColumnLoads.size(), -1);
  for (std::size_t i = 0; i < columnLines.size(); ++i) {
    // The line is a breakpoint, so it is one of XLines exactly; the nearest is taken all the same.
    const auto nearest = std::min_element(XLines.begin(), XLines.end(), [&](double p, double q) {
      return std::abs(p - columnLines[i]) < std::abs(q - columnLines[i]);
    });
    ColumnNodes[i] = NodeIndex(RowCount - 1, static_cast<int>(nearest - XLines.begin()));
  }
  LeftSupportNode = NodeIndex(0, 0);
  RightSupportNode = NodeIndex(0, ColCount - 1);
  Nodes[LeftSupportNode].FixX = true;
  Nodes[LeftSupportNode].FixY = true;
  Nodes[RightSupportNode].FixY = true;
}

std::vector<double> TTrussGrid::PlaceColumnBreakpoints(std::vector<double>& XBreaks) const {
  const TKVInput& in = Input;
  const double mid = (XLeftSupport + XRightSupport) / 2;
  auto isOpeningAxis = [&](double x) {
    return in.HasOpening && (x == in.OpX - OpeningOffset || x == in.OpX + in.OpW + OpeningOffset);
  };
  std::vector<double> lines, centres;
  for (const TColumnLoad& load : in.ColumnLoads) {
    auto near = [&](double x) { return std::abs(x - load.X) <= kBreakpointMerge; };
    const auto axis =
        std::find_if(XBreaks.begin(), XBreaks.end(), [&](double x) { return isOpeningAxis(x) && near(x); });
    const auto other = std::find_if(XBreaks.begin(), XBreaks.end(), near);
    if (axis != XBreaks.end()) {
      // The opening's ties keep their lines; the load goes to the axis's node.
      lines.push_back(*axis);
    } else if (other != XBreaks.end() && *other != mid) {
      // A support axis: out of a valid plate's reach, kept for the rule's sake.
      lines.push_back(*other);
    } else {
      // The mid-span breakpoint, when this close, gives way to the centre.
      if (other != XBreaks.end()) XBreaks.erase(other);
      lines.push_back(load.X);
      centres.push_back(load.X);
    }
  }
  XBreaks.insert(XBreaks.end(), centres.begin(), centres.end());
  std::sort(XBreaks.begin(), XBreaks.end());
  return lines;
}

void TTrussGrid::AddMember(int NodeI, int NodeJ, TMemberKind Kind) {
  TTrussMember m;
  m.NodeI = NodeI;
  m.NodeJ = NodeJ;
  m.Kind = Kind;
  const double dx = Nodes[NodeJ].X - Nodes[NodeI].X;
  const double dy = Nodes[NodeJ].Y - Nodes[NodeI].Y;
  m.Length = std::sqrt(dx * dx + dy * dy);
  if (m.Length > 0) {
    m.Cx = dx / m.Length;
    m.Cy = dy / m.Length;
  }
  Members.push_back(m);
}

// The ground structure in its fixed order (the optimisation's pivots follow it), then the
// members' widths, in one piece so that the order stays in one place.
void TTrussGrid::BuildMembers() {
  Members.clear();
  auto active = [&](int n) { return Nodes[n].Active; };
  // Both ends active and the midpoint outside the opening zone.
  auto linkable = [&](int p, int q) {
    return active(p) && active(q) &&
           !InOpeningZone((Nodes[p].X + Nodes[q].X) / 2, (Nodes[p].Y + Nodes[q].Y) / 2);
  };
  for (int j = 0; j < RowCount; ++j) {
    for (int k = 0; k + 1 < ColCount; ++k) {
      if (linkable(NodeIndex(j, k), NodeIndex(j, k + 1)))
        AddMember(NodeIndex(j, k), NodeIndex(j, k + 1), TMemberKind::Horizontal);
    }
  }
  for (int k = 0; k < ColCount; ++k) {
    for (int j = 0; j + 1 < RowCount; ++j) {
      if (linkable(NodeIndex(j, k), NodeIndex(j + 1, k)))
        AddMember(NodeIndex(j, k), NodeIndex(j + 1, k), TMemberKind::Vertical);
    }
  }
  for (int j = 0; j + 1 < RowCount; ++j) {
    for (int k = 0; k + 1 < ColCount; ++k) {
      const int bl = NodeIndex(j, k), br = NodeIndex(j, k + 1);
      const int tl = NodeIndex(j + 1, k), tr = NodeIndex(j + 1, k + 1);
      const double cx = (XLines[k] + XLines[k + 1]) / 2, cy = (YLines[j] + YLines[j + 1]) / 2;
      if (InOpeningZone(cx, cy) || !active(bl) || !active(br) || !active(tl) || !active(tr)) continue;
      const int first = static_cast<int>(Members.size());
      AddMember(bl, tr, TMemberKind::Diagonal);
      AddMember(br, tl, TMemberKind::Diagonal);
      Members[first].Partner = first + 1;
      Members[first + 1].Partner = first;
    }
  }
  const int targets[4][2] = {{1, 2}, {1, -2}, {2, 1}, {2, -1}};
  for (int j = 0; j < RowCount; ++j) {
    for (int k = 0; k < ColCount; ++k) {
      const int from = NodeIndex(j, k);
      for (const auto& t : targets) {
        const int tj = j + t[0], tk = k + t[1];
        if (tj >= RowCount || tk < 0 || tk >= ColCount) continue;
        const int to = NodeIndex(tj, tk);
        if (!active(from) || !active(to)) continue;
        const TTrussNode &p = Nodes[from], &q = Nodes[to];
        bool clear = true;
        for (int s = 1; s < kDiagonalSamples && clear; ++s) {
          clear = !InOpeningZone(p.X + (q.X - p.X) * s / kDiagonalSamples,
                                 p.Y + (q.Y - p.Y) * s / kDiagonalSamples);
        }
        if (clear) AddMember(from, to, TMemberKind::Diagonal);
      }
    }
  }

  // Half the distance to each neighbouring line; the outermost lines reach the edge.
  auto tributary = [](const std::vector<double>& lines, int i, double edge) {
    const int last = static_cast<int>(lines.size()) - 1;
    const double lower = i == 0 ? lines[0] : (lines[i] - lines[i - 1]) / 2;
    const double upper = i == last ? edge - lines[i] : (lines[i + 1] - lines[i]) / 2;
    return lower + upper;
  };
  auto isSupport = [&](int n) { return n == LeftSupportNode || n == RightSupportNode; };
  for (TTrussMember& m : Members) {
    const TTrussNode& ni = Nodes[m.NodeI];
    if (m.Kind == TMemberKind::Horizontal) {
      m.Width = tributary(YLines, ni.Row, Input.H);
      m.TopChord = ni.Row == RowCount - 1;
    } else if (m.Kind == TMemberKind::Vertical) {
      m.Width = tributary(XLines, ni.Col, Input.L);
      if (isSupport(m.NodeI)) m.Width = std::max(Input.a, m.Width);
    } else {
      const TTrussNode& nj = Nodes[m.NodeJ];
      m.DiagWidth = std::abs(nj.X - ni.X) * std::abs(nj.Y - ni.Y) / m.Length;
      m.Width = 0.5 * m.DiagWidth;
      if (isSupport(m.NodeI) || isSupport(m.NodeJ)) {
        // The strut entering a bearing node is as wide as the bearing and the tie's anchorage zone see it.
        const double theta = std::atan2(std::abs(m.Cy), std::abs(m.Cx));
        m.Width = std::max(m.Width, Input.a * std::sin(theta) + 2 * YBottomTie * std::cos(theta));
      }
    }
  }
}

void TTrussGrid::AssignGroups() {
  const TKVInput& in = Input;
  int rowBelow = -1, rowAbove = -1, colLeft = -1, colRight = -1;
  if (in.HasOpening) {
    auto lastMatch = [](const std::vector<double>& lines, double target) {
      int found = -1;
      for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (std::abs(lines[i] - target) <= kAxisMatch) found = i;
      }
      return found;
    };
    rowBelow = lastMatch(YLines, in.OpY - OpeningOffset);
    rowAbove = lastMatch(YLines, in.OpY + in.OpH + OpeningOffset);
    colLeft = lastMatch(XLines, in.OpX - OpeningOffset);
    colRight = lastMatch(XLines, in.OpX + in.OpW + OpeningOffset);
  }
  const double e = GridStep * kGroupReach;
  for (TTrussMember& m : Members) {
    m.Group = TMemberGroup::Web;
    const TTrussNode &ni = Nodes[m.NodeI], &nj = Nodes[m.NodeJ];
    if (m.Kind == TMemberKind::Horizontal) {
      const int j = ni.Row;
      const double midX = (ni.X + nj.X) / 2;
      if (j == 0) {
        m.Group = TMemberGroup::MainTie;
      } else if (j == RowCount - 1) {
        m.Group = TMemberGroup::TopChord;
      } else if (in.HasOpening && in.OpX - OpeningOffset - e < midX &&
                 midX < in.OpX + in.OpW + OpeningOffset + e) {
        if (j == rowBelow)
          m.Group = TMemberGroup::BelowOpening;
        else if (j == rowAbove)
          m.Group = TMemberGroup::AboveOpening;
      }
    } else if (m.Kind == TMemberKind::Vertical && in.HasOpening) {
      const double midY = (ni.Y + nj.Y) / 2;
      if ((ni.Col == colLeft || ni.Col == colRight) && in.OpY - OpeningOffset - e < midY &&
          midY < in.OpY + in.OpH + OpeningOffset + e) {
        m.Group = TMemberGroup::OpeningVertical;
      }
    }
  }
}

}  // namespace kv
