// The report as a Word document: every writer operation becomes a few automation
// calls, by member name, on the word processor registered as "Word.Application"
// (Microsoft Word or the built-in server), typed at its selection. Picture widths
// and margins are centimetres, handed over as points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Automation.h"
#include "report/KVReportCore.h"

namespace kv {

class TWordWriter : public TReportWriter {
 public:
  // Starts the word processor, invisible, with a new document: margins 2.0 cm top
  // and bottom, 2.2 cm left, 1.8 cm right; Normal style Calibri 10 pt, 3 pt after.
  // Raises TAutoError when the word processor cannot be started.
  TWordWriter();

  void Title(const std::string& Text) override;
  void Heading1(const std::string& Text) override;
  void Heading2(const std::string& Text) override;
  void Paragraph(const std::string& Text) override;
  void Equation(const std::string& Text) override;
  void Check(const std::string& Text, bool Ok) override;
  // Nothing for an empty name or a file that neither exists nor was handed over in
  // memory (platform/HandOver.h).
  void Image(const std::string& FileName, double WidthCm) override;
  void Table(const std::vector<std::string>& Cells, int Columns) override;
  // A new section on a new page, landscape to the end of the document.
  void BeginLandscape() override;
  void PageBreak() override;

  // Page header (8 pt) and centred page numbers, errors of which are ignored; saved
  // under FileName unless it is empty; then the word processor is shown. Any other
  // error, a failed save among them, raises TAutoError.
  void SaveAndShow(const std::string& FileName, const std::string& HeaderText);

  // The common body of Title and Paragraph: Normal style, Size in points when above
  // 0, Colour as a Word colour value when not negative.
  void WriteStyledParagraph(const std::string& Text, int Size, bool Bold, int Colour);

  // The pictures placed in the document so far, by the names Image was given.
  const std::vector<std::string>& PlacedPictures() const { return Placed; }

 private:
  // The common body of Heading1 and Heading2 in the word processor's Style.
  void WriteHeading(const std::string& Text, int Style);

  TAutoValue WordApp;
  TAutoValue Doc;
  TAutoValue Sel;
  std::vector<std::string> Placed;
};

// Report text with its markup rendered for the word processor: tokens as their
// characters, "@" as the diameter sign Ø; runs of UTF-8 between them converted as
// they are, or read as Windows-1250 when they are not UTF-8.
std::u16string MarkupToWide(std::string_view Text);

// Centimetres as points (28.3465 to the centimetre).
TAutoValue CmToPoints(double Cm);

}  // namespace kv
