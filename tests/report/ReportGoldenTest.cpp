#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LocaleSupport.h"
#include "analysis/KVTruss.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Format.h"
#include "platform/SafeFile.h"
#include "reinforcement/KVReinf.h"
#include "report/KVReportCore.h"

namespace kv {
namespace {

// A solved model with its finished design; the design refers to the model.
struct TDesignedBeam {
  std::unique_ptr<TTrussModel> Model;
  std::unique_ptr<TReinfDesign> Design;
};

struct TBeamCase {
  const char* file;
  bool hasOpening;
  TMethod method;
  double b, gkTop;  // mm, kN/m
};

// The default beam, the default beam without opening by the stiffness method, and a
// thin, heavily loaded wall whose struts and bearings fail.
constexpr TBeamCase kBeams[] = {
    {"report_default_lp.txt", true, TMethod::Optimisation, 250, 80},
    {"report_no_opening_stiffness.txt", false, TMethod::Stiffness, 250, 80},
    {"report_thin_wall_lp.txt", true, TMethod::Optimisation, 120, 300},
};

TDesignedBeam DesignedBeam(const TBeamCase& c) {
  TKVInput in;
  SetInputDefaults(in);
  in.HasOpening = c.hasOpening;
  in.b = c.b;
  in.gkTop = c.gkTop;
  TDesignedBeam beam;
  beam.Model = std::make_unique<TTrussModel>(in);
  EXPECT_TRUE(beam.Model->Solve(c.method)) << beam.Model->Result.ErrorText;
  beam.Design = std::make_unique<TReinfDesign>(*beam.Model);
  beam.Design->Design();
  return beam;
}

std::string ReportText(const TDesignedBeam& beam) {
  std::vector<std::string> lines;
  TTextWriter w(lines);
  WriteCalculationReport(w, *beam.Design, {});
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

class ReportOfBeam : public ::testing::Test {
 protected:
  void SetUp() override { SetFixedLocalTime(TLocalTime{2024, 3, 5, 10, 0, 0}); }
  void TearDown() override { SetFixedLocalTime(std::nullopt); }
};

// The plain-text report of the regression beams, read through against the chapters.
// A mismatch leaves the new text next to the test binary's working folder for a diff.
TEST_F(ReportOfBeam, TextMatchesGoldenFile) {
  for (const TBeamCase& c : kBeams) {
    const std::string text = ReportText(DesignedBeam(c));
    std::string golden, error;
    EXPECT_TRUE(ReadFileContent(std::string(KV_REPORT_GOLDEN_DIR) + "/" + c.file, golden, error)) << error;
    if (text != golden) {
      std::ofstream(std::string(c.file) + ".actual", std::ios::binary) << text;
      ADD_FAILURE() << c.file << " differs; new text in " << std::filesystem::current_path().string() << "/"
                    << c.file << ".actual";
    }
  }
}

// Under a Croatian or German process locale the whole calculation and its report come
// out as under the C locale, warnings included.
TEST_F(ReportOfBeam, TextIsTheSameUnderEveryProcessLocale) {
  const std::string underC = ReportText(DesignedBeam(kBeams[0]));
  for (const char* locale : test::kCommaLocales) {
    test::TScopedLocale scoped(locale);
    ASSERT_TRUE(scoped.Active()) << locale;
    EXPECT_EQ(ReportText(DesignedBeam(kBeams[0])), underC) << locale;
  }
}

TEST_F(ReportOfBeam, HtmlPageIsWindows1250AndSurvivesTheRoundTrip) {
  const TDesignedBeam beam = DesignedBeam(kBeams[0]);
  THtmlWriter w;
  WriteCalculationReport(w, *beam.Design,
                         {"kv_logo.bmp", "kv_geometrija.bmp", "kv_stm.bmp", "kv_armatura.bmp"});
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kv_report_html_round_trip_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "izvjestaj.html").string();
  std::string error;
  ASSERT_TRUE(w.SaveToFile(path, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadFileContent(path, bytes, error)) << error;
  std::filesystem::remove_all(folder);

  // Bytes the code page leaves undefined never appear, and converting back gives every
  // line as the writer held it.
  for (unsigned char undefined : {0x81, 0x83, 0x88, 0x90, 0x98})
    EXPECT_EQ(bytes.find(static_cast<char>(undefined)), std::string::npos) << int(undefined);
  std::string expected;
  for (const std::string& line : w.Lines)
    expected += line + "\r\n";
  EXPECT_EQ(Cp1250ToUtf8(bytes), expected);
  EXPECT_EQ(Utf8ToCp1250(expected), bytes);
  // Croatian letters are single bytes of the code page: Č of the title, đ of the project.
  EXPECT_NE(bytes.find("PRORA\xC8UN ZIDNOG NOSA\xC8"
                       "A S OTVOROM"),
            std::string::npos);
  EXPECT_NE(bytes.find("gra\xF0"
                       "evina"),
            std::string::npos);
}

}  // namespace
}  // namespace kv
