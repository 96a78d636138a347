"""Solves the layout optimisation's linear programme that the program wrote with HiGHS
(scipy.optimize.linprog, method "highs") and compares the optimum with the program's own:
both optimal, objectives equal to 1e-9 relative.
Usage: check_lp_highs.py WRITER OUT.txt limit|nolimit: runs WRITER OUT.txt MODE first."""
import subprocess
import sys

import numpy as np
from scipy.optimize import linprog
from scipy.sparse import coo_matrix

# The two optima are the same vertex reached by two solvers; they may differ only by the
# rounding of each solver's last basis solve.
RELATIVE_TOLERANCE = 1e-9
# HiGHS's own feasibility tolerances, at their tightest, so that its optimum lies on
# that vertex as closely as ours.
HIGHS_FEASIBILITY = 1e-10


def numbers(line):
    return [float(v) for v in line.split()]


def main(path):
    with open(path) as f:
        lines = f.read().splitlines()
    rows, cols = (int(v) for v in lines[0].split())
    status, ours = lines[1].split()
    b, c, upper = numbers(lines[2]), numbers(lines[3]), numbers(lines[4])
    count = int(lines[5])
    triplets = np.array([numbers(line) for line in lines[6:6 + count]])
    a = coo_matrix((triplets[:, 2], (triplets[:, 0].astype(int), triplets[:, 1].astype(int))),
                   shape=(rows, cols)).tocsr()
    bounds = [(0, None if u == float("inf") else u) for u in upper]
    result = linprog(c, A_eq=a, b_eq=b, bounds=bounds, method="highs",
                     options={"primal_feasibility_tolerance": HIGHS_FEASIBILITY,
                              "dual_feasibility_tolerance": HIGHS_FEASIBILITY})
    print(f"{rows} rows, {cols} columns, {count} nonzeros; ours: status {status}, objective {ours}; "
          f"HiGHS: status {result.status}, objective {result.fun}")
    if int(status) != 0 or result.status != 0:
        print("not both optimal")
        return 1
    relative = abs(float(ours) - result.fun) / abs(result.fun)
    print(f"relative difference {relative:.3e}")
    return 0 if relative <= RELATIVE_TOLERANCE else 1


if __name__ == "__main__":
    writer, out, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    subprocess.run([writer, out, mode], check=True)
    sys.exit(main(out))
