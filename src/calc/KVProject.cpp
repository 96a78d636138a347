// Keys of the project file and their number formats.

#include "calc/KVProject.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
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

// A whole number, blanks around it allowed. Its size stops at kWholeBeyond (of its
// sign), which lies outside every range a key allows, so no count of digits overflows.
constexpr long long kWholeBeyond = 1LL << 40;
bool TextToWhole(std::string_view Text, long long& Value) {
  const std::string_view t = TrimBlanks(Text);
  std::size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  if (i >= t.size()) return false;
  long long n = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    n = std::min(n * 10 + (t[i] - '0'), kWholeBeyond);
  }
  Value = t[0] == '-' ? -n : n;
  return true;
}

// The highest number of a load that has a key in "[Sile]" ("x3", "gk3", ...; the number
// from 1, without leading zeros) and its digits as the file gives them; 0 when no load
// has one. Keys of other programs in the section are no loads.
struct TGivenLoads {
  long long Highest = 0;
  std::string Digits;
};
TGivenLoads GivenLoads(const TProfileFile& Profile) {
  TGivenLoads given;
  for (const std::string& key : Profile.KeysOf(kColumnSection))
    for (const TColumnLoadField& F : kColumnLoadFields) {
      const std::string name = F.Name;
      if (key.size() <= name.size() || UpperCaseCp1250(key.substr(0, name.size())) != UpperCaseCp1250(name))
        continue;
      const std::string digits = key.substr(name.size());
      long long number = 0;
      if (digits[0] >= '1' && digits[0] <= '9' && TextToWhole(digits, number) && number > given.Highest)
        given = {number, digits};
    }
  return given;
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
         HasAnyKey(Profile, kMaterialKeys) || GivenLoads(Profile).Highest > 0;
}

template <std::size_t N>
void WriteNumbers(TProfileFile& Profile, const TKVInput& Input, const std::array<TNumberKey, N>& Keys) {
  for (const TNumberKey& K : Keys)
    Profile.WriteString(K.Section, K.Key, FloatToTextPoint(Input.*K.Field, K.Decimals));
}

// Longest part of a value a message shows, in characters.
constexpr std::size_t kShownValueLength = 40;

// The values an integer key allows, and what a message calls them ("razred mora biti
// 0 - 6"); a switch of 0 or 1 goes without a name.
struct TWholeRange {
  int Lo, Hi;
  const char* What;
};
constexpr TWholeRange kSwitch = {0, 1, nullptr};
constexpr TWholeRange kConcreteClasses = {0, kConcreteClassCount - 1, "razred"};
constexpr TWholeRange kMethods = {static_cast<int>(TMethod::Optimisation),
                                  static_cast<int>(TMethod::StiffnessConverged), "metoda"};
constexpr TWholeRange kColumnCounts = {0, kMaxColumnLoads, "broj sila"};

std::string RangeText(const TWholeRange& Range) {
  const std::string values = Range.Hi == Range.Lo + 1
                                 ? std::to_string(Range.Lo) + " ili " + std::to_string(Range.Hi)
                                 : std::to_string(Range.Lo) + " - " + std::to_string(Range.Hi);
  return (Range.What ? std::string(Range.What) + " " : std::string()) + "mora biti " + values + ".";
}

// Reads the keys of a project one at a time: a key that is present sets its field, a
// missing one leaves it as it is, and the first value that cannot be taken ends the
// reading with its message.
class TKeyReader {
 public:
  explicit TKeyReader(const TProfileFile& Profile) : Profile(Profile) {}

  bool Has(const char* Section, const char* Key) const { return Profile.HasKey(Section, Key); }
  void Text(const char* Section, const char* Key, std::string& Field) const {
    if (Has(Section, Key)) Field = Profile.ReadString(Section, Key, "");
  }
  void Number(const char* Section, const char* Key, double& Field) {
    if (!Ok() || !Has(Section, Key)) return;
    const std::string value = Profile.ReadString(Section, Key, "");
    if (!TextToNumber(value, Field)) Fail("Neispravan broj u projektu: " + Named(Section, Key, value));
  }
  // A whole number within Range; one outside it is named with the range.
  void Whole(const char* Section, const char* Key, int& Field, const TWholeRange& Range) {
    if (!Ok() || !Has(Section, Key)) return;
    const std::string value = Profile.ReadString(Section, Key, "");
    long long n = 0;
    if (!TextToWhole(value, n))
      Fail("Neispravan broj u projektu: " + Named(Section, Key, value));
    else if (n < Range.Lo || n > Range.Hi)
      Fail(Named(Section, Key, value) + ": " + RangeText(Range));
    else
      Field = static_cast<int>(n);
  }
  // Ends the reading with Text, unless it has ended already.
  void Fail(std::string Text) {
    if (Ok()) Message = std::move(Text);
  }

  bool Ok() const { return Message.empty(); }
  const std::string& Error() const { return Message; }

  // "[Section] Key=value", a long value cut.
  static std::string Named(const char* Section, const char* Key, const std::string& Value) {
    std::u32string shown = Utf8ToCodePoints(Value);
    const bool cut = shown.size() > kShownValueLength;
    shown.resize(std::min(shown.size(), kShownValueLength));
    return std::string("[") + Section + "] " + Key + "=" + CodePointsToUtf8(shown) + (cut ? "..." : "");
  }

 private:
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

std::string GivenLoadsText(const TGivenLoads& Given) {
  return Given.Highest == 1 ? "zadana je sila 1" : "zadane su sile 1 - " + Given.Digits;
}

// The position and the plate length of a load have no default: a load without them
// is a mistake in the file. A missing plate depth is the wall's thickness, a missing
// load 0.
bool ColumnKeyRequired(const TColumnLoadField& Field) {
  return Field.Value == &TColumnLoad::X || Field.Value == &TColumnLoad::C;
}

// No section, or one without the count and without loads, holds no loads. The count
// names every load there is: a load's key past it, the count missing while loads are
// given, or a load of the count without its position or plate length ends the reading.
void ReadColumnLoads(TKeyReader& Reader, const TProfileFile& Profile, TKVInput& Input) {
  const TGivenLoads given = GivenLoads(Profile);
  const std::string section = std::string("[") + kColumnSection + "] ";
  if (!Reader.Has(kColumnSection, kColumnCountKey)) {
    if (given.Highest > 0)
      Reader.Fail(section + kColumnCountKey + " nedostaje, a " + GivenLoadsText(given) + ".");
    return;
  }
  int count = 0;
  Reader.Whole(kColumnSection, kColumnCountKey, count, kColumnCounts);
  if (!Reader.Ok()) return;
  const std::string counted = section + kColumnCountKey + "=" + std::to_string(count) + ", a ";
  if (given.Highest > count) {
    Reader.Fail(counted + GivenLoadsText(given) + ".");
    return;
  }
  Input.ColumnLoads.assign(static_cast<std::size_t>(count), TColumnLoad{});
  for (std::size_t i = 0; i < Input.ColumnLoads.size(); ++i) {
    TColumnLoad& load = Input.ColumnLoads[i];
    load.T = Input.b;
    for (const TColumnLoadField& F : kColumnLoadFields) {
      const std::string key = ColumnKey(F, i);
      if (ColumnKeyRequired(F) && !Reader.Has(kColumnSection, key.c_str()))
        Reader.Fail(counted + "nedostaje " + key + ".");
      Reader.Number(kColumnSection, key.c_str(), load.*F.Value);
    }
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

// The serviceability's input, each key only when it differs from the default, so the file
// of a project at the defaults is the file of a program that knows none.
constexpr char kServiceSection[] = "Uporabljivost";
constexpr char kExposureKey[] = "Izlozenost";
constexpr char kPsi2Key[] = "psi2";
constexpr int kPsi2Decimals = 3;

void WriteServiceability(TProfileFile& Profile, const TKVInput& Input) {
  TKVInput defaults;
  SetInputDefaults(defaults);
  if (Input.Exposure != defaults.Exposure)
    Profile.WriteString(kServiceSection, kExposureKey, ExposureName(Input.Exposure));
  else
    Profile.EraseKey(kServiceSection, kExposureKey);
  if (Input.Psi2 != defaults.Psi2)
    Profile.WriteString(kServiceSection, kPsi2Key, FloatToTextPoint(Input.Psi2, kPsi2Decimals));
  else
    Profile.EraseKey(kServiceSection, kPsi2Key);
}

void ReadServiceability(TKeyReader& Reader, const TProfileFile& Profile, TKVInput& Input) {
  if (Reader.Ok() && Reader.Has(kServiceSection, kExposureKey)) {
    const std::string name(TrimBlanks(Profile.ReadString(kServiceSection, kExposureKey, "")));
    if (!ExposureOfName(name, Input.Exposure))
      Reader.Fail("Neispravan razred izloženosti u projektu: " + name);
  }
  Reader.Number(kServiceSection, kPsi2Key, Input.Psi2);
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
  WriteServiceability(Profile, Input);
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
  read.Whole("Otvor", "Postoji", hasOpening, kSwitch);
  Input.HasOpening = hasOpening != 0;
  ReadNumbers(read, Input, kOpeningAndLoadKeys);
  int combinations = Input.PartialCombinations ? 1 : 0;
  read.Whole(kCombinationsSection, kCombinationsKey, combinations, kSwitch);
  Input.PartialCombinations = combinations != 0;
  read.Whole("Materijal", "Beton", Input.ConcreteClass, kConcreteClasses);
  ReadNumbers(read, Input, kMaterialKeys);
  int stored = static_cast<int>(TMethod::Optimisation);
  read.Whole("Metoda", "STM", stored, kMethods);
  ReadServiceability(read, Profile, Input);
  ReadColumnLoads(read, Profile, Input);
  if (!read.Ok()) {
    SetInputDefaults(Input);
    Error = read.Error();
    return false;
  }
  Method = static_cast<TMethod>(stored);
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
