// Random byte changes of a valid project file, read, calculated and written as the batch
// tool does (all but the pictures): nothing may crash, and no file may hold a number
// that is not finite.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "batch/KVBatch.h"
#include "calc/KVProject.h"
#include "exchange/KVDxf.h"
#include "exchange/KVIfc.h"
#include "platform/SafeFile.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

constexpr int kShards = 4;
constexpr int kMutationsPerShard = 1500;
// Each shard stops after this many seconds, however far it got: the bound keeps a slow
// sanitizer build from stalling the test run.
constexpr int kShardSeconds = 45;

std::string ValidProject() {
  TKVInput input;
  SetInputDefaults(input);
  TProfileFile profile;
  WriteProject(profile, input, TMethod::Optimisation);
  std::string text;
  for (const std::string& line : profile.Lines)
    text += line + "\r\n";
  return text;
}

// Values that break a careless number: huge, tiny, negative, not finite, garbled.
const char* const kNastyNumbers[] = {"1e308", "-1e308", "1e-310",   "inf",   "nan",
                                     "-0",    "0",      "99999999", "1,5e3", ""};

std::string Mutated(const std::string& Valid, std::mt19937_64& Gen) {
  std::string text = Valid;
  const int changes = 1 + static_cast<int>(Gen() % 4);
  for (int c = 0; c < changes; ++c) {
    const std::size_t at = Gen() % (text.size() + 1);
    switch (Gen() % 4) {
      case 0:
        if (at < text.size()) text[at] = static_cast<char>(Gen() & 0xFF);
        break;
      case 1:
        text.insert(at, 1, static_cast<char>(Gen() & 0xFF));
        break;
      case 2:
        if (at < text.size()) text.erase(at, 1);
        break;
      default: {
        // The value of one numeric "key=value" line replaced by a nasty number (a text
        // may say "nan" without harm).
        const std::size_t eq = text.find('=', at);
        if (eq == std::string::npos || text.compare(text.rfind('\n', eq) + 1, 6, "Naziv=") == 0 ||
            text.compare(text.rfind('\n', eq) + 1, 8, "Element=") == 0)
          break;
        const std::size_t end = text.find('\r', eq);
        text.replace(eq + 1, (end == std::string::npos ? text.size() : end) - eq - 1,
                     kNastyNumbers[Gen() % std::size(kNastyNumbers)]);
      }
    }
  }
  return text;
}

// A number token that is not finite as the writers would spell it.
bool HoldsNonFinite(const std::string& Text) {
  std::string lower = Text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char ch) { return std::tolower(ch); });
  for (const char* word : {"inf", "nan"}) {
    for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
      const bool letterBefore = at > 0 && std::isalpha(static_cast<unsigned char>(lower[at - 1]));
      const bool letterAfter =
          at + 3 < lower.size() && std::isalpha(static_cast<unsigned char>(lower[at + 3]));
      if (!letterBefore && !letterAfter) return true;
    }
  }
  return false;
}

class Mutation : public ::testing::TestWithParam<int> {};

TEST_P(Mutation, NoCrashAndNothingNotFinite) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("kv_mutation_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "m.kvs").string();
  const std::string valid = ValidProject();
  std::mt19937_64 gen(0x4b564d5554ull + static_cast<std::uint64_t>(GetParam()));
  // Mutations that change only texts or keys give an input already calculated: its
  // numbers are the same, so it is not calculated again.
  std::set<std::vector<double>> seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kShardSeconds);
  int tried = 0, calculated = 0;
  for (; tried < kMutationsPerShard && std::chrono::steady_clock::now() < deadline; ++tried) {
    const std::string text = Mutated(valid, gen);
    std::string error;
    ASSERT_TRUE(ReplaceFileContent(path, text, error)) << error;
    TKVInput input;
    TMethod method;
    if (!ReadProjectFile(path, input, method, error)) continue;
    const std::vector<double> key = {input.L,
                                     input.H,
                                     input.b,
                                     input.a,
                                     input.OpX,
                                     input.OpY,
                                     input.OpW,
                                     input.OpH,
                                     input.gkTop,
                                     input.qkTop,
                                     input.gkBottom,
                                     input.qkBottom,
                                     input.GammaG,
                                     input.GammaQ,
                                     input.AlphaCC,
                                     input.Cover,
                                     static_cast<double>(input.HasOpening),
                                     static_cast<double>(input.ConcreteClass),
                                     static_cast<double>(method)};
    if (!seen.insert(key).second) continue;
    TCalcResults results;
    if (!RunCalculation(input, method, results, error)) continue;
    ++calculated;

    std::string all;
    for (const std::string& line : results.ReportLines)
      all += line + "\n";
    THtmlWriter html;
    WriteCalculationReport(html, *results.Design, {"l.png", "g.png", "s.png", "a.png"});
    for (const std::string& line : html.Lines)
      all += line + "\n";
    all += DxfContent(
        {results.ReinforcementDrawing.get(), results.Combinations[0].StmDrawing.get()},
        {0, StackedBelowOffset(*results.ReinforcementDrawing, *results.Combinations[0].StmDrawing)});
    all += IfcContent("m.ifc", *results.Design, 1);
    const std::string json =
        ResultsJson(results).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    ASSERT_FALSE(HoldsNonFinite(all)) << text;
    ASSERT_EQ(json.find("null"), std::string::npos)
        << text;  // JSON writes a number that is not finite as null
  }
  std::filesystem::remove_all(dir);
  RecordProperty("tried", tried);
  RecordProperty("calculated", calculated);
  std::printf("%d mutations, %d new inputs calculated\n", tried, calculated);
  EXPECT_GT(calculated, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, Mutation, ::testing::Range(0, kShards));

}  // namespace
}  // namespace kv
