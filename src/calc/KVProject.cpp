// Keys of the project file and their number formats.

#include "calc/KVProject.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <limits>
#include <string_view>

#include "platform/CodePage.h"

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

// Column loads: "[Sile]" with "Broj" and, for load i from 1, the prefix followed by i.
constexpr char kColumnSection[] = "Sile";
constexpr char kColumnCountKey[] = "Broj";
// The switch of the unfavourable arrangements of the variable loads.
constexpr char kCombinationsSection[] = "Opterecenje";
constexpr char kCombinationsKey[] = "Raspored";
// Lengths are written with 1 decimal (mm), loads with 3 (kN), as the input's other keys.
int ColumnKeyDecimals(const TColumnLoadField& Field) {
  return Field.Length ? 1 : 3;
}

std::string ColumnKey(const TColumnLoadField& Field, std::size_t Index) {
  return Field.Name + std::to_string(Index + 1);
}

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
        std::pair{"Materijal", "Beton"}, std::pair{"Metoda", "STM"},
        std::pair{kColumnSection, kColumnCountKey}, std::pair{kCombinationsSection, kCombinationsKey}})
    if (Profile.HasKey(section, key)) return true;
  return HasAnyKey(Profile, kGeometryKeys) || HasAnyKey(Profile, kOpeningAndLoadKeys) ||
         HasAnyKey(Profile, kMaterialKeys);
}

template <std::size_t N>
void WriteNumbers(TProfileFile& Profile, const TKVInput& Input, const std::array<TNumberKey, N>& Keys) {
  for (const TNumberKey& K : Keys)
    Profile.WriteString(K.Section, K.Key, FloatToTextPoint(Input.*K.Field, K.Decimals));
}

// Longest part of an unreadable value a message shows, in characters.
constexpr std::size_t kShownValueLength = 40;

// A whole number in int range, blanks around it allowed.
bool TextToInteger(std::string_view Text, int& Value) {
  const std::string_view t = TrimBlanks(Text);
  std::size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  if (i >= t.size()) return false;
  long long n = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    n = n * 10 + (t[i] - '0');
    if (n > std::numeric_limits<int>::max()) return false;
  }
  Value = static_cast<int>(t[0] == '-' ? -n : n);
  return true;
}

// A switch: 0 or 1, blanks around it allowed.
bool TextToSwitch(std::string_view Text, int& Value) {
  int n = 0;
  if (!TextToInteger(Text, n) || (n != 0 && n != 1)) return false;
  Value = n;
  return true;
}

// A count of column loads: a whole number, not negative.
bool TextToCount(std::string_view Text, int& Value) {
  int n = 0;
  if (!TextToInteger(Text, n) || n < 0) return false;
  Value = n;
  return true;
}

// Reads the keys of a project one at a time: a key that is present sets its field, a
// missing one leaves it as it is, and the first value that cannot be read ends the
// reading with its message.
class TKeyReader {
 public:
  explicit TKeyReader(const TProfileFile& Profile) : Profile(Profile) {}

  void Text(const char* Section, const char* Key, std::string& Field) const {
    if (Profile.HasKey(Section, Key)) Field = Profile.ReadString(Section, Key, "");
  }
  void Number(const char* Section, const char* Key, double& Field) {
    Read(Section, Key, Field, TextToNumber);
  }
  void Integer(const char* Section, const char* Key, int& Field) { Read(Section, Key, Field, TextToInteger); }
  void Count(const char* Section, const char* Key, int& Field) { Read(Section, Key, Field, TextToCount); }
  void Switch(const char* Section, const char* Key, int& Field) { Read(Section, Key, Field, TextToSwitch); }

  bool Ok() const { return Message.empty(); }
  const std::string& Error() const { return Message; }

 private:
  template <typename T>
  void Read(const char* Section, const char* Key, T& Field, bool (*Parse)(std::string_view, T&)) {
    if (!Ok() || !Profile.HasKey(Section, Key)) return;
    const std::string value = Profile.ReadString(Section, Key, "");
    if (Parse(value, Field)) return;
    std::u32string shown = Utf8ToCodePoints(value);
    const bool cut = shown.size() > kShownValueLength;
    shown.resize(std::min(shown.size(), kShownValueLength));
    Message = std::string("Neispravan broj u projektu: [") + Section + "] " + Key + "=" +
              CodePointsToUtf8(shown) + (cut ? "..." : "");
  }

  const TProfileFile& Profile;
  std::string Message;
};

template <std::size_t N>
void ReadNumbers(TKeyReader& Reader, TKVInput& Input, const std::array<TNumberKey, N>& Keys) {
  for (const TNumberKey& K : Keys)
    Reader.Number(K.Section, K.Key, Input.*K.Field);
}

// The column loads, written only when there are any: a beam without them keeps the
// file of a program that knows none. The section is written whole, so no key of a
// load removed since the last save stays behind.
void WriteColumnLoads(TProfileFile& Profile, const TKVInput& Input) {
  Profile.EraseSection(kColumnSection);
  if (Input.ColumnLoads.empty()) return;
  Profile.WriteInteger(kColumnSection, kColumnCountKey, static_cast<int>(Input.ColumnLoads.size()));
  for (std::size_t i = 0; i < Input.ColumnLoads.size(); ++i)
    for (const TColumnLoadField& F : kColumnLoadFields)
      Profile.WriteString(kColumnSection, ColumnKey(F, i),
                          FloatToTextPoint(Input.ColumnLoads[i].*F.Value, ColumnKeyDecimals(F)));
}

// No section, no loads. A missing plate depth is the wall's thickness, any other missing
// key 0. A count past the limit keeps one load too many, so that the validation names the
// count; a larger count would only fill the memory.
void ReadColumnLoads(TKeyReader& Reader, TKVInput& Input) {
  int count = 0;
  Reader.Count(kColumnSection, kColumnCountKey, count);
  Input.ColumnLoads.assign(static_cast<std::size_t>(std::min(count, kMaxColumnLoads + 1)), TColumnLoad{});
  for (std::size_t i = 0; i < Input.ColumnLoads.size(); ++i) {
    TColumnLoad& load = Input.ColumnLoads[i];
    load.T = Input.b;
    for (const TColumnLoadField& F : kColumnLoadFields)
      Reader.Number(kColumnSection, ColumnKey(F, i).c_str(), load.*F.Value);
  }
}

// The unfavourable arrangements of the variable loads: the key only when they are on, so
// the file of a project without them is the file of a program that knows none.
void WriteCombinations(TProfileFile& Profile, const TKVInput& Input) {
  if (Input.PartialCombinations)
    Profile.WriteInteger(kCombinationsSection, kCombinationsKey, 1);
  else
    Profile.EraseKey(kCombinationsSection, kCombinationsKey);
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
  WriteCombinations(Profile, Input);
  Profile.WriteInteger("Metoda", "STM", static_cast<int>(Method));
  WriteColumnLoads(Profile, Input);
}

bool ReadProject(const TProfileFile& Profile, TKVInput& Input, TMethod& Method, std::string& Error) {
  SetInputDefaults(Input);
  Method = TMethod::Optimisation;
  TKeyReader read(Profile);
  read.Text("Projekt", "Naziv", Input.Project);
  read.Text("Projekt", "Element", Input.Element);
  ReadNumbers(read, Input, kGeometryKeys);
  int hasOpening = Input.HasOpening ? 1 : 0;
  read.Integer("Otvor", "Postoji", hasOpening);
  Input.HasOpening = hasOpening != 0;
  ReadNumbers(read, Input, kOpeningAndLoadKeys);
  int combinations = Input.PartialCombinations ? 1 : 0;
  read.Switch(kCombinationsSection, kCombinationsKey, combinations);
  Input.PartialCombinations = combinations != 0;
  read.Integer("Materijal", "Beton", Input.ConcreteClass);
  ReadNumbers(read, Input, kMaterialKeys);
  int stored = static_cast<int>(TMethod::Optimisation);
  read.Integer("Metoda", "STM", stored);
  ReadColumnLoads(read, Input);
  if (!read.Ok()) {
    SetInputDefaults(Input);
    Error = read.Error();
    return false;
  }
  // A number that names no method reads as the default one.
  for (TMethod known : {TMethod::Stiffness, TMethod::StiffnessConverged})
    if (stored == static_cast<int>(known)) Method = known;
  return true;
}

bool WriteProjectFile(const std::string& Path, const TKVInput& Input, TMethod Method, std::string& Error) {
  // Keys of other programs in an existing file stay. A file that exists but cannot be
  // read as a profile would lose its content, so it is left alone; a folder is left
  // to the replace, which names it.
  TProfileFile profile;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(Path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
      !profile.Load(Path, Error)) {
    Error += " Projekt nije spremljen, postojeća datoteka ostaje kakva jest.";
    return false;
  }
  WriteProject(profile, Input, Method);
  return profile.Save(Path, Error);
}

bool ReadProjectFile(const std::string& Path, TKVInput& Input, TMethod& Method, std::string& Error,
                     TProjectFailure& Failure) {
  TProfileFile profile;
  Failure = TProjectFailure::NotRead;
  SetInputDefaults(Input);
  Method = TMethod::Optimisation;
  if (!profile.Load(Path, Error)) return false;
  if (!HasProjectKey(profile)) {
    Error = "Datoteka " + Path + " nije projekt programa Korvan STM (nema nijednog podatka projekta).";
    return false;
  }
  if (!ReadProject(profile, Input, Method, Error)) {
    Failure = TProjectFailure::Invalid;
    return false;
  }
  Failure = TProjectFailure::None;
  return true;
}

bool ReadProjectFile(const std::string& Path, TKVInput& Input, TMethod& Method, std::string& Error) {
  TProjectFailure failure;
  return ReadProjectFile(Path, Input, Method, Error, failure);
}

}  // namespace kv
