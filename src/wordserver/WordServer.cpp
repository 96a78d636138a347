// The automation objects of the built-in word processor. Each object is a table of
// members over the document they edit; formatting objects (Font, ParagraphFormat,
// PageSetup, Range) reach their targets through a function called at every member
// call, so they follow the insertion point and never hold a pointer into the document.
#include "wordserver/WordServer.h"

#include <atomic>
#include <functional>
#include <utility>

#include "platform/AutomationServer.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/HandOver.h"
#include "platform/SafeFile.h"
#include "platform/System.h"
#include "wordserver/WordDocument.h"
#include "wordserver/WordPicture.h"

namespace kv {
namespace {

using namespace kv::word;

// Limits of the word processor's object model.
constexpr double kMaxLength = 1584;  // points (22 inches): margins, indents, spacing, picture sizes
// The range that Font.Size is held to.
constexpr double kMinFontSize = 1, kMaxFontSize = 1638;
// Bounds for the row and column counts given to Tables.Add.
constexpr int kMaxTableRows = 32767, kMaxTableColumns = 63;
// ChangePages rejects any margin or orientation change that would leave less than this much width
// or height for text; 36 points is half an inch.
constexpr double kMinTextArea = 36;       // points left for text across and down a page
// 72 points per inch divided by 96 pixels per inch gives 0.75, so a 200×100 pixel picture starts
// at 150×75 points.
constexpr double kPointsPerPixel = 0.75;  // a picture's first size: its pixels at 96 per inch

// Word's numbers that only the word processor's side needs.
constexpr int kMoveOnly = 0;
// The alignment that PageNumbers.Add uses when its first argument is left out.
constexpr int kPageNumberRight = 2;

using TObjectRef = std::shared_ptr<TServerObject>;

TObjectRef NewObject(std::string Name) {
  return std::make_shared<TServerObject>(std::move(Name), "ugrađeni Word");
}

// ---- Values ----

double Length(const TAutoValue& V) {
  // Every length except LeftIndent is held to 0..kMaxLength, so it can never be negative.
  return Ranged(V.AsDouble(), 0, kMaxLength);
}

int Colour(const TAutoValue& V) {
  const int c = V.AsInteger();
  // kColorAutomatic is returned before the range check, so it is kept whatever its value; every
  // other colour is held to the 24-bit range 0..0xFFFFFF.
  if (c == kColorAutomatic) return c;
  return RangedInt(c, 0, 0xFFFFFF);
}

// Property values go out as UTF-16 text, converted from the UTF-8 kept in the document.
TAutoValue Text(const std::string& Utf8) {
  return Utf8ToUtf16(Utf8);
}

// A field that is not set reads as an empty value instead of a default.
template <class T>
TAutoValue Optional(const std::optional<T>& V) {
  return V ? TAutoValue(*V) : TAutoValue();
}

// Strings are converted to UTF-16 here rather than wrapped as they are.
TAutoValue Optional(const std::optional<std::string>& V) {
  return V ? Text(*V) : TAutoValue();
}

// An alignment reads as its integer value.
TAutoValue Optional(const std::optional<TAlignment>& V) {
  return V ? TAutoValue(static_cast<int>(*V)) : TAutoValue();
}

// The built-in style a style number names: Normal -1, Heading 1 -2, Heading 2 -3.
TStyleId StyleOf(const TAutoValue& V) {
  // The assert keeps the three style numbers consecutive, so subtracting from kWordStyleNormal
  // maps them onto 0..kStyleCount-1: -1 gives 0, -2 gives 1 and -3 gives 2.
  static_assert(kWordStyleHeading2 == kWordStyleNormal - (kStyleCount - 1));
  return static_cast<TStyleId>(kWordStyleNormal -
                               RangedInt(V.AsInteger(), kWordStyleHeading2, kWordStyleNormal));
}

// This is the inverse of StyleOf: style id 2 gives -1 - 2 = -3.
int StyleNumber(TStyleId Style) {
  return kWordStyleNormal - static_cast<int>(Style);
}

TOrientation OrientationOf(const TAutoValue& V) {
  // The number is first held to the portrait..landscape range, and only the landscape value
  // selects Landscape.
  return RangedInt(V.AsInteger(), kWordPortrait, kWordLandscape) == kWordLandscape ? TOrientation::Landscape
                                                                                   : TOrientation::Portrait;
}

int OrientationNumber(TOrientation Orientation) {
  return Orientation == TOrientation::Landscape ? kWordLandscape : kWordPortrait;
}

// ---- Formatting objects ----

// Targets of a formatting object; Write is true when the call changes them.
template <class T>
using TTargets = std::function<std::vector<T*>(bool Write)>;

// The targets of one part of each target: the fonts of cells, a header's paragraph format.
template <class T, class Part>
TTargets<Part> PartTargets(TTargets<T> Targets, Part T::*Member) {
  // The outer targets are called again on every use, so the parts follow the current state of the
  // document, and Write is passed on so that outer targets can react to a change (a header becomes
  // defined).
  return [targets = std::move(Targets), Member](bool Write) {
    std::vector<Part*> parts;
    for (T* t : targets(Write))
      parts.push_back(&(t->*Member));
    return parts;
  };
}

// A formatting field, read from the first target and written to all.
template <class T, class Field>
THandler FieldProperty(TTargets<T> Targets, std::optional<Field> T::*Member,
                       std::function<Field(const TAutoValue&)> Convert) {
  // The value is read only from the first target, so on a row or a table it shows the first cell's
  // value.
  return Property([=] { return Optional(Targets(false).front()->*Member); },
                  [=](const TAutoValue& V) {
                    // Convert runs once, before any target is touched, so a conversion that throws
                    // leaves every target unchanged.
                    const Field value = Convert(V);
                    for (T* t : Targets(true))
                      t->*Member = value;
                  });
}

TObjectRef FontObject(TTargets<TCharFormat> Targets) {
  TObjectRef o = NewObject("Font");
  o->On("Name", FieldProperty<TCharFormat, std::string>(Targets, &TCharFormat::Name, [](const TAutoValue& V) {
          return Utf16ToUtf8(V.AsText());
        }));
  o->On("Size", FieldProperty<TCharFormat, double>(Targets, &TCharFormat::Size, [](const TAutoValue& V) {
          return Ranged(V.AsDouble(), kMinFontSize, kMaxFontSize);
        }));
  o->On("Bold", FieldProperty<TCharFormat, bool>(Targets, &TCharFormat::Bold,
                                                 [](const TAutoValue& V) { return V.AsBool(); }));
  o->On("Color", FieldProperty<TCharFormat, int>(Targets, &TCharFormat::Color, Colour));
  // Back to the formatting of the style.
  o->On("Reset", Method(0, 0, [Targets](const TMemberCall&) {
          // Each target gets a default-constructed TCharFormat, which replaces all four fields at
          // once.
          for (TCharFormat* t : Targets(true))
            *t = TCharFormat();
          return TAutoValue();
        }));
  return o;
}

TObjectRef ParagraphFormatObject(TTargets<TParaFormat> Targets) {
  TObjectRef o = NewObject("ParagraphFormat");
  o->On("LeftIndent",
        FieldProperty<TParaFormat, double>(Targets, &TParaFormat::LeftIndent, [](const TAutoValue& V) {
          // Unlike the other lengths, the left indent may be negative, down to -kMaxLength.
          return Ranged(V.AsDouble(), -kMaxLength, kMaxLength);
        }));
  o->On("SpaceAfter", FieldProperty<TParaFormat, double>(Targets, &TParaFormat::SpaceAfter, Length));
  o->On("Alignment",
        FieldProperty<TParaFormat, TAlignment>(Targets, &TParaFormat::Alignment, [](const TAutoValue& V) {
          // The number is held to 0..3 before the cast, so no value outside those four reaches
          // TAlignment.
          return static_cast<TAlignment>(RangedInt(V.AsInteger(), 0, 3));
        }));
  return o;
}

// A range of text that is not the insertion point: a table, a row, a cell, a header.
// Text is null where the range's text cannot be replaced as a whole.
struct TRangeTargets {
  // Returns a pointer to the text to read or write; Write is true when the text is about to be
  // replaced.
  std::function<std::string*(bool Write)> Text;
  TTargets<TCharFormat> Font;
  TTargets<TParaFormat> Paragraph;
};

TObjectRef RangeObject(TRangeTargets Targets) {
  TObjectRef o = NewObject("Range");
  o->On("Text", Property(
                    [Targets] {
                      // Ranges that have no Text function, a whole table or a row, read as an
                      // empty value.
                      std::string* text = Targets.Text ? Targets.Text(false) : nullptr;
                      return text ? Text(*text) : TAutoValue();
                    },
                    [Targets](const TAutoValue& V) {
                      // Writing to such a range throws, so a table's or row's text is never
                      // replaced as a whole.
                      if (!Targets.Text)
                        throw TAutoError("tekst se može upisati samo u ćeliju, zaglavlje ili podnožje.");
                      *Targets.Text(true) = Utf16ToUtf8(V.AsText());
                    }));
  // A fresh Font or ParagraphFormat object is built on each access from the same target functions,
  // so nothing goes stale.
  o->On("Font", Child([Targets] { return FontObject(Targets.Font); }));
  o->On("ParagraphFormat", Child([Targets] { return ParagraphFormatObject(Targets.Paragraph); }));
  return o;
}

// Applies a change to every page setup, or to none when one of them would leave
// less than kMinTextArea for the text.
void ChangePages(const std::vector<TPageSetup*>& Pages, const std::function<void(TPageSetup&)>& Change) {
  // The changes are made on copies: each page is changed and checked in turn, and the first one
  // that fails throws before any real page is written. For example, a height of 842 with margins
  // of 72 and 740 leaves 30 < 36 and rejects the whole change.
  std::vector<TPageSetup> changed;
  for (const TPageSetup* p : Pages) {
    changed.push_back(*p);
    Change(changed.back());
    const TPageSetup& c = changed.back();
    if (c.TextWidth() < kMinTextArea || c.PageHeight - c.TopMargin - c.BottomMargin < kMinTextArea)
      throw TAutoError("margine ne ostavljaju mjesta tekstu.");
  }
  // The copies are written back only once every page has passed.
  for (std::size_t i = 0; i < Pages.size(); ++i)
    *Pages[i] = changed[i];
}

TObjectRef PageSetupObject(TTargets<TPageSetup> Targets) {
  TObjectRef o = NewObject("PageSetup");
  using TMargin = double TPageSetup::*;
  // The four margins share one getter and setter, chosen by member pointer.
  for (const auto& [name, member] : {std::pair<const char*, TMargin>{"TopMargin", &TPageSetup::TopMargin},
                                     {"BottomMargin", &TPageSetup::BottomMargin},
                                     {"LeftMargin", &TPageSetup::LeftMargin},
                                     {"RightMargin", &TPageSetup::RightMargin}})
    o->On(name, Property([Targets, member = member] { return TAutoValue(Targets(false).front()->*member); },
                         [Targets, member = member](const TAutoValue& V) {
                           const double value = Length(V);
                           // The value is held by Length first, then applied to each target page
                           // all or nothing through ChangePages.
                           ChangePages(Targets(true), [&](TPageSetup& p) { p.*member = value; });
                         }));
  o->On("Orientation",
        Property([Targets] { return TAutoValue(OrientationNumber(Targets(false).front()->Orientation)); },
                 [Targets](const TAutoValue& V) {
                   const TOrientation orientation = OrientationOf(V);
                   ChangePages(Targets(true), [&](TPageSetup& p) {
                     // Width and height are swapped only on a real change, so setting the same
                     // orientation twice does not turn the page back; the swapped size still goes
                     // through the text-area check.
                     if (p.Orientation != orientation) std::swap(p.PageWidth, p.PageHeight);
                     p.Orientation = orientation;
                   });
                 }));
  return o;
}

// ---- Tables ----

TTargets<TCell> CellsOf(std::shared_ptr<TTable> Table, int Row, int Column) {
  // A Row or Column of 0 matches every row or column, and cells come in row-major order; for
  // example, Row 2 and Column 0 on a 3×4 table give (2,1) to (2,4). The captured shared_ptr keeps
  // the table alive while any of these functions exists.
  return [=](bool) {
    std::vector<TCell*> cells;
    for (int r = 1; r <= Table->Rows; ++r)
      for (int c = 1; c <= Table->Columns; ++c)
        if ((Row == 0 || r == Row) && (Column == 0 || c == Column)) cells.push_back(&Table->Cell(r, c));
    return cells;
  };
}

// The range of the cells of a table (Row and Column 0), a row (Column 0) or one cell.
TObjectRef CellRange(std::shared_ptr<TTable> Table, int Row, int Column) {
  const TTargets<TCell> cells = CellsOf(Table, Row, Column);
  TRangeTargets targets;
  // Only a single cell has text that can be replaced as a whole.
  if (Row > 0 && Column > 0)
    targets.Text = [Table, Row, Column](bool) { return &Table->Cell(Row, Column).Text; };
  targets.Font = PartTargets(cells, &TCell::Font);
  targets.Paragraph = PartTargets(cells, &TCell::Paragraph);
  return RangeObject(std::move(targets));
}

TObjectRef RowObject(std::shared_ptr<TTable> Table, int Row) {
  TObjectRef o = NewObject("Row");
  o->On("Range", Child([=] { return CellRange(Table, Row, 0); }));
  o->On("Shading", Child([=] {
          TObjectRef shading = NewObject("Shading");
          shading->On("BackgroundPatternColor",
                      FieldProperty<TCell, int>(CellsOf(Table, Row, 0), &TCell::Shading, Colour));
          return shading;
        }));
  // Row counts from 1, while HeadingRows counts from 0; Rows.Item holds Row to 1..Rows before
  // calling here.
  const auto index = static_cast<std::size_t>(Row - 1);
  o->On("HeadingFormat", Property([=] { return TAutoValue(Table->HeadingRows[index]); },
                                  [=](const TAutoValue& V) { Table->HeadingRows[index] = V.AsBool(); }));
  return o;
}

TObjectRef TableObject(std::shared_ptr<TTable> Table) {
  TObjectRef o = NewObject("Table");
  o->On("Borders", Child([=] {
          TObjectRef borders = NewObject("Borders");
          borders->On("Enable", Property([=] { return TAutoValue(Table->Borders); },
                                         [=](const TAutoValue& V) { Table->Borders = V.AsBool(); }));
          return borders;
        }));
  o->On("Range", Child([=] { return CellRange(Table, 0, 0); }));
  o->On("Cell", Method(2, 2, [=](const TMemberCall& C) {
          // Both indices are held to the table's current size before the Cell object captures
          // them.
          const int row = RangedInt(C.Arg(0).AsInteger(), 1, Table->Rows);
          const int column = RangedInt(C.Arg(1).AsInteger(), 1, Table->Columns);
          TObjectRef cell = NewObject("Cell");
          cell->On("Range", Child([=] { return CellRange(Table, row, column); }));
          return TAutoValue(cell);
        }));
  o->On("Rows", Child([=] {
          TObjectRef rows = NewObject("Rows");
          rows->On("Item", Method(1, 1, [=](const TMemberCall& C) {
                     return TAutoValue(RowObject(Table, RangedInt(C.Arg(0).AsInteger(), 1, Table->Rows)));
                   }));
          rows->On("Count", Property([=] { return TAutoValue(Table->Rows); }, nullptr));
          return rows;
        }));
  o->On("AutoFitBehavior", Method(1, 1, [=](const TMemberCall& C) {
          // The number is held to 0..2 before the cast to TAutoFit.
          Table->AutoFit = static_cast<TAutoFit>(RangedInt(C.Arg(0).AsInteger(), 0, 2));
          return TAutoValue();
        }));
  return o;
}

// The insertion point's range, which only says where a table goes.
class TInsertionPoint final : public TAutoDispatch {
 public:
  // The document is kept so that Tables.Add can check that the point belongs to its own document.
  explicit TInsertionPoint(std::shared_ptr<TDocument> Doc) : Doc(std::move(Doc)) {}
  // Every member call throws; this object is only useful as the first argument of Tables.Add.
  TAutoValue Invoke(TAutoInvoke, std::string_view Member, const TAutoArgs&) override {
    throw TAutoError("Range." + std::string(Member) + ": ugrađeni Word ne poznaje taj član točke umetanja.");
  }
  std::shared_ptr<TDocument> Doc;
};

// ---- Sections ----

THeaderFooter& HeaderOrFooter(TDocument& Doc, std::size_t Section, bool Header) {
  // Section is a 0-based index into Doc.Sections, looked up on each call rather than kept as a
  // reference.
  TSection& s = Doc.Sections[Section];
  return Header ? s.Header : s.Footer;
}

TObjectRef HeaderFooterObject(std::shared_ptr<TDocument> Doc, std::size_t Section, bool Header) {
  // Whatever changes a header or footer makes it the section's own.
  auto part = [=](bool Write) -> THeaderFooter& {
    THeaderFooter& hf = HeaderOrFooter(*Doc, Section, Header);
    if (Write) hf.Defined = true;
    return hf;
  };
  // A one-element target list lets PartTargets reach the header's Font and Paragraph.
  const TTargets<THeaderFooter> parts = [part](bool Write) {
    return std::vector<THeaderFooter*>{&part(Write)};
  };
  TObjectRef o = NewObject(Header ? "Header" : "Footer");
  TRangeTargets targets;
  targets.Text = [part](bool Write) { return &part(Write).Text; };
  targets.Font = PartTargets(parts, &THeaderFooter::Font);
  targets.Paragraph = PartTargets(parts, &THeaderFooter::Paragraph);
  o->On("Range", Child([targets] { return RangeObject(targets); }));
  o->On("PageNumbers", Child([=] {
          TObjectRef numbers = NewObject("PageNumbers");
          numbers->On(
              "Add", Method(0, 2, [=](const TMemberCall& C) {
                const TAutoValue alignment = C.Arg(0), firstPage = C.Arg(1);
                // With no argument the numbers go on the right; otherwise the number is held to
                // 0..2.
                const int a = alignment.IsEmpty() ? kPageNumberRight : RangedInt(alignment.AsInteger(), 0, 2);
                part(true).PageNumbers = static_cast<TAlignment>(a);
                // The flag belongs to the section, not to the header or footer, so Add on either
                // one sets it. It is true only when a second argument is given and is false.
                Doc->Sections[Section].NoNumberOnFirstPage = !firstPage.IsEmpty() && !firstPage.AsBool();
                return TAutoValue();
              }));
          return numbers;
        }));
  return o;
}

TObjectRef HeadersFooters(std::shared_ptr<TDocument> Doc, std::size_t Section, bool Header) {
  TObjectRef o = NewObject(Header ? "Headers" : "Footers");
  o->On("Item", Method(1, 1, [=](const TMemberCall& C) {
          // The index goes through RangedInt with the primary value as both bounds, and its result
          // is discarded; any call that gets past it returns the same header or footer.
          RangedInt(C.Arg(0).AsInteger(), kWordHeaderFooterPrimary, kWordHeaderFooterPrimary);
          return TAutoValue(HeaderFooterObject(Doc, Section, Header));
        }));
  return o;
}

TObjectRef SectionObject(std::shared_ptr<TDocument> Doc, std::size_t Section) {
  TObjectRef o = NewObject("Section");
  o->On(
      "PageSetup", Child([=] {
        // This section's page only, whereas Document.PageSetup targets every section.
        return PageSetupObject([=](bool) { return std::vector<TPageSetup*>{&Doc->Sections[Section].Page}; });
      }));
  o->On("Headers", Child([=] { return HeadersFooters(Doc, Section, true); }));
  o->On("Footers", Child([=] { return HeadersFooters(Doc, Section, false); }));
  return o;
}

// ---- Selection ----

TObjectRef InlineShapeObject(std::shared_ptr<TPicture> Picture) {
  TObjectRef o = NewObject("InlineShape");
  // True reads as -1 and false as 0.
  o->On("LockAspectRatio", Property([=] { return TAutoValue(Picture->LockAspectRatio ? -1 : 0); },
                                    [=](const TAutoValue& V) { Picture->LockAspectRatio = V.AsBool(); }));
  // With the aspect ratio locked, one side drags the other along.
  o->On("Width", Property([=] { return TAutoValue(Picture->Width); },
                          [=](const TAutoValue& V) {
                            const double width = Ranged(V.AsDouble(), 1, kMaxLength);
                            // The height is scaled by the old width before the width is replaced;
                            // for example, a 200×100 picture set to width 100 gets height 100 ×
                            // 100/200 = 50.
                            if (Picture->LockAspectRatio) Picture->Height *= width / Picture->Width;
                            Picture->Width = width;
                          }));
  o->On("Height", Property([=] { return TAutoValue(Picture->Height); },
                           [=](const TAutoValue& V) {
                             const double height = Ranged(V.AsDouble(), 1, kMaxLength);
                             // Likewise, the width is scaled by the old height before the height
                             // changes.
                             if (Picture->LockAspectRatio) Picture->Width *= height / Picture->Height;
                             Picture->Height = height;
                           }));
  return o;
}

TObjectRef InlineShapes(std::shared_ptr<TDocument> Doc) {
  TObjectRef o = NewObject("InlineShapes");
  // Embedded as the program handed it over under that name, else from the file as it
  // is now; a linked picture is not offered.
  o->On("AddPicture", Method(1, 3, [=](const TMemberCall& C) {
          // A true second argument asks for a linked picture and is rejected before any file is
          // read.
          if (!C.Arg(1).IsEmpty() && C.Arg(1).AsBool()) throw TAutoError("povezane slike nisu podržane.");
          const std::string name = Utf16ToUtf8(C.Arg(0).AsText());
          TPngPicture png;
          std::string error;
          // The name is looked up among the handed-over files first, and only when nothing was
          // handed over is it read as a file path.
          const std::shared_ptr<const std::string> handed = HandedOverFile(name);
          if (!(handed ? PictureFromBytes(*handed, name, png, error) : LoadPicture(name, png, error)))
            throw TAutoError(error);
          auto picture = std::make_shared<TPicture>();
          // The first size in points comes from the pixel size at kPointsPerPixel.
          picture->Width = png.Width * kPointsPerPixel;
          picture->Height = png.Height * kPointsPerPixel;
          picture->Png = std::move(png.Png);
          // The returned shape shares the TPicture added to the document, so later size changes
          // reach the document.
          Doc->AddPicture(picture);
          return TAutoValue(InlineShapeObject(picture));
        }));
  return o;
}

TObjectRef SelectionObject(std::shared_ptr<TDocument> Doc) {
  TObjectRef o = NewObject("Selection");
  // The style is read from and applied to the current paragraph, through the numbers of StyleOf
  // and StyleNumber.
  o->On("Style", Property([=] { return TAutoValue(StyleNumber(Doc->Current().Style)); },
                          [=](const TAutoValue& V) { Doc->ApplyStyle(StyleOf(V)); }));
  o->On("Font",
        Child([=] { return FontObject([=](bool) { return std::vector<TCharFormat*>{&Doc->Typing}; }); }));
  o->On(
      "ParagraphFormat", Child([=] {
        // Targets the format of the paragraph returned by Current() at the time of each call.
        return ParagraphFormatObject([=](bool) { return std::vector<TParaFormat*>{&Doc->Current().Format}; });
      }));
  o->On("TypeText", Method(1, 1, [=](const TMemberCall& C) {
          Doc->TypeText(Utf16ToUtf8(C.Arg(0).AsText()));
          return TAutoValue();
        }));
  o->On("TypeParagraph", Method(0, 0, [=](const TMemberCall&) {
          Doc->TypeParagraph();
          return TAutoValue();
        }));
  o->On("InlineShapes", Child([=] { return InlineShapes(Doc); }));
  o->On("InsertBreak", Method(0, 1, [=](const TMemberCall& C) {
          // A missing argument means a page break; only the next-page section break and the page
          // break are accepted.
          const int type = C.Arg(0).IsEmpty() ? kWordPageBreak : C.Arg(0).AsInteger();
          if (type == kWordSectionBreakNextPage)
            Doc->InsertSectionBreak();
          else if (type == kWordPageBreak)
            Doc->InsertPageBreak();
          else
            throw TAutoError("vrsta prijeloma " + std::to_string(type) + " nije podržana (2 ili 7).");
          return TAutoValue();
        }));
  // The insertion point is always at the end of the document, which is also the end
  // of its line.
  o->On("EndKey", Method(0, 2, [](const TMemberCall& C) {
          // Both line and story units are accepted, and nothing moves: the method only validates
          // its arguments.
          const int unit = C.Arg(0).IsEmpty() ? kWordUnitLine : C.Arg(0).AsInteger();
          if (unit != kWordUnitLine && unit != kWordUnitStory)
            throw TAutoError("jedinica " + std::to_string(unit) + " nije podržana (5 ili 6).");
          // Any second argument other than kMoveOnly would extend the selection and is rejected.
          if (!C.Arg(1).IsEmpty() && C.Arg(1).AsInteger() != kMoveOnly)
            throw TAutoError("proširivanje odabira nije podržano.");
          return TAutoValue();
        }));
  // Each access makes a new insertion point; Tables.Add compares only its document.
  o->On("Range", Child([=] { return std::make_shared<TInsertionPoint>(Doc); }));
  return o;
}

// ---- Document and application ----

// Saved now, with the properties the program handed over for Path.
void SaveDocument(TDocument& Doc, const std::string& Path) {
  TDocumentProperties properties;
  // Title and Creator come from what was handed over for this path and overwrite the document's
  // own values at every save.
  HandedOverProperties(Path, properties);
  Doc.Title = properties.Title;
  Doc.Creator = properties.Creator;
  Doc.Modified = LocalNow();
  std::string bytes, error;
  // BuildDocx runs first, so when it fails the file is not touched; either failure is thrown with
  // its error text.
  if (!BuildDocx(Doc, bytes, error) || !ReplaceFileContent(Path, bytes, error)) throw TAutoError(error);
}

TObjectRef DocumentObject(std::shared_ptr<TDocument> Doc) {
  TObjectRef o = NewObject("Document");
  o->On("PageSetup", Child([=] {
          // Every section's page is a target, and ChangePages changes all of them or none.
          return PageSetupObject([=](bool) {
            std::vector<TPageSetup*> pages;
            for (TSection& s : Doc->Sections)
              pages.push_back(&s.Page);
            return pages;
          });
        }));
  o->On("Styles", Child([=] {
          TObjectRef styles = NewObject("Styles");
          styles->On("Item", Method(1, 1, [=](const TMemberCall& C) {
                       // Each Item call builds a new Style object whose targets look up
                       // Doc->Styles by this id on every use.
                       const auto id = static_cast<std::size_t>(StyleOf(C.Arg(0)));
                       TObjectRef style = NewObject("Style");
                       style->On("Font", Child([=] {
                                   return FontObject([=](bool) {
                                     return std::vector<TCharFormat*>{&Doc->Styles[id].Font};
                                   });
                                 }));
                       style->On("ParagraphFormat", Child([=] {
                                   return ParagraphFormatObject([=](bool) {
                                     return std::vector<TParaFormat*>{&Doc->Styles[id].Paragraph};
                                   });
                                 }));
                       return TAutoValue(style);
                     }));
          return styles;
        }));
  o->On("Tables", Child([=] {
          TObjectRef tables = NewObject("Tables");
          tables->On("Add", Method(3, 3, [=](const TMemberCall& C) {
                       // The first argument must be a Range taken from this document's Selection;
                       // a point from another document fails the pointer comparison.
                       const auto point = std::dynamic_pointer_cast<TInsertionPoint>(C.Arg(0).AsObject());
                       if (!point || point->Doc != Doc)
                         throw TAutoError("raspon nije točka umetanja ovog dokumenta.");
                       // Row and column counts are held to 1..kMaxTableRows and
                       // 1..kMaxTableColumns.
                       const int rows = RangedInt(C.Arg(1).AsInteger(), 1, kMaxTableRows);
                       const int columns = RangedInt(C.Arg(2).AsInteger(), 1, kMaxTableColumns);
                       return TAutoValue(TableObject(Doc->AddTable(rows, columns)));
                     }));
          return tables;
        }));
  o->On("Sections", Child([=] {
          TObjectRef sections = NewObject("Sections");
          sections->On("Item", Method(1, 1, [=](const TMemberCall& C) {
                         // The count is taken when Item is called, so sections added later are
                         // reachable. The 1-based argument becomes a 0-based index.
                         const int count = static_cast<int>(Doc->Sections.size());
                         return TAutoValue(SectionObject(
                             Doc, static_cast<std::size_t>(RangedInt(C.Arg(0).AsInteger(), 1, count) - 1)));
                       }));
          sections->On("Count",
                       Property([=] { return TAutoValue(static_cast<int>(Doc->Sections.size())); }, nullptr));
          return sections;
        }));
  o->On("SaveAs", Method(1, 1, [=](const TMemberCall& C) {
          const std::string path = Utf16ToUtf8(C.Arg(0).AsText());
          // An empty path is rejected before anything is built or written.
          if (path.empty()) throw TAutoError("naziv datoteke je prazan.");
          SaveDocument(*Doc, path);
          // FullName is set only after SaveDocument returns, so a failed save leaves the earlier
          // path.
          Doc->FullName = path;
          return TAutoValue();
        }));
  return o;
}

// Shows the document: the file it was saved to, or a copy of an unsaved one.
void ShowDocument(TDocument& Doc) {
  std::string path = Doc.FullName;
  if (path.empty()) {
    // In the run's private folder, removed with it when the program ends.
    std::string folder, error;
    if (!ProgramTempFolder(folder, error)) throw TAutoError(error);
    // The name uses the document's number, for example Dokument3.docx. FullName is not updated, so
    // each showing writes a fresh copy.
    path = folder + "/Dokument" + std::to_string(Doc.Number) + ".docx";
    SaveDocument(Doc, path);
  }
  std::string error;
  if (!OpenDocument(path, error)) throw TAutoError(error);
}

struct TApplicationState {
  bool Visible = false;
  std::shared_ptr<TDocument> Active;
};

std::shared_ptr<TAutoDispatch> StartApplication() {
  // The counter is shared by every Application made in this process, so document numbers never
  // repeat; it is atomic because applications may be started from several threads.
  static std::atomic<int> documentsMade{0};
  // Every member closure shares this state, so Visible and the active document are seen by all of
  // them.
  auto state = std::make_shared<TApplicationState>();
  TObjectRef o = NewObject("Application");
  o->On("Visible", Property([=] { return TAutoValue(state->Visible); },
                            [=](const TAutoValue& V) { state->Visible = V.AsBool(); }));
  o->On("Documents", Child([=] {
          TObjectRef documents = NewObject("Documents");
          documents->On("Add", Method(0, 0, [=](const TMemberCall&) {
                          // Add replaces the active document; the previous one lives on only while
                          // objects that hold it remain.
                          state->Active = std::make_shared<TDocument>(++documentsMade);
                          return TAutoValue(DocumentObject(state->Active));
                        }));
          return documents;
        }));
  o->On("Selection", Child([=] {
          // Selection throws until Documents.Add has made a document.
          if (!state->Active) throw TAutoError("nema otvorenog dokumenta.");
          return SelectionObject(state->Active);
        }));
  o->On("Activate", Method(0, 0, [=](const TMemberCall&) {
          // The document is shown only when Visible is true and a document exists; otherwise
          // Activate does nothing.
          if (state->Visible && state->Active) ShowDocument(*state->Active);
          return TAutoValue();
        }));
  return o;
}

}  // namespace

void RegisterBuiltInWordServer() {
  // StartApplication is registered as the factory that creates a new Application object under
  // kWordProgId.
  RegisterAutomationServer(kWordProgId, StartApplication);
}

}  // namespace kv
