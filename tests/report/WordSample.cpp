// Writes a beam's whole calculation report as a Word document through the built-in
// word processor, the way the report command does (pictures painted and saved as
// bitmaps first, the name typed with ".doc"), at a fixed time, for the check by an
// independent reader. Beside it goes what the reader must find, as JSON: the header,
// the document's properties, each writer operation with its text as the document
// shows it, and the file the document was shown from.
// Usage: kv_word_sample OUT_PREFIX [thin|transfer]   ("thin" writes the thin wall, whose
// checks fail, "transfer" the transfer beam with its two column loads, instead of the
// default beam)
#include <nlohmann/json.hpp>

#include <QGuiApplication>
#include <cstdio>
#include <fstream>

#include "QtTestPlatform.h"
#include "ReportBeams.h"
#include "analysis/TestBeams.h"
#include "calc/KVCalc.h"
#include "output/KVOutput.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/System.h"
#include "report/KVWord.h"
#include "wordserver/WordServer.h"

namespace {

using namespace kv;
using nlohmann::json;

std::string Shown(const std::string& Text) {
  return Utf16ToUtf8(MarkupToWide(Text));
}

// Notes each operation as the reader should find it.
class TExpectation : public TReportWriter {
 public:
  void Title(const std::string& Text) override { Add("Title", Text); }
  void Heading1(const std::string& Text) override { Add("Heading1", Text); }
  void Heading2(const std::string& Text) override { Add("Heading2", Text); }
  void Paragraph(const std::string& Text) override { Add("Paragraph", Text); }
  void Equation(const std::string& Text) override { Add("Equation", Text); }
  void Check(const std::string& Text, bool Ok) override {
    Blocks.push_back({{"kind", "Check"}, {"text", Shown(Text)}, {"ok", Ok}});
  }
  void Image(const std::string& FileName, double WidthCm) override {
    if (!FileName.empty()) Blocks.push_back({{"kind", "Image"}, {"width_cm", WidthCm}});
  }
  void Table(const std::vector<std::string>& Cells, int Columns) override {
    if (Cells.empty()) return;
    json cells = json::array();
    for (const std::string& c : Cells)
      cells.push_back(Shown(c));
    Blocks.push_back({{"kind", "Table"}, {"columns", Columns}, {"cells", cells}});
  }
  void BeginLandscape() override { Blocks.push_back({{"kind", "BeginLandscape"}}); }

  json Blocks = json::array();

 private:
  void Add(const char* Kind, const std::string& Text) {
    Blocks.push_back({{"kind", Kind}, {"text", Shown(Text)}});
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kv_word_sample OUT_PREFIX [thin|transfer]\n");
    return 2;
  }
  test::UseTestPlatform();
  QGuiApplication app(argc, argv);
  const std::string prefix = argv[1];
  const std::string beam = argc > 2 ? argv[2] : "";
  const TKVInput input = beam == "thin"       ? test::ThinWall()
                         : beam == "transfer" ? test::ReportTransferBeam()
                                              : test::DefaultBeam();

  // A time whose UTC falls on the day before: the properties carry it in UTC, the
  // package's entries as the local time.
  const TLocalTime time{2025, 3, 7, 0, 30, 14, 60};
  SetFixedLocalTime(time);
  TCalcResults results;
  std::string error;
  const std::string folder = prefix + "_slike";
  const TReportImages images = ReportPicturePaths(folder, "kv", TPictureFormat::Bitmap);
  TFileContents painted;
  std::string opened;
  SetDocumentOpener([&opened](const std::string& Path, std::string&) {
    opened = Path;
    return true;
  });
  RegisterBuiltInWordServer();
  if (!RunCalculation(input, TMethod::Optimisation, results, error) || !MakeFolder(folder, error) ||
      !WriteReportPictures(results, images, TPictureFormat::Bitmap, painted, error) ||
      !WriteWordReport(results, images, painted, WordReportFileName(prefix + ".doc"), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  TExpectation expected;
  WriteCalculationReport(expected, *results.Design, images);
  const json out = {{"header", Shown(WordHeaderText(input))},
                    {"title", WordDocumentTitle(input)},
                    {"creator", std::string(kProgramName) + " " + kProgramVersion},
                    {"time_utc", UtcIsoText(time)},
                    {"time_local", {time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second}},
                    {"opened", opened},
                    {"blocks", expected.Blocks}};
  std::ofstream(prefix + ".expected.json") << out.dump(1);
  return 0;
}
