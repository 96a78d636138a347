// Painting of drawings and of the logo with QPainter. Shapes are drawn without
// antialiasing so that every pixel lands where the mapping puts it; texts are
// antialiased outlines.

#include "canvas/KVCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "drawing/KVDrawRound.h"
#include "platform/CodePage.h"

namespace kv {

namespace {

// A rectangle narrower or lower than this many pixels shows nothing.
constexpr int kMinViewPixels = 20;
// Texts of this pixel height or less are left out (and cannot be clicked).
constexpr int kMaxHiddenTextPixels = 4;
// The ascent of a text cell, taken as this share of the cell height for baseline anchoring.
constexpr double kAscentShare = 0.85;
// Pixel coordinates are kept inside this range so that odd drawings never overflow.
constexpr double kPixelLimit = 1 << 28;
// Dash pattern of a 1-pixel dashed pen, in pixels: 18 on, 6 off.
const QList<qreal> kDashPattern = {18, 6};
// Enlargement of a dimension text's rectangle for hit testing, in pixels.
constexpr int kHitGrowX = 6;
// The vertical counterpart of kHitGrowX; for example, a text box covering 60 x 20 pixels gives a
// pick rectangle about 72 x 28 pixels.
constexpr int kHitGrowY = 4;

// Colour of every dimension text while editing is on (HotDim >= 0), in place of its entity colour.
const QColor kEditableDimColour(0, 70, 200);
// Colour of the highlighted dimension's text; PaintText sets it after the editable blue, so it
// takes precedence.
const QColor kHotDimColour(200, 0, 0);
const QColor kHotBoxFill(255, 240, 160);
const QColor kHotBoxPen(220, 160, 0);

const char* const kDrawingFontFace = "Arial";
// The logo's face, with an installed humanist sans for systems that lack it.
const QStringList kLogoFontFaces = {"Segoe UI", "DejaVu Sans"};

// Clamping to ±2^28 before the cast keeps the result inside int; for example, 1e12 becomes
// 268435456 instead of an undefined conversion.
int RoundPx(double Value) {
  return static_cast<int>(RoundHalfEven(std::clamp(Value, -kPixelLimit, kPixelLimit)));
}

// Pixel rectangle with exclusive right and bottom edges, as the window system keeps them.
struct TPixRect {
  // Right and Bottom lie one past the last covered pixel, so Right - Left is the width in pixels.
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A filled and outlined rectangle covering Left .. Right - 1 and Top .. Bottom - 1.
QRect OutlinedRect(const TPixRect& R) {
  // A QPainter rectangle with a 1-pixel pen covers width + 1 pixels, hence the -1; Left 10 and
  // Right 20 give QRect(10, ..., 9, ...), whose outline spans x 10 .. 19.
  return QRect(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1);
}

// Layout of one text entity in pixels.
struct TTextLayout {
  QFont Font;
  QString Text;
  QPoint Out;  // top-left corner of the text cell before rotation
  // Measured font ascent; PaintText puts the baseline this far below Out, so the cell's top-left
  // lands exactly on Out.
  int Ascent = 0;
  // Only rotated texts use it; for example, 33.33 degrees becomes 333.3, rounds to 333 and gives
  // 33.3.
  double Angle = 0;
  TPixRect Box;  // the pixels the (possibly rotated) text covers
};

// The drawing font at an em height in pixels; the painter applies any rotation.
QFont DrawingFont(int PixelHeight) {
  QFont font(kDrawingFontFace);
  font.setPixelSize(PixelHeight);
  font.setWeight(QFont::Normal);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferOutline));
  return font;
}

// False when the text is too small to show at this scale.
bool LayoutText(const TEntity& E, const TDrawingFit& Fit, const QPaintDevice* Device, TTextLayout& L) {
  // Text height in drawing units times the fit's scale gives the em height; at scale 1.6, height
  // 2.5 gives 4 pixels and is hidden, while 3.5 gives 6 and is shown.
  const int ph = RoundPx(E.TextHeight * Fit.Scale);
  // A hidden text also gets no hit box, because DimensionHitBoxes relies on this same test.
  if (ph <= kMaxHiddenTextPixels) return false;
  L.Font = DrawingFont(ph);
  L.Text = DrawingTextToWide(E.Text);
  L.Angle = RoundHalfEven(E.Angle * 10) / 10;  // in tenths of a degree, as fonts take it
  // With a device, widths are measured at that device's resolution, so the box matches what is
  // painted there.
  const QFontMetrics fm = Device ? QFontMetrics(L.Font, Device) : QFontMetrics(L.Font);
  const int cx = fm.horizontalAdvance(L.Text);
  const int cy = fm.height();
  L.Ascent = fm.ascent();
  const QPoint P = Fit.Map(E.X1, E.Y1);
  // Below kRotatedTextAngle in size the text is laid out upright; otherwise the box assumes a text
  // running straight up the screen.
  if (std::abs(E.Angle) < kRotatedTextAngle) {
    // For example, anchor x 200 and width 60 give a left edge of 200 for Left, 170 for Centre and
    // 140 for Right.
    const int left = E.HAlign == THAlign::Left     ? P.x()
                     : E.HAlign == THAlign::Centre ? P.x() - cx / 2
                                                   : P.x() - cx;
    // The baseline position uses 0.85 of the cell height, not the measured ascent: with cy 20 the
    // top sits 17 pixels above the anchor; any other alignment anchors the top.
    const int top = E.VAlign == TVAlign::Baseline ? P.y() - RoundPx(kAscentShare * cy)
                    : E.VAlign == TVAlign::Middle ? P.y() - cy / 2
                                                  : P.y();
    L.Out = QPoint(left, top);
    L.Box = {left, top, left + cx, top + cy};
  } else {
    // Turned upright, the cell height lies along x, so vertical alignment shifts the start
    // leftward; for Baseline that shift is 0.85 * cy.
    const int X = E.VAlign == TVAlign::Baseline ? P.x() - RoundPx(kAscentShare * cy)
                  : E.VAlign == TVAlign::Middle ? P.x() - cy / 2
                                                : P.x();
    // The text runs upward from Y, so Centre starts cx / 2 below the anchor and the remaining case
    // starts a full width below it.
    const int Y = E.HAlign == THAlign::Left     ? P.y()
                  : E.HAlign == THAlign::Centre ? P.y() + cx / 2
                                                : P.y() + cx;
    L.Out = QPoint(X, Y);
    // The text covers cx pixels above Y and cy pixels to the right of X.
    L.Box = {X, Y - cx, X + cy, Y};
  }
  return true;
}

void PaintText(QPainter& Canvas, const TEntity& E, const TDrawingFit& Fit, int HotDim) {
  TTextLayout L;
  if (!LayoutText(E, Fit, Canvas.device(), L)) return;
  // Only dimension texts (DimId > 0) are recoloured, and only when editing is on.
  const bool editing = HotDim >= 0 && E.DimId > 0;
  // Requiring HotDim > 0 keeps HotDim 0 from matching the non-dimension texts, whose DimId is 0.
  const bool highlighted = HotDim > 0 && E.DimId == HotDim;
  QColor colour = EntityColour(E.Colour);
  if (editing) colour = kEditableDimColour;
  if (highlighted) {
    Canvas.setPen(QPen(kHotBoxPen, 1));
    Canvas.setBrush(kHotBoxFill);
    // The highlight box reaches 3 pixels beyond the text on the left and right and 1 pixel above
    // and below.
    Canvas.drawRect(OutlinedRect({L.Box.Left - 3, L.Box.Top - 1, L.Box.Right + 3, L.Box.Bottom + 1}));
    colour = kHotDimColour;
  }
  // Save and restore keep the translation and rotation from reaching the next entity.
  Canvas.save();
  Canvas.setFont(L.Font);
  Canvas.setPen(colour);
  Canvas.setBackgroundMode(Qt::TransparentMode);
  Canvas.translate(L.Out);
  if (std::abs(E.Angle) >= kRotatedTextAngle) Canvas.rotate(-L.Angle);
  // Drawing at the ascent below the translated origin puts the cell's top-left at Out, before or
  // after rotation.
  Canvas.drawText(QPoint(0, L.Ascent), L.Text);
  Canvas.restore();
}

QPen EntityPen(const TEntity& E, double PenScale) {
  // Weights under 1 count as 1 and the result is at least one pixel; for example, weight 0.35 at
  // PenScale 2 gives 2 pixels, and weight 0 at scale 0.3 gives 1.
  const int width = std::max(1, RoundPx(std::max(1.0, E.Weight) * PenScale));
  QPen pen(EntityColour(E.Colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // Qt measures dash lengths in pen widths, so only at width 1 do they mean 18 and 6 pixels; wider
  // dashed entities are drawn solid.
  if (E.Dashed && width == 1) pen.setDashPattern(kDashPattern);
  return pen;
}

// Kinds other than text, line, polyline and circle get a pen but draw nothing.
void PaintEntity(QPainter& Canvas, const TEntity& E, const TDrawingFit& Fit, int HotDim, double PenScale) {
  if (E.Kind == kEntText) {
    PaintText(Canvas, E, Fit, HotDim);
    return;
  }
  Canvas.setPen(EntityPen(E, PenScale));
  if (E.Kind == kEntLine) {
    Canvas.drawLine(Fit.Map(E.X1, E.Y1), Fit.Map(E.X2, E.Y2));
  } else if (E.Kind == kEntPolyline) {
    if (E.Points.size() < 2) return;
    QPolygon poly;
    // One extra slot leaves room for the closing point appended below.
    poly.reserve(static_cast<int>(E.Points.size()) + 1);
    for (const TDrawPoint& P : E.Points)
      poly.append(Fit.Map(P.X, P.Y));
    if (E.Filled) {
      Canvas.setBrush(EntityColour(E.FillColour));
      // drawPolygon closes the outline itself and fills with the fill colour, edged with the
      // entity pen.
      Canvas.drawPolygon(poly);
    } else {
      // drawPolyline leaves the shape open, so a closed outline repeats its first point.
      if (E.Closed) poly.append(poly.first());
      Canvas.setBrush(Qt::NoBrush);
      Canvas.drawPolyline(poly);
    }
  } else if (E.Kind == kEntCircle) {
    // A circle is never smaller than a 1-pixel radius, so tiny circles stay visible.
    const int r = std::max(1, RoundPx(E.Radius * Fit.Scale));
    if (E.Filled)
      Canvas.setBrush(EntityColour(E.FillColour));
    else
      Canvas.setBrush(Qt::NoBrush);
    Canvas.drawEllipse(Fit.Map(E.X1, E.Y1), r, r);
  }
}

QImage WhiteBitmap(int Width, int Height) {
  // Zero or negative sizes still give a valid 1 x 1 picture.
  QImage bitmap(std::max(1, Width), std::max(1, Height), QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  return bitmap;
}

}  // namespace

QPoint TDrawingFit::Map(double X, double Y) const {
  return QPoint(RoundPx(PixelX(X)), RoundPx(PixelY(Y)));
}

QColor EntityColour(int Index) {
  // Negative indices bypass the palette entirely.
  if (Index < 0) return QColor(255, 255, 255);
  std::uint8_t R = 0, G = 0, B = 0;
  AciToRgb(Index, R, G, B);
  return QColor(R, G, B);
}

QString ToWideText(const std::string& Text) {
  // A stateless decoder reports any invalid sequence in the whole text; one bad byte rereads the
  // entire text through Cp1250ToUtf8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString wide = utf8(QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())));
  if (utf8.hasError()) wide = QString::fromStdString(Cp1250ToUtf8(Text));
  return wide;
}

QString DrawingTextToWide(const std::string& Text) {
  return ToWideText(Text).replace(QChar('@'), QChar(0x00D8));
}

bool FitDrawing(const TDrawing* Drawing, const QRect& Rect, TDrawingFit& Fit) {
  // Painting and hit testing both stop here, so an empty drawing gives no pixels and no hit boxes.
  if (!Drawing || Drawing->Count <= 0) return false;
  const int W = Rect.width(), hp = Rect.height();
  if (W < kMinViewPixels || hp < kMinViewPixels) return false;
  double minX, minY, maxX, maxY;
  Drawing->GetExtents(minX, minY, maxX, maxY);
  // Only the TDrawFit base is assigned; Map derives its pixels from it.
  static_cast<TDrawFit&>(Fit) = FitExtents(minX, minY, maxX, maxY, Rect.left(), Rect.top(), W, hp);
  return true;
}

void RenderDrawing(const TDrawing* Drawing, QPainter& Canvas, const QRect& Rect, int HotDim,
                   double PenScale) {
  TDrawingFit fit;
  if (!FitDrawing(Drawing, Rect, fit)) return;
  Canvas.save();
  // Shapes go without antialiasing and text with it; the restore below returns both hints to what
  // the caller had.
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setRenderHint(QPainter::TextAntialiasing, true);
  // Entities are painted in order, so later ones cover earlier ones.
  for (int i = 0; i < Drawing->Count; ++i)
    PaintEntity(Canvas, Drawing->Entities[i], fit, HotDim, PenScale);
  Canvas.restore();
}

TDimensionHitBoxes DimensionHitBoxes(const TDrawing* Drawing, const QPaintDevice* Device, const QRect& Rect) {
  TDimensionHitBoxes boxes;
  TDrawingFit fit;
  if (!FitDrawing(Drawing, Rect, fit)) return boxes;
  // The boxes come from the same fit and LayoutText as painting, so they match the painted texts
  // only for the same Rect and Device.
  for (int i = 0; i < Drawing->Count; ++i) {
    const TEntity& E = Drawing->Entities[i];
    TTextLayout L;
    if (E.Kind != kEntText || E.DimId <= 0 || !LayoutText(E, fit, Device, L)) continue;
    // QRect from two corners includes both; a text box with Left 100 and Right 160 picks x 94 ..
    // 166.
    boxes.emplace_back(E.DimId, QRect(QPoint(L.Box.Left - kHitGrowX, L.Box.Top - kHitGrowY),
                                      QPoint(L.Box.Right + kHitGrowX, L.Box.Bottom + kHitGrowY)));
  }
  return boxes;
}

int HitTestDimension(const TDimensionHitBoxes& Boxes, const QPoint& Pos) {
  for (const auto& [dimId, box] : Boxes)
    if (box.contains(Pos)) return dimId;
  return 0;
}

int HitTestDimension(const TDrawing* Drawing, const QPaintDevice* Device, const QRect& Rect, int X, int Y) {
  // The boxes are rebuilt on every call, so each hit test lays out every text again.
  return HitTestDimension(DimensionHitBoxes(Drawing, Device, Rect), QPoint(X, Y));
}

QImage RenderDrawingBitmap(const TDrawing& Drawing, int Width) {
  Width = std::max(1, Width);
  double minX, minY, maxX, maxY;
  Drawing.GetExtents(minX, minY, maxX, maxY);
  const int h = PictureHeight(minX, minY, maxX, maxY, Width);
  QImage bitmap = WhiteBitmap(Width, h);
  {
    QPainter canvas(&bitmap);
    // kNoDimensionEditing keeps every text in its entity colour in the picture.
    RenderDrawing(&Drawing, canvas, QRect(0, 0, Width, h), kNoDimensionEditing, PicturePenScale(Width));
  }
  return bitmap.convertToFormat(QImage::Format_RGB888);
}

void PaintLogo(QPainter& Canvas, const QRect& Rect, bool WithText) {
  const QColor navy(31, 56, 100), panel(226, 232, 242), strutBlue(46, 117, 230), tieRed(220, 30, 40);
  const QColor supportGrey(160, 175, 200), subtitle(90, 100, 120);
  const int left = Rect.left(), top = Rect.top();
  const int h = Rect.height();
  // The emblem is a square of side a: the full height when text follows to its right, otherwise
  // the smaller side of Rect.
  const int a = WithText ? h : std::min(Rect.width(), h);

  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, true);
  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(navy);
  // The integer a / 4 is the corner ellipse's width, halved into a radius; a = 100 gives 12.5.
  const double corner = (a / 4) / 2.0;  // corner ellipse a/4 x a/4
  Canvas.drawRoundedRect(QRectF(left, top, a, a), corner, corner);

  // Wall panel and the unit point P(u, v) on it.
  const int fx = left + RoundPx(0.14 * a), fy = top + RoundPx(0.2 * a);
  const int fw = RoundPx(0.72 * a), fh = RoundPx(0.56 * a);
  // P maps unit coordinates on the panel to pixels; with a = 100, fw is 72 and fh 56, so P(0.5,
  // 0.5) is (fx + 36, fy + 28).
  const auto P = [&](double u, double v) { return QPoint(RoundPx(fw * u) + fx, RoundPx(fh * v) + fy); };
  Canvas.setBrush(panel);
  Canvas.drawRect(QRect(fx, fy, fw, fh));

  Canvas.setBrush(navy);
  Canvas.drawRect(QRect(P(0.58, 0.3), QSize(RoundPx(0.18 * fw), RoundPx(0.34 * fh))));

  Canvas.setBrush(Qt::NoBrush);
  // Pen widths grow with a but never fall below 2 or 3 pixels, so a small icon keeps visible
  // lines.
  Canvas.setPen(QPen(strutBlue, std::max(2, a / 28), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Canvas.drawPolyline(QPolygon({P(0.06, 0.86), P(0.3, 0.12), P(0.52, 0.12), P(0.52, 0.86)}));
  Canvas.drawPolyline(QPolygon({P(0.52, 0.12), P(0.86, 0.12), P(0.94, 0.86)}));
  Canvas.drawLine(P(0.3, 0.12), P(0.52, 0.86));

  Canvas.setPen(QPen(tieRed, std::max(3, a / 18), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Canvas.drawLine(P(0.06, 0.86), P(0.94, 0.86));
  Canvas.setPen(QPen(tieRed, std::max(2, a / 30), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Canvas.drawLine(P(0.52, 0.76), P(0.86, 0.76));

  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(Qt::white);
  // White discs of radius a / 26 (at least 2 pixels) mark the six joints of the lines above.
  const int r = std::max(2, a / 26);
  for (const QPoint& C :
       {P(0.06, 0.86), P(0.94, 0.86), P(0.52, 0.86), P(0.3, 0.12), P(0.52, 0.12), P(0.86, 0.12)})
    Canvas.drawEllipse(C, r, r);

  Canvas.setBrush(supportGrey);
  const int base = fy + fh;
  // Grey triangles hang below the panel at both ends of the bottom red line, each a / 7 wide and a
  // / 10 high.
  for (const int x0 : {P(0.06, 0).x(), P(0.94, 0).x()})
    Canvas.drawPolygon(
        QPolygon({QPoint(x0, base), QPoint(x0 - a / 14, base + a / 10), QPoint(x0 + a / 14, base + a / 10)}));

  if (WithText) {
    Canvas.setRenderHint(QPainter::TextAntialiasing, true);
    Canvas.setBackgroundMode(Qt::TransparentMode);
    QFont font;
    font.setFamilies(kLogoFontFaces);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setBold(true);
    // The name's size follows the full height h, not the emblem side.
    font.setPixelSize(std::max(1, RoundPx(0.42 * h)));
    Canvas.setFont(font);
    const QFontMetrics big(font, Canvas.device());
    const int nameX = left + a + RoundPx(0.18 * h), nameY = top + RoundPx(0.02 * h);
    Canvas.setPen(navy);
    Canvas.drawText(QPoint(nameX, nameY + big.ascent()), QStringLiteral("Korvan"));
    Canvas.setPen(tieRed);
    // The second word starts after the measured width of the first plus a gap of 8% of h.
    Canvas.drawText(QPoint(nameX + big.horizontalAdvance(QStringLiteral("Korvan")) + RoundPx(0.08 * h),
                           nameY + big.ascent()),
                    QStringLiteral("STM"));

    font.setBold(false);
    font.setPixelSize(std::max(1, RoundPx(0.15 * h)));
    Canvas.setFont(font);
    const QFontMetrics small(font, Canvas.device());
    Canvas.setPen(subtitle);
    Canvas.drawText(QPoint(left + a + RoundPx(0.2 * h), top + RoundPx(0.66 * h) + small.ascent()),
                    QStringLiteral("deep beams with openings  |  strut-and-tie  |  EN 1992-1-1"));
  }
  Canvas.restore();
}

QImage RenderLogoBitmap(int Width, int Height, bool WithText) {
  QImage bitmap = WhiteBitmap(Width, Height);
  // A margin of 6% of the height on every side; for example, 400 x 200 gives d = 12 and a logo
  // rectangle 376 x 176 at (12, 12).
  const int d = RoundPx(0.06 * Height);
  {
    QPainter canvas(&bitmap);
    PaintLogo(canvas, QRect(d, d, Width - 2 * d, Height - 2 * d), WithText);
  }
  return bitmap.convertToFormat(QImage::Format_RGB888);
}

QImage RenderLogoIcon(int Size) {
  QImage icon(std::max(1, Size), std::max(1, Size), QImage::Format_ARGB32);
  // Transparency fill keeps the corners outside the rounded square clear in the icon.
  icon.fill(Qt::transparent);
  {
    QPainter canvas(&icon);
    PaintLogo(canvas, icon.rect(), false);
  }
  return icon;
}

}  // namespace kv
