// Keys of the project file and their number formats.

#include "calc/KVProject.h"

#include <array>

namespace kv {

namespace {

struct TNumberKey {
  const char* Section;
  const char* Key;
  double TKVInput::*Field;
  int Decimals;
};

// Numeric keys in the order they are written; "Postoji" and "Beton" sit between them.
const std::array<TNumberKey, 4> kGeometryKeys = {{
    {"Geometrija", "L", &TKVInput::L, 1},
    {"Geometrija", "H", &TKVInput::H, 1},
    {"Geometrija", "b", &TKVInput::b, 1},
    {"Geometrija", "a", &TKVInput::a, 1},
}};
const std::array<TNumberKey, 10> kOpeningAndLoadKeys = {{
    {"Otvor", "x", &TKVInput::OpX, 1},
    {"Otvor", "y", &TKVInput::OpY, 1},
    {"Otvor", "w", &TKVInput::OpW, 1},
    {"Otvor", "h", &TKVInput::OpH, 1},
    {"Opterecenje", "gk_gore", &TKVInput::gkTop, 3},
    {"Opterecenje", "qk_gore", &TKVInput::qkTop, 3},
    {"Opterecenje", "gk_dolje", &TKVInput::gkBottom, 3},
    {"Opterecenje", "qk_dolje", &TKVInput::qkBottom, 3},
    {"Opterecenje", "gamaG", &TKVInput::GammaG, 3},
    {"Opterecenje", "gamaQ", &TKVInput::GammaQ, 3},
}};
const std::array<TNumberKey, 2> kMaterialKeys = {{
    {"Materijal", "c", &TKVInput::Cover, 1},
    {"Materijal", "alfacc", &TKVInput::AlphaCC, 3},
}};

template <std::size_t N>
bool HasAnyKey(const TProfileFile& Profile, const std::array<TNumberKey, N>& Keys) {
  for (const TNumberKey& k : Keys)
    if (Profile.HasKey(k.Section, k.Key)) return true;
  return false;
}

// Whether the profile holds at least one key of a project.
bool HasProjectKey(const TProfileFile& Profile) {
  for (const auto& [section, key] :
       {std::pair{"Projekt", "Naziv"}, std::pair{"Projekt", "Element"}, std::pair{"Otvor", "Postoji"},
        std::pair{"Materijal", "Beton"}, std::pair{"Metoda", "STM"}})
    if (Profile.HasKey(section, key)) return true;
  return HasAnyKey(Profile, kGeometryKeys) || HasAnyKey(Profile, kOpeningAndLoadKeys) ||
         HasAnyKey(Profile, kMaterialKeys);
}

template <std::size_t N>
void WriteNumbers(TProfileFile& Profile, const TKVInput& Input, const std::array<TNumberKey, N>& Keys) {
  for (const TNumberKey& K : Keys)
    Profile.WriteString(K.Section, K.Key, FloatToTextPoint(Input.*K.Field, K.Decimals));
}

template <std::size_t N>
void ReadNumbers(const TProfileFile& Profile, TKVInput& Input, const std::array<TNumberKey, N>& Keys) {
  for (const TNumberKey& K : Keys) {
    const double Default = Input.*K.Field;
    Input.*K.Field = TextToFloat(Profile.ReadString(K.Section, K.Key, ""), Default);
  }
}

}  // namespace

void WriteProject(TProfileFile& Profile, const TKVInput& Input, TMethod Method) {
  Profile.WriteString("Projekt", "Naziv", Input.Project);
  Profile.WriteString("Projekt", "Element", Input.Element);
  WriteNumbers(Profile, Input, kGeometryKeys);
  Profile.WriteInteger("Otvor", "Postoji", Input.HasOpening ? 1 : 0);
  WriteNumbers(Profile, Input, kOpeningAndLoadKeys);
  Profile.WriteInteger("Materijal", "Beton", Input.ConcreteClass);
  WriteNumbers(Profile, Input, kMaterialKeys);
  Profile.WriteInteger("Metoda", "STM", static_cast<int>(Method));
}

void ReadProject(const TProfileFile& Profile, TKVInput& Input, TMethod& Method) {
  SetInputDefaults(Input);
  Input.Project = Profile.ReadString("Projekt", "Naziv", Input.Project);
  Input.Element = Profile.ReadString("Projekt", "Element", Input.Element);
  ReadNumbers(Profile, Input, kGeometryKeys);
  Input.HasOpening = Profile.ReadInteger("Otvor", "Postoji", Input.HasOpening ? 1 : 0) != 0;
  ReadNumbers(Profile, Input, kOpeningAndLoadKeys);
  Input.ConcreteClass = Profile.ReadInteger("Materijal", "Beton", Input.ConcreteClass);
  ReadNumbers(Profile, Input, kMaterialKeys);
  // A number that names no method reads as the default one.
  const int stored = Profile.ReadInteger("Metoda", "STM", static_cast<int>(TMethod::Optimisation));
  Method = TMethod::Optimisation;
  for (TMethod known : {TMethod::Stiffness, TMethod::StiffnessConverged})
    if (stored == static_cast<int>(known)) Method = known;
}

bool WriteProjectFile(const std::string& Path, const TKVInput& Input, TMethod Method, std::string& Error) {
  // Keys of other programs in an existing file stay; a file that cannot be read is
  // written anew.
  TProfileFile profile;
  std::string ignored;
  profile.Load(Path, ignored);
  WriteProject(profile, Input, Method);
  return profile.Save(Path, Error);
}

bool ReadProjectFile(const std::string& Path, TKVInput& Input, TMethod& Method, std::string& Error) {
  TProfileFile profile;
  const bool loaded = profile.Load(Path, Error);
  ReadProject(profile, Input, Method);
  if (!loaded) return false;
  if (!HasProjectKey(profile)) {
    Error = "Datoteka " + Path + " nije projekt programa Korvan STM (nema nijednog podatka projekta).";
    return false;
  }
  return true;
}

}  // namespace kv
