// Headless main job: until the calculation run exists it shows the default input,
// its validation and the material derived from it.
#include <cstdio>
#include <string>

#include "design/KVTypes.h"

using namespace kv;

int main() {
  TKVInput in;
  SetInputDefaults(in);
  std::string msg;
  const bool ok = ValidateInput(in, msg);
  std::printf("Korvan STM 2.0 - zadani zidni nosač\n");
  std::printf("  Projekt: %s\n  Element: %s\n", in.Project.c_str(), in.Element.c_str());
  std::printf("  L = %s mm, H = %s mm, b = %s mm, a = %s mm, c = %s mm\n", FloatToTextComma(in.L, 0).c_str(),
              FloatToTextComma(in.H, 0).c_str(), FloatToTextComma(in.b, 0).c_str(),
              FloatToTextComma(in.a, 0).c_str(), FloatToTextComma(in.Cover, 0).c_str());
  std::printf("  Otvor: x = %s, y = %s, %s x %s mm\n", FloatToTextComma(in.OpX, 0).c_str(),
              FloatToTextComma(in.OpY, 0).c_str(), FloatToTextComma(in.OpW, 0).c_str(),
              FloatToTextComma(in.OpH, 0).c_str());
  std::printf("  Provjera ulaza: %s\n", ok ? "ispravno" : msg.c_str());
  TKVMaterial m;
  DeriveMaterial(in, m);
  std::printf("  Beton %s: fck = %s, fcd = %s, fctm = %s, fctd = %s MPa, Ecm = %s GPa, nu' = %s\n",
              m.Name.c_str(), FloatToTextComma(m.fck, 0).c_str(), FloatToTextComma(m.fcd, 2).c_str(),
              FloatToTextComma(m.fctm, 3).c_str(), FloatToTextComma(m.fctd, 3).c_str(),
              FloatToTextComma(m.Ecm, 2).c_str(), FloatToTextComma(m.Nu, 2).c_str());
  std::printf("  fyd = %s MPa, fbd = %s MPa, fbd (loši uvjeti) = %s MPa\n",
              FloatToTextComma(m.fyd, 2).c_str(), FloatToTextComma(m.fbd, 3).c_str(),
              FloatToTextComma(m.fbdPoor, 3).c_str());
  return ok ? 0 : 1;
}
