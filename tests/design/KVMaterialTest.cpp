/*
 * Checks that DeriveMaterial turns a concrete class index and the AlphaCC factor into the
 * strengths held in a TKVMaterial. The tests cover index 2 in full, the two table ends 0 and 6,
 * indices outside that range, and which values AlphaCC scales. Every material comes from
 * MaterialOf, so inputs other than the class and AlphaCC stay at their defaults.
 */
#include <gtest/gtest.h>

#include "design/KVTypes.h"

namespace kv {
namespace {

// Starts from SetInputDefaults so that only the class and AlphaCC vary between calls. The default
// AlphaCC of 1.0 leaves the compressive values unscaled.
TKVMaterial MaterialOf(int cls, double alphaCC = 1.0) {
  TKVInput in;
  SetInputDefaults(in);
  in.ConcreteClass = cls;
  in.AlphaCC = alphaCC;
  TKVMaterial m;
  DeriveMaterial(in, m);
  return m;
}

TEST(DeriveMaterial, DefaultClassValues) {
  const TKVMaterial m = MaterialOf(2);
  EXPECT_EQ(m.Name, "C30/37");
  struct Row {
    const char* name;
    // tol is 0 or near 0 where the expected value is exact, for example fck 30 and fcd 20. It is
    // looser for values written here rounded to three or four digits, such as fctm 2.896.
    double value, expected, tol;
  } rows[] = {
      {"fck", m.fck, 30, 0},
      {"fcd", m.fcd, 20.0, 1e-12},
      {"fctm", m.fctm, 2.896, 5e-4},
      {"fctk005", m.fctk005, 2.028, 5e-4},
      {"fctd", m.fctd, 1.352, 5e-4},
      {"Ecm", m.Ecm, 32.84, 5e-3},
      {"Nu", m.Nu, 0.88, 1e-12},
      {"fyd", m.fyd, 434.78, 5e-3},
      {"SigRdStrut", m.SigRdStrut, 10.56, 1e-9},
      {"SigRdChord", m.SigRdChord, 20.0, 1e-12},
      {"SigRdCCC", m.SigRdCCC, 17.6, 1e-9},
      {"SigRdCCT", m.SigRdCCT, 14.96, 1e-9},
      {"SigRdCTT", m.SigRdCTT, 13.2, 1e-9},
      {"fbd", m.fbd, 3.041, 5e-4},
      {"fbdPoor", m.fbdPoor, 2.129, 5e-4},
  };
  // Streaming the row name makes a failed row say which value it was.
  for (const Row& r : rows)
    EXPECT_NEAR(r.value, r.expected, r.tol) << r.name;
}

TEST(DeriveMaterial, ClassTableEnds) {
  const TKVMaterial c0 = MaterialOf(0), c6 = MaterialOf(6);
  EXPECT_EQ(c0.Name, "C20/25");
  EXPECT_DOUBLE_EQ(c0.fck, 20);
  EXPECT_NEAR(c0.Ecm, 29.96, 5e-3);
  EXPECT_NEAR(c0.Nu, 0.92, 1e-12);
  EXPECT_EQ(c6.Name, "C50/60");
  EXPECT_NEAR(c6.Ecm, 37.28, 5e-3);
  EXPECT_NEAR(c6.Nu, 0.80, 1e-12);
}

// The cases -1, 7 and 1000 lie outside the ends 0 and 6. Each is compared with index 2 by exact
// equality, so the fallback must give bit-identical values.
TEST(DeriveMaterial, OutOfRangeIndexMeansDefaultClass) {
  const TKVMaterial ref = MaterialOf(2);
  for (int cls : {-1, 7, 1000}) {
    const TKVMaterial m = MaterialOf(cls);
    EXPECT_EQ(m.Name, ref.Name);
    EXPECT_EQ(m.fcd, ref.fcd);
    EXPECT_EQ(m.fbd, ref.fbd);
  }
}

// At AlphaCC 0.85, fcd goes from 20 to 17, and the strut and CTT node stresses scale by the same
// factor. The tensile and bond values are compared exactly, so AlphaCC must not touch them at all.
TEST(DeriveMaterial, AlphaCCScalesCompressionOnly) {
  const TKVMaterial full = MaterialOf(2), reduced = MaterialOf(2, 0.85);
  EXPECT_NEAR(reduced.fcd, 0.85 * full.fcd, 1e-12);
  EXPECT_NEAR(reduced.SigRdStrut, 0.85 * full.SigRdStrut, 1e-12);
  EXPECT_NEAR(reduced.SigRdCTT, 0.85 * full.SigRdCTT, 1e-12);
  EXPECT_EQ(reduced.fctd, full.fctd);
  EXPECT_EQ(reduced.fbd, full.fbd);
  EXPECT_EQ(reduced.fbdPoor, full.fbdPoor);
}

}  // namespace
}  // namespace kv
