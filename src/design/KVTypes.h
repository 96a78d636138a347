// Design data of one deep beam: the input record with its defaults and limits, the
// material strengths derived from it, and the number-text and bar helpers used
// everywhere. Lengths mm, line loads kN/m, stresses MPa, moduli GPa.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The program's name and version as its reports, drawings and files show them.
inline constexpr char kProgramName[] = "Korvan STM";
inline constexpr char kProgramVersion[] = "2.0";
// "Korvan STM 2.0 - zidni nosač s otvorom": the window's caption and the description
// of the exchange files.
inline std::string ProgramTitle() {
  return std::string(kProgramName) + " " + kProgramVersion + " - zidni nosač s otvorom";
}

// A column standing on the top edge through its bearing plate (the column's foot),
// centred on the wall's thickness. Lengths mm, loads kN.
struct TColumnLoad {
  bool operator==(const TColumnLoad&) const = default;
  double X = 0;           // centre of the plate from the beam's left end
  double C = 0;           // plate length along the beam
  double T = 0;           // plate depth across the wall, at most b
  double Gk = 0, Qk = 0;  // characteristic permanent and variable load
};

// The fields of a column load in the order the window's table and the project file list
// them: the name the table's header and the file's keys give each, and whether it is a
// length (mm) or a load (kN).
struct TColumnLoadField {
  const char* Name;
  double TColumnLoad::*Value;
  bool Length;
};
inline constexpr std::array<TColumnLoadField, 5> kColumnLoadFields = {{
    {"x", &TColumnLoad::X, true},
    {"c", &TColumnLoad::C, true},
    {"t", &TColumnLoad::T, true},
    {"Gk", &TColumnLoad::Gk, false},
    {"Qk", &TColumnLoad::Qk, false},
}};

// Most column loads one beam carries.
inline constexpr int kMaxColumnLoads = 6;
// A plate keeps this far from the inner edge of each bearing (mm), so that the load and
// the bearing never share a node.
inline constexpr double kPlateClearOfBearing = 50;

// Exposure classes of EN 1992-1-1, Table 4.1: no risk, carbonation, chlorides other than
// from sea water, chlorides from sea water.
enum class TExposure { X0, XC1, XC2, XC3, XC4, XD1, XD2, XD3, XS1, XS2, XS3 };
inline constexpr int kExposureCount = 11;
// "XC1" and so on, in the order of the enumeration.
extern const std::array<const char*, kExposureCount> ExposureNames;
const char* ExposureName(TExposure Exposure);
// The class of a name as ExposureNames gives it; false for a text that names none.
bool ExposureOfName(std::string_view Name, TExposure& Exposure);

struct TKVInput {
  // Equal when every field is (a value that is no number equals nothing): the window
  // tells a changed project from the one last saved or opened by it.
  bool operator==(const TKVInput&) const = default;
  std::string Project;
  std::string Element;
  double L = 0, H = 0, b = 0, a = 0;
  bool HasOpening = false;
  double OpX = 0, OpY = 0, OpW = 0, OpH = 0;
  double gkTop = 0, qkTop = 0, gkBottom = 0, qkBottom = 0;
  double GammaG = 0, GammaQ = 0;
  double UnitWeight = 0;  // kN/m3
  int ConcreteClass = 0;
  double fyk = 0;  // MPa
  double Es = 0;   // GPa
  double GammaC = 0, GammaS = 0, AlphaCC = 0;
  double Cover = 0;
  std::vector<TColumnLoad> ColumnLoads;  // none by default; valid with at most kMaxColumnLoads
  // Unfavourable arrangements of the variable loads: besides every variable load
  // everywhere, the variable loads on one side of mid-span (and of the opening) only.
  bool PartialCombinations = false;
  // The serviceability checks: the exposure class and the quasi-permanent share psi,2 of
  // the variable loads.
  TExposure Exposure = TExposure::XC1;
  double Psi2 = 0.3;
};

// Design load of a column, kN: gamma,G Gk + gamma,Q Qk.
double ColumnLoadEd(const TKVInput& Input, const TColumnLoad& Load);

void SetInputDefaults(TKVInput& Input);

// A new column load for the input: in the middle of the widest free stretch of the top
// edge between the bearings and the plates already there, on a 30 cm plate (no deeper
// than the wall), with no load yet. Lengths mm.
TColumnLoad ProposedColumnLoad(const TKVInput& Input);

// True when the input passes every rule; otherwise false with the Croatian text of
// the first rule that fails. A value that is not a number fails the rule testing it.
[[nodiscard]] bool ValidateInput(const TKVInput& Input, std::string& Message);

constexpr int kConcreteClassCount = 7;
extern const std::array<const char*, kConcreteClassCount> ConcreteClassNames;
extern const std::array<double, kConcreteClassCount> ConcreteClassFck;  // MPa

struct TKVMaterial {
  std::string Name;
  double fck = 0, fcd = 0, fctm = 0, fctk005 = 0, fctd = 0;
  double Ecm = 0;  // GPa
  double Nu = 0;
  double fyd = 0;
  double SigRdStrut = 0, SigRdChord = 0, SigRdCCC = 0, SigRdCCT = 0, SigRdCTT = 0;
  double fbd = 0, fbdPoor = 0;
};

// Fills every field from the input; a class index outside 0..6 means "C30/37".
void DeriveMaterial(const TKVInput& Input, TKVMaterial& Material);

// Fixed-decimal texts with a mark that does not depend on the regional settings.
std::string FloatToTextPoint(double Value, int Digits);
std::string FloatToTextComma(double Value, int Digits);
// True with Value when Text is wholly a finite number: sign, digits with either
// decimal mark, an exponent, surrounding blanks allowed. False for an empty text,
// anything else ("nan", "inf", hex) and a number past the range of double.
[[nodiscard]] bool TextToNumber(std::string_view Text, double& Value);
// The number in Text as TextToNumber reads it, or Default when there is none.
double TextToFloat(std::string_view Text, double Default);
// Lengths are millimetres inside the program and centimetres where the user types or
// reads them (the input panel, dimension texts); every conversion goes through these.
inline constexpr double kMmPerCm = 10;
inline constexpr double CmToMm(double Cm) {
  return Cm * kMmPerCm;
}
inline constexpr double MmToCm(double Mm) {
  return Mm / kMmPerCm;
}
// Value rounded up to a multiple of Step (Step <= 0 leaves it unchanged).
double RoundUpTo(double Value, double Step);
double BarArea(double Diameter);          // mm2 of a bar of Diameter mm
double BarMassPerMetre(double Diameter);  // kg/m
// UTF-8 text reduced to printable ASCII by its Windows-1250 bytes (č -> c, ...).
std::string AsciiText(std::string_view Text);

}  // namespace kv
