// Reference solver for the tests and benchmarks: the same bounded LP as Simplex
// takes (minimise C.X, A.X = B, 0 <= X <= Upper), solved by GLPK's primal simplex.
#pragma once

#include <glpk.h>

#include <vector>

#include "analysis/KVLP.h"

namespace kv::test {

// Builds the LP in GLPK with every row fixed at B, each column's bounds taken from Upper and only
// A's nonzero entries, runs the primal simplex without messages, and frees the problem before
// returning; TGlpkResult holds whether GLPK reached an optimum and its objective.
struct TGlpkResult {
  bool Optimal = false;
  double Objective = 0;
};

inline TGlpkResult GlpkSolve(const TDoubleMat& A, const TDoubleArr& B, const TDoubleArr& C,
                             const TDoubleArr& Upper) {
  const int m = static_cast<int>(B.size());
  const int n = static_cast<int>(C.size());
  glp_prob* lp = glp_create_prob();
  glp_set_obj_dir(lp, GLP_MIN);
  if (m > 0) glp_add_rows(lp, m);
  if (n > 0) glp_add_cols(lp, n);
  for (int i = 0; i < m; ++i)
    glp_set_row_bnds(lp, i + 1, GLP_FX, B[i], B[i]);
  for (int j = 0; j < n; ++j) {
    glp_set_obj_coef(lp, j + 1, C[j]);
    // An upper bound at or above kLPInfinity leaves the column bounded below only, and one of
    // exactly 0 fixes it at 0.
    if (Upper[j] >= kLPInfinity)
      glp_set_col_bnds(lp, j + 1, GLP_LO, 0, 0);
    else if (Upper[j] == 0)
      glp_set_col_bnds(lp, j + 1, GLP_FX, 0, 0);
    else
      glp_set_col_bnds(lp, j + 1, GLP_DB, 0, Upper[j]);
  }
  // GLPK reads these arrays from index 1, so each starts with a placeholder and the count passed
  // is one less than ar's size.
  std::vector<int> ia{0}, ja{0};
  std::vector<double> ar{0};
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) {
      if (A[i][j] == 0) continue;
      ia.push_back(i + 1);
      ja.push_back(j + 1);
      ar.push_back(A[i][j]);
    }
  }
  glp_load_matrix(lp, static_cast<int>(ar.size()) - 1, ia.data(), ja.data(), ar.data());
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  TGlpkResult result;
  // A failed run or a status other than optimal leaves Optimal false and Objective 0.
  if (glp_simplex(lp, &parm) == 0 && glp_get_status(lp) == GLP_OPT) {
    result.Optimal = true;
    result.Objective = glp_get_obj_val(lp);
  }
  glp_delete_prob(lp);
  return result;
}

}  // namespace kv::test
