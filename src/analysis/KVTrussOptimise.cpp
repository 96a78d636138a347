// Layout optimisation: the least tie volume among the force fields in equilibrium
// with the nodal loads, optionally with every strut within its concrete capacity.
// Per member a tension variable (column 2i) and a compression variable (2i+1).
#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>

#include "analysis/KVTruss.h"

namespace kv {

namespace {

constexpr double kNoUpperBound = 1e30;
constexpr int kNoEquation = -1;
// From this many rows x columns of the programme, the run without the strut limit
// starts beside the run with it. Smaller problems solve in less time than it takes a
// second run to pay for itself.
constexpr double kOverlapSize = 2e6;

}  // namespace

double TTrussModel::StrutCapacity(int Member) const {
  const TTrussMember& m = Members[Member];
  const double sigma = m.TopChord ? Material.SigRdChord : Material.SigRdStrut;
  return sigma * Input.b * m.Width / 1000;  // MPa * mm2 gives N
}

void TTrussModel::BuildLP(bool WithStrutLimit, TDoubleMat& A, TDoubleArr& B, TDoubleArr& C,
                          TDoubleArr& Upper) const {
  // One equilibrium row per free direction of an active node; supports and the
  // opening zone have none, so reactions are free and zone loads are not carried.
  std::vector<int> rowX(Nodes.size(), kNoEquation), rowY(Nodes.size(), kNoEquation);
  int rows = 0;
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    const TTrussNode& n = Nodes[i];
    if (!n.Active) continue;
    if (!n.FixX) rowX[i] = rows++;
    if (!n.FixY) rowY[i] = rows++;
  }
  const int cols = 2 * static_cast<int>(Members.size());
  A.assign(rows, TDoubleArr(cols, 0.0));
  B.assign(rows, 0.0);
  C.assign(cols, 0.0);
  Upper = LPUpperBounds(WithStrutLimit);
  auto add = [&](int row, int member, double coefficient) {
    if (row == kNoEquation) return;
    A[row][2 * member] += coefficient;
    A[row][2 * member + 1] += -coefficient;
  };
  for (int i = 0; i < static_cast<int>(Members.size()); ++i) {
    const TTrussMember& m = Members[i];
    add(rowX[m.NodeI], i, m.Cx);
    add(rowY[m.NodeI], i, m.Cy);
    add(rowX[m.NodeJ], i, -m.Cx);
    add(rowY[m.NodeJ], i, -m.Cy);
    // An inclined tie is paid as the orthogonal bar path that replaces it.
    double tieCost = m.Kind == kDiagonal ? (std::abs(m.Cx) + std::abs(m.Cy)) * m.Length : m.Length;
    if (m.Group == kGroupWeb) tieCost *= WebTieCostFactor;
    C[2 * i] = tieCost;
    C[2 * i + 1] = StrutCostFactor * m.Length;
  }
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    if (rowX[i] != kNoEquation) B[rowX[i]] = -Nodes[i].Fx;
    if (rowY[i] != kNoEquation) B[rowY[i]] = -Nodes[i].Fy;
  }
}

TDoubleArr TTrussModel::LPUpperBounds(bool WithStrutLimit) const {
  TDoubleArr upper(2 * Members.size(), kNoUpperBound);
  if (WithStrutLimit) {
    for (std::size_t i = 0; i < Members.size(); ++i)
      upper[2 * i + 1] = StrutCapacity(static_cast<int>(i));
  }
  return upper;
}

namespace {

int RunSimplex(const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C, const TDoubleArr& Upper,
               TDoubleArr& X, int& Iterations, const std::atomic<bool>* Cancel) {
  double objective = 0;
  const int m = static_cast<int>(B.size()), n = static_cast<int>(C.size());
  if (Cancel == nullptr) return Simplex(m, n, A, B, C, Upper, X, objective, Iterations);
  return Simplex(m, n, A, B, C, Upper, X, objective, Iterations, *Cancel);
}

void TakeForces(const TDoubleArr& X, std::vector<TTrussMember>& Members) {
  for (std::size_t i = 0; i < Members.size(); ++i)
    Members[i].Force = X[2 * i] - X[2 * i + 1];
}

}  // namespace

int TTrussModel::SolveLP(bool WithStrutLimit) {
  TDoubleMat a;
  TDoubleArr rhs, cost, upper, x;
  BuildLP(WithStrutLimit, a, rhs, cost, upper);
  const int status = RunSimplex(a, rhs, cost, upper, x, LPIterations, nullptr);
  if (status == kLPOptimal) TakeForces(x, Members);
  return status;
}

int TTrussModel::SolveLayout() {
  TDoubleMat a;
  TDoubleArr rhs, cost, withLimit;
  BuildLP(true, a, rhs, cost, withLimit);
  const TDoubleArr withoutLimit = LPUpperBounds(false);
  // A large problem starts its fallback at once on a thread of its own, so that the
  // two runs overlap; the fallback is stopped when the first run reaches the optimum.
  // Each run is the same as on its own, so are the results.
  std::thread fallback;
  std::atomic<bool> cancel{false};
  TDoubleArr fallbackX;
  int fallbackIterations = 0;
  int fallbackStatus = kLPCancelled;
  std::exception_ptr fallbackError;
  if (static_cast<double>(rhs.size()) * static_cast<double>(cost.size()) >= kOverlapSize) {
    try {
      fallback = std::thread([&] {
        try {
          fallbackStatus = RunSimplex(a, rhs, cost, withoutLimit, fallbackX, fallbackIterations, &cancel);
        } catch (...) {
          fallbackError = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: the runs go one after the other.
    }
  }
  auto stopFallback = [&] {
    cancel = true;
    if (fallback.joinable()) fallback.join();
  };
  TDoubleArr x;
  int status = kLPCancelled;
  try {
    status = RunSimplex(a, rhs, cost, withLimit, x, LPIterations, nullptr);
  } catch (...) {
    stopFallback();
    throw;
  }
  if (status == kLPOptimal) {
    stopFallback();
    TakeForces(x, Members);
    StrutLimitMet = true;
    return status;
  }
  if (fallback.joinable()) {
    fallback.join();
    if (fallbackError) std::rethrow_exception(fallbackError);
    LPIterations = fallbackIterations;
  } else {
    fallbackStatus = RunSimplex(a, rhs, cost, withoutLimit, fallbackX, LPIterations, nullptr);
  }
  if (fallbackStatus == kLPOptimal) TakeForces(fallbackX, Members);
  return fallbackStatus;
}

}  // namespace kv
