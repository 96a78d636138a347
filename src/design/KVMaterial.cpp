#include <cmath>

#include "design/KVTypes.h"

namespace kv {

const std::array<const char*, kConcreteClassCount> ConcreteClassNames = {
    "C20/25", "C25/30", "C30/37", "C35/45", "C40/50", "C45/55", "C50/60"};
const std::array<double, kConcreteClassCount> ConcreteClassFck = {20, 25, 30, 35, 40, 45, 50};

void DeriveMaterial(const TKVInput& in, TKVMaterial& m) {
  int cls = in.ConcreteClass;
  if (cls < 0 || cls >= kConcreteClassCount) cls = 2;
  m.Name = ConcreteClassNames[cls];
  m.fck = ConcreteClassFck[cls];
  m.fcd = in.AlphaCC * m.fck / in.GammaC;
  m.fctm = 0.30 * std::pow(m.fck, 2.0 / 3.0);
  m.fctk005 = 0.7 * m.fctm;
  m.fctd = 1.0 * m.fctk005 / in.GammaC;
  m.Ecm = 22 * std::pow((m.fck + 8) / 10, 0.3);
  m.Nu = 1 - m.fck / 250;
  m.fyd = in.fyk / in.GammaS;
  m.SigRdStrut = 0.6 * m.Nu * m.fcd;  // strut in a cracked zone
  m.SigRdChord = m.fcd;               // strut without transverse tension
  m.SigRdCCC = 1.0 * m.Nu * m.fcd;    // node with compression only
  m.SigRdCCT = 0.85 * m.Nu * m.fcd;   // node anchoring one tie
  m.SigRdCTT = 0.75 * m.Nu * m.fcd;   // node with ties in two directions
  m.fbd = 2.25 * m.fctd;              // good bond: eta1 = 1.0
  m.fbdPoor = 1.575 * m.fctd;         // poor bond: eta1 = 0.7, 0.7 * 2.25
}

}  // namespace kv
