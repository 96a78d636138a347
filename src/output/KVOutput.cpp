// The file writers of one project and the file names made from user text.

#include "output/KVOutput.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "canvas/KVCanvas.h"
#include "canvas/KVPictureFile.h"
#include "exchange/KVDxf.h"
#include "exchange/KVIfc.h"
#include "platform/CodePage.h"
#include "platform/SafeFile.h"
#include "report/KVWord.h"

namespace kv {

namespace {

// Sizes of the report pictures in pixels: larger drawings get more pixels so that
// their texts stay legible; the logo is a fixed banner.
constexpr int kLogoWidth = 900, kLogoHeight = 150;
constexpr int kGeometryWidth = 2000;
constexpr int kStmWidth = 2400;
constexpr int kReinforcementWidth = 3200;

bool IsUnsafeInFileName(char32_t Ch) {
  return Ch < 32 || Ch == 127 || (Ch >= 0x80 && Ch < 0xA0) || Ch == U'/' || Ch == U'\\' || Ch == U':' ||
         Ch == U'*' || Ch == U'?' || Ch == U'"' || Ch == U'<' || Ch == U'>' || Ch == U'|' || Ch == 0xFFFD;
}

std::string JoinPath(const std::string& Folder, const std::string& Name) {
  return (std::filesystem::path(Folder) / Name).string();
}

// Copies one picture, unless it is the target itself; false with Error when it could not.
bool CopyPicture(const std::string& From, const std::string& To, std::string& Error) {
  std::error_code ec;
  // An error here (the copy does not exist yet, or cannot be compared) leaves the
  // question to the copying, which reports what really fails.
  if (std::filesystem::equivalent(From, To, ec)) return true;
  std::string bytes;
  return ReadFileContent(From, bytes, Error) && ReplaceFileContent(To, bytes, Error);
}

}  // namespace

std::string SafeFileStem(std::string_view Text) {
  std::u32string chars = Utf8ToCodePoints(Text);
  for (char32_t& ch : chars)
    if (IsUnsafeInFileName(ch)) ch = U'_';
  // A leading dot hides the file, and "." or ".." would name a folder.
  if (!chars.empty() && chars.front() == U'.') chars.front() = U'_';
  std::string stem;
  for (const char32_t ch : chars) {
    std::string letter;
    AppendUtf8(letter, ch);
    if (stem.size() + letter.size() > kMaxStemBytes) break;
    stem += letter;
  }
  return stem.empty() ? std::string("projekt") : stem;
}

std::string ElementFileStem(std::string_view Element) {
  std::string stem(Element);
  for (char& ch : stem)
    if (ch == ' ') ch = '_';
  return SafeFileStem(stem);
}

TReportImages ReportPicturePaths(const std::string& Folder, const std::string& Stem, TPictureFormat Format) {
  const std::string ext = Format == TPictureFormat::Png ? ".png" : ".bmp";
  return {JoinPath(Folder, Stem + "_logo" + ext), JoinPath(Folder, Stem + "_geometrija" + ext),
          JoinPath(Folder, Stem + "_stm" + ext), JoinPath(Folder, Stem + "_armatura" + ext)};
}

bool WriteReportPictures(const TCalcResults& Results, const TReportImages& Paths, TPictureFormat Format,
                         std::string& Error) {
  // Painting and compressing are independent per picture and take most of the time of
  // writing a project's files, so the four are made side by side, the largest on the
  // calling thread.
  struct TPicture {
    std::function<QImage()> Paint;
    const std::string& Path;
    std::string Error = {};
    bool Saved = false;
  };
  TPicture pictures[] = {
      {[&] { return RenderDrawingBitmap(*Results.ReinforcementDrawing, kReinforcementWidth); },
       Paths.Reinforcement},
      {[&] { return RenderDrawingBitmap(*Results.StmDrawing, kStmWidth); }, Paths.StmModel},
      {[&] { return RenderDrawingBitmap(*Results.GeometryDrawing, kGeometryWidth); }, Paths.Geometry},
      {[] { return RenderLogoBitmap(kLogoWidth, kLogoHeight, true); }, Paths.Logo},
  };
  const auto make = [Format](TPicture& Picture) {
    const QImage image = Picture.Paint();
    Picture.Saved = Format == TPictureFormat::Png ? SavePngFile(image, Picture.Path, Picture.Error)
                                                  : SaveBitmapFile(image, Picture.Path, Picture.Error);
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < std::size(pictures); ++i)
    helpers.emplace_back(make, std::ref(pictures[i]));
  make(pictures[0]);
  for (std::thread& helper : helpers)
    helper.join();
  for (const TPicture& picture : pictures)
    if (!picture.Saved) {
      Error = picture.Error;
      return false;
    }
  return true;
}

bool CopyReportPictures(const TReportImages& Pictures, const std::string& Folder, TReportImages& Copies,
                        std::string& Error) {
  bool copied = true;
  const auto copy = [&](const std::string& From, std::string& To) {
    To = JoinPath(Folder, std::filesystem::path(From).filename().string());
    std::string error;
    if (!CopyPicture(From, To, error) && copied) {
      copied = false;
      Error = error;
    }
  };
  copy(Pictures.Logo, Copies.Logo);
  copy(Pictures.Geometry, Copies.Geometry);
  copy(Pictures.StmModel, Copies.StmModel);
  copy(Pictures.Reinforcement, Copies.Reinforcement);
  return copied;
}

bool WriteTextReport(const TCalcResults& Results, const std::string& Path, std::string& Error) {
  std::string text;
  for (const std::string& line : Results.ReportLines)
    text += line + "\n";
  return ReplaceFileContent(Path, text, Error);
}

bool WriteHtmlReport(const TCalcResults& Results, const TReportImages& Images, const std::string& Path,
                     std::string& Error) {
  THtmlWriter writer;
  WriteCalculationReport(writer, *Results.Model, *Results.Design, Images);
  return writer.SaveToFile(Path, Error);
}

std::string WordHeaderText(const TKVInput& Input) {
  return std::string(kProgramName) + " " + kProgramVersion + "  |  " + Input.Project + "  |  " +
         Input.Element;
}

bool WriteWordReport(const TCalcResults& Results, const TReportImages& Images, const std::string& Path,
                     std::string& Error, TWordFailure& Failure) {
  // The writer raises the word processor's errors; they end here as one message.
  std::optional<TWordWriter> writer;
  try {
    writer.emplace();
  } catch (const TAutoError& e) {
    Failure = TWordFailure::NotStarted;
    Error = std::string("Microsoft Word nije dostupan (") + e.what() + ").";
    return false;
  }
  try {
    WriteCalculationReport(*writer, *Results.Model, *Results.Design, Images);
    writer->SaveAndShow(Path, WordHeaderText(Results.Model->Input));
  } catch (const TAutoError& e) {
    Failure = TWordFailure::NotSaved;
    Error = "Word izvještaj nije spremljen: " + Path + " (" + e.what() + ")";
    return false;
  }
  Failure = TWordFailure::None;
  return true;
}

bool WriteWordReport(const TCalcResults& Results, const TReportImages& Images, const std::string& Path,
                     std::string& Error) {
  TWordFailure failure;
  return WriteWordReport(Results, Images, Path, Error, failure);
}

bool WriteDrawingsDxf(const TCalcResults& Results, const std::string& Path, std::string& Error) {
  return WriteDxf(Path, {Results.ReinforcementDrawing.get(), Results.StmDrawing.get()},
                  {0, StackedBelowOffset(*Results.ReinforcementDrawing, *Results.StmDrawing)}, Error);
}

bool WriteIfcModel(const TCalcResults& Results, const std::string& Path, std::string& Error) {
  return WriteIfc(Path, *Results.Design, Error);
}

}  // namespace kv
