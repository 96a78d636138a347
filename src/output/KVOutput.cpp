// The file writers of one project and the file names made from user text.

#include "output/KVOutput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
#include "platform/HandOver.h"
#include "platform/SafeFile.h"
#include "report/KVWord.h"

namespace kv {

namespace {

// The report pictures are painted to print sharp at the width the report places
// them (more pixels to the inch where the page makes a picture smaller).
constexpr double kPictureDpi = 300;
constexpr double kCmPerInch = 2.54;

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
  return {JoinPath(Folder, Stem + "_logo" + ext),
          JoinPath(Folder, Stem + "_geometrija" + ext),
          JoinPath(Folder, Stem + "_stm" + ext),
          JoinPath(Folder, Stem + "_armatura" + ext),
          {}};
}

TReportImages ReportPicturePaths(const std::string& Folder, const std::string& Stem, TPictureFormat Format,
                                 const TCalcResults& Results) {
  TReportImages images = ReportPicturePaths(Folder, Stem, Format);
  if (!Results.Design) return images;
  const std::string ext = Format == TPictureFormat::Png ? ".png" : ".bmp";
  for (const std::size_t i : GoverningOtherCombinations(*Results.Design)) {
    const std::string& name = Results.Design->Combinations[i]->Combination.Name;
    images.OtherStmModels.push_back({name, JoinPath(Folder, Stem + "_stm_" + name + ext)});
  }
  return images;
}

std::vector<std::string> ReportPictureList(const TReportImages& Images) {
  std::vector<std::string> list = {Images.Logo, Images.Geometry, Images.StmModel, Images.Reinforcement};
  for (const TCombinationPicture& picture : Images.OtherStmModels)
    list.push_back(picture.Path);
  return list;
}

const TDrawing* CombinationStmDrawing(const TCalcResults& Results, const std::string& Name) {
  const TSolvedCombination* combination = Results.Combination(Name);
  return combination ? combination->StmDrawing.get() : nullptr;
}

namespace {

// The reinforcement sheet is placed 25 cm wide, or narrower where that would make it taller
// than its page allows; it is painted at the width it is placed at, for 300 pixels to the inch.
double ReinforcementPictureCm(const TDrawing& Drawing) {
  double minX, minY, maxX, maxY;
  Drawing.GetExtents(minX, minY, maxX, maxY);
  const double width = maxX - minX, height = maxY - minY;
  if (!(width > 0) || !(height > 0)) return kReportReinforcementCm;
  return std::min(kReportReinforcementCm, kReportReinforcementHeightCm * width / height);
}

}  // namespace

int ReportPictureWidth(double WidthCm) {
  return static_cast<int>(std::lround(WidthCm / kCmPerInch * kPictureDpi));
}

bool WriteReportPictures(const TCalcResults& Results, const TReportImages& Paths, TPictureFormat Format,
                         TFileContents& Painted, std::string& Error) {
  // Painting and compressing are independent per picture and take most of the time of
  // writing a project's files, so the pictures are made side by side, the largest on the
  // calling thread.
  struct TPicture {
    std::function<QImage()> Paint;
    const std::string& Path;
    std::string Bytes = {};
    std::string Error = {};
    bool Encoded = false, Saved = false;
  };
  std::vector<TPicture> pictures = {
      {[&] {
         return RenderDrawingBitmap(
             *Results.ReinforcementDrawing,
             ReportPictureWidth(ReinforcementPictureCm(*Results.ReinforcementDrawing)));
       },
       Paths.Reinforcement},
      {[&] {
         return RenderDrawingBitmap(*Results.Combinations.front().StmDrawing,
                                    ReportPictureWidth(kReportStmCm));
       },
       Paths.StmModel},
      {[&] { return RenderDrawingBitmap(*Results.GeometryDrawing, ReportPictureWidth(kReportGeometryCm)); },
       Paths.Geometry},
      {[] {
         const int width = ReportPictureWidth(kReportLogoCm);
         return RenderLogoBitmap(width, width / kReportLogoAspect, true);
       },
       Paths.Logo},
  };
  for (const TCombinationPicture& other : Paths.OtherStmModels) {
    const TDrawing* drawing = CombinationStmDrawing(Results, other.Name);
    // A combination the results do not hold gets an empty picture rather than none.
    pictures.push_back({[drawing] {
                          return drawing ? RenderDrawingBitmap(*drawing, ReportPictureWidth(kReportStmCm))
                                         : RenderDrawingBitmap(TDrawing(), ReportPictureWidth(kReportStmCm));
                        },
                        other.Path});
  }
  const auto make = [Format](TPicture& Picture) {
    const QImage image = Picture.Paint();
    if (Format == TPictureFormat::Png) {
      Picture.Encoded = PngFileBytes(image, Picture.Path, Picture.Bytes, Picture.Error);
    } else {
      Picture.Bytes = BitmapFileBytes(image);
      Picture.Encoded = true;
    }
    Picture.Saved = Picture.Encoded && ReplaceFileContent(Picture.Path, Picture.Bytes, Picture.Error);
  };
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < pictures.size(); ++i)
    helpers.emplace_back(make, std::ref(pictures[i]));
  make(pictures[0]);
  for (std::thread& helper : helpers)
    helper.join();
  bool saved = true;
  for (TPicture& picture : pictures) {
    if (picture.Encoded)
      Painted[picture.Path] = std::make_shared<const std::string>(std::move(picture.Bytes));
    if (!picture.Saved) {
      Error = saved ? picture.Error : Error + " " + picture.Error;
      saved = false;
    }
  }
  return saved;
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
  Copies.OtherStmModels.resize(Pictures.OtherStmModels.size());
  for (std::size_t i = 0; i < Pictures.OtherStmModels.size(); ++i) {
    Copies.OtherStmModels[i].Name = Pictures.OtherStmModels[i].Name;
    copy(Pictures.OtherStmModels[i].Path, Copies.OtherStmModels[i].Path);
  }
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
  WriteCalculationReport(writer, *Results.Design, Images);
  return writer.SaveToFile(Path, Error);
}

std::string WordHeaderText(const TKVInput& Input) {
  return std::string(kProgramName) + " " + kProgramVersion + "  |  " + Input.Project + "  |  " +
         Input.Element;
}

std::string WordDocumentTitle(const TKVInput& Input) {
  if (Input.Project.empty() || Input.Element.empty()) return Input.Project + Input.Element;
  return Input.Project + " - " + Input.Element;
}

std::string WordReportFileName(const std::string& Name) {
  std::string extension = std::filesystem::path(Name).extension().string();
  for (char& ch : extension)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == ".docx") return Name;
  if (extension == ".doc") return Name + "x";
  return Name + ".docx";
}

bool WriteWordReport(const TCalcResults& Results, const TReportImages& Images, const TFileContents& Painted,
                     const std::string& Path, std::string& Error, TWordFailure& Failure) {
  const auto notSaved = [&](const std::string& Reason) {
    Failure = TWordFailure::NotSaved;
    Error = "Word izvještaj nije spremljen: " + Path + " (" + Reason + ")";
    return false;
  };
  const std::vector<std::string> pictures = ReportPictureList(Images);
  // The document takes each picture as painted, never from a file another step wrote
  // (or failed to write): one that was not painted cannot be in it.
  TFileContents handed;
  for (const std::string& picture : pictures)
    if (!picture.empty()) {
      const auto painted = Painted.find(picture);
      if (painted == Painted.end()) return notSaved("slika nije nacrtana: " + picture);
      handed.insert(*painted);
    }
  const THandOver handOver(
      Path, {WordDocumentTitle(Results.Model().Input), std::string(kProgramName) + " " + kProgramVersion},
      std::move(handed));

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
    WriteCalculationReport(*writer, *Results.Design, Images);
    // A document without a picture it should hold is not saved as the report.
    const std::vector<std::string>& placed = writer->PlacedPictures();
    for (const std::string& picture : pictures)
      if (!picture.empty() && std::find(placed.begin(), placed.end(), picture) == placed.end())
        return notSaved("slika nije u dokumentu: " + picture);
    writer->SaveAndShow(Path, WordHeaderText(Results.Model().Input));
  } catch (const TAutoError& e) {
    return notSaved(e.what());
  }
  Failure = TWordFailure::None;
  return true;
}

bool WriteWordReport(const TCalcResults& Results, const TReportImages& Images, const TFileContents& Painted,
                     const std::string& Path, std::string& Error) {
  TWordFailure failure;
  return WriteWordReport(Results, Images, Painted, Path, Error, failure);
}

bool WriteDrawingsDxf(const TCalcResults& Results, const std::string& Path, std::string& Error) {
  return WriteDxf(
      Path, {Results.ReinforcementDrawing.get(), Results.Combinations.front().StmDrawing.get()},
      {0, StackedBelowOffset(*Results.ReinforcementDrawing, *Results.Combinations.front().StmDrawing)},
      Error);
}

bool WriteIfcModel(const TCalcResults& Results, const std::string& Path, std::string& Error) {
  return WriteIfc(Path, *Results.Design, Error);
}

}  // namespace kv
