#include "analysis/KVRowKernels.h"

#include <cstring>
#include <limits>

namespace kv {

namespace {

// Four doubles, one AVX register or two SSE2 ones; arithmetic on it is element by
// element, exactly as on scalars.
using TVec4 = double __attribute__((vector_size(32)));

}  // namespace

// Each kernel comes as an AVX2 clone and a default one, and the processor chooses at
// load time through a resolver that the dynamic loader runs before the program starts.
// ThreadSanitizer's runtime is not ready that early and such a program crashes at once,
// so the ThreadSanitizer build (KV_NO_ROW_KERNEL_CLONES) has the default kernel alone.
// The values are the same: the clones differ in their instructions only, the arithmetic
// is element by element without contraction in both.
#if defined(KV_NO_ROW_KERNEL_CLONES)
#define KV_ROW_KERNEL
#else
#define KV_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#endif

// Sixteen entries at a time stay in registers through all the terms, in four
// independent chains; Target is written only after all of them, so Initial may be it.
KV_ROW_KERNEL void SubtractScaledTermsFrom(double* Target, const double* Initial,
                                           const double* const* Sources, const double* Factors, int Terms,
                                           int Count) {
  constexpr std::size_t kVec = sizeof(TVec4);
  int k = 0;
  for (; k + 16 <= Count; k += 16) {
    TVec4 t0, t1, t2, t3;
    std::memcpy(&t0, Initial + k, kVec);
    std::memcpy(&t1, Initial + k + 4, kVec);
    std::memcpy(&t2, Initial + k + 8, kVec);
    std::memcpy(&t3, Initial + k + 12, kVec);
    for (int m = 0; m < Terms; ++m) {
      const TVec4 factor = {Factors[m], Factors[m], Factors[m], Factors[m]};
      const double* source = Sources[m] + k;
      TVec4 s0, s1, s2, s3;
      std::memcpy(&s0, source, kVec);
      std::memcpy(&s1, source + 4, kVec);
      std::memcpy(&s2, source + 8, kVec);
      std::memcpy(&s3, source + 12, kVec);
      t0 -= factor * s0;
      t1 -= factor * s1;
      t2 -= factor * s2;
      t3 -= factor * s3;
    }
    std::memcpy(Target + k, &t0, kVec);
    std::memcpy(Target + k + 4, &t1, kVec);
    std::memcpy(Target + k + 8, &t2, kVec);
    std::memcpy(Target + k + 12, &t3, kVec);
  }
  for (; k < Count; ++k) {
    double t = Initial[k];
    for (int m = 0; m < Terms; ++m)
      t -= Factors[m] * Sources[m][k];
    Target[k] = t;
  }
}

// Eight entries of each of the six rows stay in registers through all the terms (12
// of the 16 vector registers), and every source entry is loaded once for the six.
// Written out rather than looped over the rows: the compiler keeps named vectors in
// registers, arrays of them it spills.
KV_ROW_KERNEL void SubtractScaledTermsSixRows(double* const* Targets, const double* const* Sources,
                                              const double* const* Factors, int Terms, int Count) {
  constexpr std::size_t kVec = sizeof(TVec4);
  double* __restrict t0 = Targets[0];
  double* __restrict t1 = Targets[1];
  double* __restrict t2 = Targets[2];
  double* __restrict t3 = Targets[3];
  double* __restrict t4 = Targets[4];
  double* __restrict t5 = Targets[5];
  const double* f0 = Factors[0];
  const double* f1 = Factors[1];
  const double* f2 = Factors[2];
  const double* f3 = Factors[3];
  const double* f4 = Factors[4];
  const double* f5 = Factors[5];
  int k = 0;
  for (; k + 8 <= Count; k += 8) {
    TVec4 a0, a1, b0, b1, c0, c1, d0, d1, e0, e1, g0, g1;
    std::memcpy(&a0, t0 + k, kVec);
    std::memcpy(&a1, t0 + k + 4, kVec);
    std::memcpy(&b0, t1 + k, kVec);
    std::memcpy(&b1, t1 + k + 4, kVec);
    std::memcpy(&c0, t2 + k, kVec);
    std::memcpy(&c1, t2 + k + 4, kVec);
    std::memcpy(&d0, t3 + k, kVec);
    std::memcpy(&d1, t3 + k + 4, kVec);
    std::memcpy(&e0, t4 + k, kVec);
    std::memcpy(&e1, t4 + k + 4, kVec);
    std::memcpy(&g0, t5 + k, kVec);
    std::memcpy(&g1, t5 + k + 4, kVec);
    for (int m = 0; m < Terms; ++m) {
      const double* source = Sources[m] + k;
      TVec4 s0, s1;
      std::memcpy(&s0, source, kVec);
      std::memcpy(&s1, source + 4, kVec);
      TVec4 f = {f0[m], f0[m], f0[m], f0[m]};
      a0 -= f * s0;
      a1 -= f * s1;
      f = TVec4{f1[m], f1[m], f1[m], f1[m]};
      b0 -= f * s0;
      b1 -= f * s1;
      f = TVec4{f2[m], f2[m], f2[m], f2[m]};
      c0 -= f * s0;
      c1 -= f * s1;
      f = TVec4{f3[m], f3[m], f3[m], f3[m]};
      d0 -= f * s0;
      d1 -= f * s1;
      f = TVec4{f4[m], f4[m], f4[m], f4[m]};
      e0 -= f * s0;
      e1 -= f * s1;
      f = TVec4{f5[m], f5[m], f5[m], f5[m]};
      g0 -= f * s0;
      g1 -= f * s1;
    }
    std::memcpy(t0 + k, &a0, kVec);
    std::memcpy(t0 + k + 4, &a1, kVec);
    std::memcpy(t1 + k, &b0, kVec);
    std::memcpy(t1 + k + 4, &b1, kVec);
    std::memcpy(t2 + k, &c0, kVec);
    std::memcpy(t2 + k + 4, &c1, kVec);
    std::memcpy(t3 + k, &d0, kVec);
    std::memcpy(t3 + k + 4, &d1, kVec);
    std::memcpy(t4 + k, &e0, kVec);
    std::memcpy(t4 + k + 4, &e1, kVec);
    std::memcpy(t5 + k, &g0, kVec);
    std::memcpy(t5 + k + 4, &g1, kVec);
  }
  for (; k < Count; ++k) {
    for (int m = 0; m < Terms; ++m) {
      const double source = Sources[m][k];
      t0[k] -= f0[m] * source;
      t1[k] -= f1[m] * source;
      t2[k] -= f2[m] * source;
      t3[k] -= f3[m] * source;
      t4[k] -= f4[m] * source;
      t5[k] -= f5[m] * source;
    }
  }
}

// Division is correctly rounded, so four lanes give what one would.
KV_ROW_KERNEL void DivideNonZeros(double* Row, double Divisor, int Count) {
  const TVec4 divisor = {Divisor, Divisor, Divisor, Divisor};
  const TVec4 zero = {0, 0, 0, 0};
  int k = 0;
  for (; k + 4 <= Count; k += 4) {
    TVec4 v;
    std::memcpy(&v, Row + k, sizeof v);
    v = v == zero ? v : v / divisor;
    std::memcpy(Row + k, &v, sizeof v);
  }
  for (; k < Count; ++k) {
    if (Row[k] != 0) Row[k] /= Divisor;
  }
}

KV_ROW_KERNEL int FirstLargestProduct(const double* A, const double* B, int Count, double& Largest) {
  // Per lane the largest product and where it first came; a later equal one does not
  // replace it.
  using TIndex4 = long long __attribute__((vector_size(32)));
  constexpr double kLowest = -std::numeric_limits<double>::infinity();
  TVec4 best = {kLowest, kLowest, kLowest, kLowest};
  TIndex4 where = {-1, -1, -1, -1};
  TIndex4 index = {0, 1, 2, 3};
  const TIndex4 step = {4, 4, 4, 4};
  int k = 0;
  for (; k + 4 <= Count; k += 4) {
    TVec4 a, b;
    std::memcpy(&a, A + k, sizeof a);
    std::memcpy(&b, B + k, sizeof b);
    const TVec4 product = a * b;
    const TIndex4 larger = product > best;
    best = larger ? product : best;
    where = larger ? index : where;
    index += step;
  }
  double result = kLowest;
  long long first = -1;
  for (int lane = 0; lane < 4; ++lane) {
    if (where[lane] < 0) continue;
    if (best[lane] > result || (best[lane] == result && where[lane] < first)) {
      result = best[lane];
      first = where[lane];
    }
  }
  for (; k < Count; ++k) {
    const double product = A[k] * B[k];
    if (product > result) {
      result = product;
      first = k;
    }
  }
  Largest = result;
  return static_cast<int>(first);
}

}  // namespace kv
