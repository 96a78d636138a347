// Inner loops of the analysis: row elimination (the simplex's pending pivots, the
// stiffness solve), the simplex's pivot-row division and pricing maximum. Every
// routine computes each value with the same operations in the same order as the plain
// scalar loop would, whatever the vector width.
#pragma once

namespace kv {

// Target[k] = Initial[k] - Factors[0] * Sources[0][k], then -= Factors[1] *
// Sources[1][k], and so on for k < Count: the elimination steps of several pivots in
// their order, one multiply and one subtract each. Initial may be Target.
void SubtractScaledTermsFrom(double* Target, const double* Initial, const double* const* Sources,
                             const double* Factors, int Terms, int Count);

inline void SubtractScaledTerms(double* Target, const double* const* Sources, const double* Factors,
                                int Terms, int Count) {
  SubtractScaledTermsFrom(Target, Target, Sources, Factors, Terms, Count);
}

// SubtractScaledTerms on the six rows Targets[0..5], with Factors[t] for row t, each
// source entry loaded once for all six. A term whose factor is 0 for one of the rows
// leaves that row's entries as they were (x - 0 * s is x).
void SubtractScaledTermsSixRows(double* const* Targets, const double* const* Sources,
                                const double* const* Factors, int Terms, int Count);

// Row[k] /= Divisor for every k < Count where Row[k] is not 0; zeros stay as they are.
void DivideNonZeros(double* Row, double Divisor, int Count);

// The first j < Count where A[j] * B[j] is largest, with that product in Largest; -1
// when there is none. Products that are not numbers never win. A maximum and the
// first place of it come out the same in any order, so lanes may share the work.
int FirstLargestProduct(const double* A, const double* B, int Count, double& Largest);

}  // namespace kv
