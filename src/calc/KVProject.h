// Project files (.kvs): the input record in millimetres and kN/m and the analysis
// method, as a profile file of sections and keys in Windows-1250. Results are never
// stored. A missing key keeps its default; a value that cannot be read or lies out of
// its range, and a file that is no project at all, are reported.
#pragma once

#include <string>

#include "analysis/KVTruss.h"
#include "design/KVTypes.h"
#include "platform/Profile.h"

namespace kv {

// The extension of project files, without its dot.
inline constexpr char kProjectExtension[] = "kvs";

// Writes every project key in its fixed order; keys already present are replaced,
// other sections and keys stay. The column loads' section "[Sile]" is written whole,
// and only when there are column loads (it is removed otherwise).
void WriteProject(TProfileFile& Profile, const TKVInput& Input, TMethod Method);
// The defaults, overridden by every key present. Numbers take either decimal mark; the
// integer keys take whole numbers in their range: "[Otvor] Postoji" and "[Opterecenje]
// Raspored" (the unfavourable arrangements of the variable loads, written only when on)
// 0 or 1, "[Materijal] Beton" a concrete class 0 - 6, "[Metoda] STM" a method 0 - 2.
// Without "[Sile]" there are no column loads; with it, "Broj" (0 - 6) names every load
// there is, each with its position x and plate length c; a load's missing plate depth
// is the wall's thickness b, its missing Gk or Qk 0. Texts come with every control
// character as a blank. A value that is no finite number (empty, garbled, "NaN", "inf",
// past the range of double) or no whole number for an integer key ends the reading:
// false with the Croatian Error "Neispravan broj u projektu: [Section] Key=value". So
// does an integer out of its range ("[Materijal] Beton=7: razred mora biti 0 - 6."),
// a load's key without the count or past it ("[Sile] Broj nedostaje, a zadane su sile
// 1 - 3.", "[Sile] Broj=1, a zadane su sile 1 - 3.") and a load of the count without
// its x or c ("[Sile] Broj=2, a nedostaje x2."). Input and Method are then at their
// defaults.
[[nodiscard]] bool ReadProject(const TProfileFile& Profile, TKVInput& Input, TMethod& Method,
                               std::string& Error);

// The project file on disk: WriteProject over the existing file (if any), saved in one
// replace; false with a Croatian Error, the old file then stays as it was. An existing
// file that cannot be read as a profile (not text, too large, no regular file, no
// permission) is never saved over: its content would be lost.
[[nodiscard]] bool WriteProjectFile(const std::string& Path, const TKVInput& Input, TMethod Method,
                                    std::string& Error);

// Why a project file gave no input: NotRead, the file cannot be read at all (missing,
// unreadable, a folder, a device or pipe, larger than kMaxProfileFileBytes, not text,
// or without a single key of a project); Invalid, a value in it cannot be taken.
enum class TProjectFailure { None, NotRead, Invalid };

// ReadProject of the file on disk. False with Failure and a Croatian Error naming the
// file or the value, Input and Method then at their defaults.
[[nodiscard]] bool ReadProjectFile(const std::string& Path, TKVInput& Input, TMethod& Method,
                                   std::string& Error, TProjectFailure& Failure);
// The same where both failures are alike to the caller.
[[nodiscard]] bool ReadProjectFile(const std::string& Path, TKVInput& Input, TMethod& Method,
                                   std::string& Error);

}  // namespace kv
