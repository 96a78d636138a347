// The window on a desktop whose locale writes a decimal comma: what it reads from a
// project file and from its fields, and every file it writes, are as under the C locale.

#include <map>

#include "LocaleSupport.h"
#include "MaskedFiles.h"
#include "WindowTestSupport.h"

namespace kv::test {
namespace {

// What one pass through the window gives: the panel's texts, the results and the files.
struct TWindowPass {
  std::map<std::string, std::string> Texts;
};

class LocaleTest : public TWindowTest {
 protected:
  TWindowPass Pass(const std::string& Locale) {
    TScopedLocale scoped(Locale.c_str());
    EXPECT_TRUE(scoped.Active()) << Locale;
    TWindowPass pass;
    const std::string project = PathOf("ulaz.kvs");
    WriteText(project,
              "[Geometrija]\r\nL=7255\r\nH=3100\r\n[Opterecenje]\r\ngk_gore=80.750\r\nqk_gore=20.25\r\n"
              "gamaG=1.350\r\n[Sile]\r\nBroj=1\r\nx1=2000\r\nc1=300.5\r\nGk1=450.5\r\nQk1=100.25\r\n");
    Dialogs.Answer(project);
    Click(Ui().OpenButton);
    pass.Texts["gamma,G field"] = Ui().EditGammaG->text().toStdString();
    pass.Texts["L field"] = Ui().EditL->text().toStdString();
    Type(Ui().EditGammaQ, "1,45");
    Type(Ui().EditCover, "3.5");
    Click(Ui().CalculateButton);
    pass.Texts["status"] = Masked(Status());
    pass.Texts["results"] = Ui().MemoResults->toPlainText().toStdString();
    for (const char* name : {"izlaz.kvs", "izlaz.dxf", "izlaz.ifc"}) {
      const std::string path = PathOf(Locale + "_" + name);
      Dialogs.Answer(path);
      const std::string ending = std::string(name).substr(6);
      Click(ending == "kvs" ? Ui().SaveButton : ending == "dxf" ? Ui().DxfButton : Ui().IfcButton);
      pass.Texts[name] = Masked(FileText(path));
    }
    return pass;
  }
};

TEST_F(LocaleTest, ReadsAndWritesAsUnderTheCLocale) {
  const TWindowPass underC = Pass("C");
  EXPECT_EQ(underC.Texts.at("gamma,G field"), "1,35");
  EXPECT_EQ(underC.Texts.at("L field"), "725,5");
  EXPECT_NE(underC.Texts.at("izlaz.kvs").find("gamaQ=1.450"), std::string::npos);
  EXPECT_NE(underC.Texts.at("izlaz.dxf").find("SECTION\r\n"), std::string::npos);
  EXPECT_NE(underC.Texts.at("izlaz.ifc").find("IFCBEAM("), std::string::npos);
  for (const char* locale : kCommaLocales) {
    const TWindowPass pass = Pass(locale);
    for (const auto& [what, text] : underC.Texts)
      EXPECT_TRUE(pass.Texts.at(what) == text) << locale << ": " << what << " differs";
  }
  EXPECT_TRUE(Dialogs.Boxes(TAskedKind::Error).empty());
}

}  // namespace
}  // namespace kv::test
