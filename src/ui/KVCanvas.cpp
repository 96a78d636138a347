// Painting of drawings and of the logo with QPainter. Shapes are drawn without
// antialiasing so that every pixel lands where the mapping puts it; texts are
// antialiased outlines.

#include "ui/KVCanvas.h"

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
#include "platform/Png.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// A rectangle narrower or lower than this many pixels shows nothing.
constexpr int kMinViewPixels = 20;
// Texts of this pixel height or less are left out (and cannot be clicked).
constexpr int kMaxHiddenTextPixels = 4;
// The ascent of a text cell, taken as this share of the cell height for baseline anchoring.
constexpr double kAscentShare = 0.85;
// A text turned by at least this many degrees is laid out as reading upwards.
constexpr double kRotatedTextAngle = 1;
// Pixel coordinates are kept inside this range so that odd drawings never overflow.
constexpr double kPixelLimit = 1 << 28;
// Dash pattern of a 1-pixel dashed pen, in pixels: 18 on, 6 off.
const QList<qreal> kDashPattern = {18, 6};
// Enlargement of a dimension text's rectangle for hit testing, in pixels.
constexpr int kHitGrowX = 6;
// Together with kHitGrowX, a click up to 6 px left or right of a dimension text, or 4 px above or
// below it, still hits that text.
constexpr int kHitGrowY = 4;

// Dimension text colours while dimensions can be edited: blue for editable ones, and red on a pale
// yellow box with an amber outline for the one under the pointer.
const QColor kEditableDimColour(0, 70, 200);
const QColor kHotDimColour(200, 0, 0);
const QColor kHotBoxFill(255, 240, 160);
const QColor kHotBoxPen(220, 160, 0);

const char* const kDrawingFontFace = "Arial";
// The logo's face, with an installed humanist sans for systems that lack it.
const QStringList kLogoFontFaces = {"Segoe UI", "DejaVu Sans"};

// The value is clamped to ±2^28 first, so the result of RoundHalfEven always fits the int cast.
int RoundPx(double Value) {
  return static_cast<int>(RoundHalfEven(std::clamp(Value, -kPixelLimit, kPixelLimit)));
}

// Pixel rectangle with exclusive right and bottom edges, as the window system keeps them.
struct TPixRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A filled and outlined rectangle covering Left .. Right - 1 and Top .. Bottom - 1.
QRect OutlinedRect(const TPixRect& R) {
  // Qt draws a rectangle outline with a 1-pixel pen one pixel wider and taller than the QRect, so
  // the size is reduced by 1: Left 10 and Right 20 give width 9 and paint columns 10 to 19.
  return QRect(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1);
}

// Layout of one text entity in pixels.
struct TTextLayout {
  QFont Font;
  QString Text;
  QPoint Out;  // top-left corner of the text cell before rotation
  // Distance from the cell top to the baseline in pixels; PaintText draws at y = Ascent after
  // translating to Out.
  int Ascent = 0;
  double Angle = 0;
  TPixRect Box;  // the pixels the (possibly rotated) text covers
};

// The drawing font at an em height in pixels; the painter applies any rotation.
QFont DrawingFont(int PixelHeight) {
  QFont Font(kDrawingFontFace);
  Font.setPixelSize(PixelHeight);
  Font.setWeight(QFont::Normal);
  Font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferOutline));
  return Font;
}

// False when the text is too small to show at this scale.
bool LayoutText(const TEntity& E, const TDrawingFit& Fit, const QPaintDevice* Device, TTextLayout& L) {
  // Pixel height is the text height times the fit scale. E.g. 2.5 drawing units at scale 1.5 give
  // 3.75, rounded to 4 px and hidden; at scale 2 they give 5 px and are shown.
  const int ph = RoundPx(E.TextHeight * Fit.Scale);
  if (ph <= kMaxHiddenTextPixels) return false;
  L.Font = DrawingFont(ph);
  L.Text = DrawingTextToWide(E.Text);
  L.Angle = RoundHalfEven(E.Angle * 10) / 10;  // in tenths of a degree, as fonts take it
  // Metrics come from the target device when there is one, so widths match what that device
  // paints; HitTestDimension passes its own device for the same reason.
  const QFontMetrics Fm = Device ? QFontMetrics(L.Font, Device) : QFontMetrics(L.Font);
  const int cx = Fm.horizontalAdvance(L.Text);
  const int cy = Fm.height();
  L.Ascent = Fm.ascent();
  const QPoint P = Fit.Map(E.X1, E.Y1);
  if (std::abs(E.Angle) < kRotatedTextAngle) {
    // For horizontal text, Out is the cell's top-left corner. Baseline anchoring lifts it by 85 %
    // of the cell height, e.g. cy = 20 puts the top 17 px above the insertion point.
    const int Left = E.HAlign == THAlign::Left     ? P.x()
                     : E.HAlign == THAlign::Centre ? P.x() - cx / 2
                                                   : P.x() - cx;
    const int Top = E.VAlign == TVAlign::Baseline ? P.y() - RoundPx(kAscentShare * cy)
                    : E.VAlign == TVAlign::Middle ? P.y() - cy / 2
                                                  : P.y();
    L.Out = QPoint(Left, Top);
    L.Box = {Left, Top, Left + cx, Top + cy};
  } else {
    const int X = E.VAlign == TVAlign::Baseline ? P.x() - RoundPx(kAscentShare * cy)
                  : E.VAlign == TVAlign::Middle ? P.x() - cy / 2
                                                : P.x();
    const int Y = E.HAlign == THAlign::Left     ? P.y()
                  : E.HAlign == THAlign::Centre ? P.y() + cx / 2
                                                : P.y() + cx;
    L.Out = QPoint(X, Y);
    L.Box = {X, Y - cx, X + cy, Y};
  }
  return true;
}

void PaintText(QPainter& Canvas, const TEntity& E, const TDrawingFit& Fit, int HotDim) {
  TTextLayout L;
  if (!LayoutText(E, Fit, Canvas.device(), L)) return;
  // HotDim of 0 or more means dimensions are being edited, so every dimension text turns blue; a
  // positive HotDim also picks the one to highlight. RenderDrawingBitmap passes -1, which keeps
  // entity colours.
  const bool Editing = HotDim >= 0 && E.DimId > 0;
  const bool Highlighted = HotDim > 0 && E.DimId == HotDim;
  QColor Colour = EntityColour(E.Colour);
  if (Editing) Colour = kEditableDimColour;
  if (Highlighted) {
    Canvas.setPen(QPen(kHotBoxPen, 1));
    Canvas.setBrush(kHotBoxFill);
    // The highlight box reaches 3 px sideways and 1 px up and down beyond the text box.
    Canvas.drawRect(OutlinedRect({L.Box.Left - 3, L.Box.Top - 1, L.Box.Right + 3, L.Box.Bottom + 1}));
    Colour = kHotDimColour;
  }
  // Font, pen and transforms are set inside save and restore, so they do not leak into the next
  // entity.
  Canvas.save();
  Canvas.setFont(L.Font);
  Canvas.setPen(Colour);
  Canvas.setBackgroundMode(Qt::TransparentMode);
  Canvas.translate(L.Out);
  // The angle is negated because Qt turns clockwise for positive angles on its y-down device.
  if (std::abs(E.Angle) >= kRotatedTextAngle) Canvas.rotate(-L.Angle);
  Canvas.drawText(QPoint(0, L.Ascent), L.Text);
  Canvas.restore();
}

QPen EntityPen(const TEntity& E, double PenScale) {
  // Width is the entity weight, at least 1, times PenScale, rounded and at least 1 px. Only 1-px
  // pens dash: weight 0.5 with PenScale 2 gives a 2-px pen, drawn solid even when Dashed is set.
  const int Width = std::max(1, RoundPx(std::max(1.0, E.Weight) * PenScale));
  QPen Pen(EntityColour(E.Colour), Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (E.Dashed && Width == 1) Pen.setDashPattern(kDashPattern);
  return Pen;
}

void PaintEntity(QPainter& Canvas, const TEntity& E, const TDrawingFit& Fit, int HotDim, double PenScale) {
  if (E.Kind == kEntText) {
    PaintText(Canvas, E, Fit, HotDim);
    return;
  }
  Canvas.setPen(EntityPen(E, PenScale));
  if (E.Kind == kEntLine) {
    Canvas.drawLine(Fit.Map(E.X1, E.Y1), Fit.Map(E.X2, E.Y2));
  } else if (E.Kind == kEntPolyline) {
    // A polyline needs two points. The extra reserved slot holds the closing point of an unfilled
    // closed outline, which drawPolyline does not add by itself.
    if (E.Points.size() < 2) return;
    QPolygon Poly;
    Poly.reserve(static_cast<int>(E.Points.size()) + 1);
    for (const TDrawPoint& P : E.Points)
      Poly.append(Fit.Map(P.X, P.Y));
    if (E.Filled) {
      Canvas.setBrush(EntityColour(E.FillColour));
      Canvas.drawPolygon(Poly);
    } else {
      if (E.Closed) Poly.append(Poly.first());
      Canvas.setBrush(Qt::NoBrush);
      Canvas.drawPolyline(Poly);
    }
  } else if (E.Kind == kEntCircle) {
    // The radius scales with the fit and never drops below 1 px, so tiny circles still show as a
    // dot.
    const int r = std::max(1, RoundPx(E.Radius * Fit.Scale));
    if (E.Filled)
      Canvas.setBrush(EntityColour(E.FillColour));
    else
      Canvas.setBrush(Qt::NoBrush);
    Canvas.drawEllipse(Fit.Map(E.X1, E.Y1), r, r);
  }
}

QImage WhiteBitmap(int Width, int Height) {
  // Sizes below 1 are raised to 1, so callers always get a usable image.
  QImage Bitmap(std::max(1, Width), std::max(1, Height), QImage::Format_RGB32);
  Bitmap.fill(Qt::white);
  return Bitmap;
}

}  // namespace

QPoint TDrawingFit::Map(double X, double Y) const {
  return QPoint(RoundPx(PixelX(X)), RoundPx(PixelY(Y)));
}

QColor EntityColour(int Index) {
  // Negative indices give white; any other index goes through AciToRgb.
  if (Index < 0) return QColor(255, 255, 255);
  std::uint8_t R = 0, G = 0, B = 0;
  AciToRgb(Index, R, G, B);
  return QColor(R, G, B);
}

QString ToWideText(const std::string& Text) {
  // The text is decoded as strict UTF-8 first; if any sequence is invalid, the whole string is
  // reread as Windows-1250.
  QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString Wide = Utf8(QByteArrayView(Text.data(), static_cast<qsizetype>(Text.size())));
  if (Utf8.hasError()) Wide = QString::fromStdString(Cp1250ToUtf8(Text));
  return Wide;
}

QString DrawingTextToWide(const std::string& Text) {
  return ToWideText(Text).replace(QChar('@'), QChar(0x00D8));
}

bool FitDrawing(const TDrawing* Drawing, const QRect& Rect, TDrawingFit& Fit) {
  // Returns false for no drawing, no entities, or a rectangle under 20 px in either direction.
  // Only the base TDrawFit part of Fit is assigned from FitExtents.
  if (!Drawing || Drawing->Count <= 0) return false;
  const int W = Rect.width(), Hp = Rect.height();
  if (W < kMinViewPixels || Hp < kMinViewPixels) return false;
  double MinX, MinY, MaxX, MaxY;
  Drawing->GetExtents(MinX, MinY, MaxX, MaxY);
  static_cast<TDrawFit&>(Fit) = FitExtents(MinX, MinY, MaxX, MaxY, Rect.left(), Rect.top(), W, Hp);
  return true;
}

void RenderDrawing(const TDrawing* Drawing, QPainter& Canvas, const QRect& Rect, int HotDim,
                   double PenScale) {
  TDrawingFit Fit;
  if (!FitDrawing(Drawing, Rect, Fit)) return;
  Canvas.save();
  // The hints are switched inside save and restore, so the caller's painter settings come back
  // afterwards. Entities are painted in list order, later ones over earlier ones.
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.setRenderHint(QPainter::TextAntialiasing, true);
  for (int i = 0; i < Drawing->Count; ++i)
    PaintEntity(Canvas, Drawing->Entities[i], Fit, HotDim, PenScale);
  Canvas.restore();
}

// Hit testing uses the same fit and layout as painting, so hit boxes match the drawn texts, and
// texts too small to show cannot be hit. The first matching dimension text in list order wins; 0
// means none.
int HitTestDimension(const TDrawing* Drawing, const QPaintDevice* Device, const QRect& Rect, int X, int Y) {
  TDrawingFit Fit;
  if (!FitDrawing(Drawing, Rect, Fit)) return 0;
  for (int i = 0; i < Drawing->Count; ++i) {
    const TEntity& E = Drawing->Entities[i];
    TTextLayout L;
    if (E.Kind != kEntText || E.DimId <= 0 || !LayoutText(E, Fit, Device, L)) continue;
    if (X >= L.Box.Left - kHitGrowX && X <= L.Box.Right + kHitGrowX && Y >= L.Box.Top - kHitGrowY &&
        Y <= L.Box.Bottom + kHitGrowY)
      return E.DimId;
  }
  return 0;
}

QImage RenderDrawingBitmap(const TDrawing& Drawing, int Width) {
  Width = std::max(1, Width);
  double MinX, MinY, MaxX, MaxY;
  Drawing.GetExtents(MinX, MinY, MaxX, MaxY);
  // Height follows the drawing's extents for the given width via PictureHeight. The painter lives
  // in its own block so it has finished before the image is converted.
  const int h = PictureHeight(MinX, MinY, MaxX, MaxY, Width);
  QImage Bitmap = WhiteBitmap(Width, h);
  {
    QPainter Canvas(&Bitmap);
    RenderDrawing(&Drawing, Canvas, QRect(0, 0, Width, h), -1, PicturePenScale(Width));
  }
  return Bitmap.convertToFormat(QImage::Format_RGB888);
}

void PaintLogo(QPainter& Canvas, const QRect& Rect, bool WithText) {
  const QColor Navy(31, 56, 100), Panel(226, 232, 242), StrutBlue(46, 117, 230), TieRed(220, 30, 40);
  const QColor SupportGrey(160, 175, 200), Subtitle(90, 100, 120);
  const int Left = Rect.left(), Top = Rect.top();
  const int h = Rect.height();
  // a is the side of the square emblem: the full height when text goes beside it, otherwise the
  // smaller of width and height.
  const int a = WithText ? h : std::min(Rect.width(), h);

  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, true);
  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(Navy);
  // Integer a / 4 is halved, so a = 100 gives a 12.5 px corner radius.
  const double Corner = (a / 4) / 2.0;  // corner ellipse a/4 x a/4
  Canvas.drawRoundedRect(QRectF(Left, Top, a, a), Corner, Corner);

  // Wall panel and the unit point P(u, v) on it.
  const int fx = Left + RoundPx(0.14 * a), fy = Top + RoundPx(0.2 * a);
  const int fw = RoundPx(0.72 * a), fh = RoundPx(0.56 * a);
  // P maps unit coordinates on the panel to pixels: u across the 72 % panel width starting at 14
  // %, v down the 56 % height starting at 20 %. E.g. a = 100 puts P(0.5, 0.5) at Left + 50, Top +
  // 48.
  const auto P = [&](double u, double v) { return QPoint(RoundPx(fw * u) + fx, RoundPx(fh * v) + fy); };
  Canvas.setBrush(Panel);
  Canvas.drawRect(QRect(fx, fy, fw, fh));

  Canvas.setBrush(Navy);
  // A navy rectangle on the panel starts at P(0.58, 0.3) and is 18 % of the panel wide and 34 %
  // high.
  Canvas.drawRect(QRect(P(0.58, 0.3), QSize(RoundPx(0.18 * fw), RoundPx(0.34 * fh))));

  Canvas.setBrush(Qt::NoBrush);
  Canvas.setPen(QPen(StrutBlue, std::max(2, a / 28), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Canvas.drawPolyline(QPolygon({P(0.06, 0.86), P(0.3, 0.12), P(0.52, 0.12), P(0.52, 0.86)}));
  Canvas.drawPolyline(QPolygon({P(0.52, 0.12), P(0.86, 0.12), P(0.94, 0.86)}));
  Canvas.drawLine(P(0.3, 0.12), P(0.52, 0.86));

  Canvas.setPen(QPen(TieRed, std::max(3, a / 18), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Canvas.drawLine(P(0.06, 0.86), P(0.94, 0.86));
  Canvas.setPen(QPen(TieRed, std::max(2, a / 30), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  Canvas.drawLine(P(0.52, 0.76), P(0.86, 0.76));

  Canvas.setPen(Qt::NoPen);
  Canvas.setBrush(Qt::white);
  // White dots, at least 2 px in radius, cover the six listed vertices of the blue and red lines.
  const int r = std::max(2, a / 26);
  for (const QPoint& C :
       {P(0.06, 0.86), P(0.94, 0.86), P(0.52, 0.86), P(0.3, 0.12), P(0.52, 0.12), P(0.86, 0.12)})
    Canvas.drawEllipse(C, r, r);

  Canvas.setBrush(SupportGrey);
  const int Base = fy + fh;
  // Grey triangles hang from the panel's bottom edge at u = 0.06 and 0.94, each a/7 wide and a/10
  // high.
  for (const int x0 : {P(0.06, 0).x(), P(0.94, 0).x()})
    Canvas.drawPolygon(
        QPolygon({QPoint(x0, Base), QPoint(x0 - a / 14, Base + a / 10), QPoint(x0 + a / 14, Base + a / 10)}));

  if (WithText) {
    Canvas.setRenderHint(QPainter::TextAntialiasing, true);
    Canvas.setBackgroundMode(Qt::TransparentMode);
    QFont Font;
    Font.setFamilies(kLogoFontFaces);
    Font.setStyleStrategy(QFont::PreferAntialias);
    Font.setBold(true);
    Font.setPixelSize(std::max(1, RoundPx(0.42 * h)));
    Canvas.setFont(Font);
    const QFontMetrics Big(Font, Canvas.device());
    // The name starts 0.18·h right of the emblem. The second word follows the first's measured
    // advance plus a 0.08·h gap, on the same baseline.
    const int NameX = Left + a + RoundPx(0.18 * h), NameY = Top + RoundPx(0.02 * h);
    Canvas.setPen(Navy);
    Canvas.drawText(QPoint(NameX, NameY + Big.ascent()), QStringLiteral("Korvan"));
    Canvas.setPen(TieRed);
    Canvas.drawText(QPoint(NameX + Big.horizontalAdvance(QStringLiteral("Korvan")) + RoundPx(0.08 * h),
                           NameY + Big.ascent()),
                    QStringLiteral("STM"));

    Font.setBold(false);
    Font.setPixelSize(std::max(1, RoundPx(0.15 * h)));
    Canvas.setFont(Font);
    const QFontMetrics Small(Font, Canvas.device());
    Canvas.setPen(Subtitle);
    Canvas.drawText(QPoint(Left + a + RoundPx(0.2 * h), Top + RoundPx(0.66 * h) + Small.ascent()),
                    QStringLiteral("deep beams with openings  |  strut-and-tie  |  EN 1992-1-1"));
  }
  Canvas.restore();
}

QImage RenderLogoBitmap(int Width, int Height, bool WithText) {
  QImage Bitmap = WhiteBitmap(Width, Height);
  // A 6 % margin on every side, e.g. 12 px for a 200 px high image.
  const int d = RoundPx(0.06 * Height);
  {
    QPainter Canvas(&Bitmap);
    PaintLogo(Canvas, QRect(d, d, Width - 2 * d, Height - 2 * d), WithText);
  }
  return Bitmap.convertToFormat(QImage::Format_RGB888);
}

std::string BitmapFileBytes(const QImage& Bitmap) {
  // Windows bitmap: 14-byte file header, 40-byte info header, then the rows from the
  // bottom up in blue-green-red order, each padded to a multiple of 4 bytes.
  constexpr std::uint32_t kHeaderBytes = 14 + 40;
  const QImage Rgb = Bitmap.convertToFormat(QImage::Format_RGB888);
  const std::uint32_t W = static_cast<std::uint32_t>(Rgb.width()),
                      H = static_cast<std::uint32_t>(Rgb.height());
  // Rows pad to a multiple of 4 bytes: width 10 gives 30 bytes of pixels and a 32-byte row.
  const std::uint32_t Stride = (3 * W + 3) / 4 * 4;
  const std::uint32_t PixelBytes = Stride * H;
  // The buffer starts zeroed, so compression, colour counts and row padding need no writes.
  std::string Bytes(kHeaderBytes + PixelBytes, '\0');
  const auto Put16 = [&](std::size_t At, std::uint32_t V) {
    Bytes[At] = static_cast<char>(V & 0xFF);
    Bytes[At + 1] = static_cast<char>((V >> 8) & 0xFF);
  };
  const auto Put32 = [&](std::size_t At, std::uint32_t V) {
    Put16(At, V & 0xFFFF);
    Put16(At + 2, V >> 16);
  };
  Bytes[0] = 'B';
  Bytes[1] = 'M';
  Put32(2, kHeaderBytes + PixelBytes);
  Put32(10, kHeaderBytes);
  Put32(14, 40);
  Put32(18, W);
  // A positive height marks bottom-up rows, matching the loop below.
  Put32(22, H);
  Put16(26, 1);   // planes
  Put16(28, 24);  // bits per pixel
  Put32(34, PixelBytes);
  constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dpi
  Put32(38, kPixelsPerMetre);
  Put32(42, kPixelsPerMetre);
  for (std::uint32_t y = 0; y < H; ++y) {
    // File row y takes image row H - 1 - y, and each pixel's bytes are swapped from red-green-blue
    // to blue-green-red.
    const uchar* Src = Rgb.constScanLine(static_cast<int>(H - 1 - y));
    char* Dst = Bytes.data() + kHeaderBytes + static_cast<std::size_t>(y) * Stride;
    for (std::uint32_t x = 0; x < W; ++x, Src += 3, Dst += 3) {
      Dst[0] = static_cast<char>(Src[2]);
      Dst[1] = static_cast<char>(Src[1]);
      Dst[2] = static_cast<char>(Src[0]);
    }
  }
  return Bytes;
}

bool SaveBitmapFile(const QImage& Bitmap, const std::string& Path, std::string& Error) {
  return ReplaceFileContent(Path, BitmapFileBytes(Bitmap), Error);
}

bool SavePngFile(const QImage& Picture, const std::string& Path, std::string& Error) {
  const QImage rgb = Picture.convertToFormat(QImage::Format_RGB888);
  // The rows point into rgb, which stays alive until EncodePng has finished.
  TPixelRows pixels;
  pixels.Width = rgb.width();
  for (int y = 0; y < rgb.height(); ++y)
    pixels.Rows.push_back(rgb.constScanLine(y));
  std::string png;
  if (!EncodePng(pixels, png, Error)) {
    // Only encoding errors get the path prefix; a failed write keeps the message
    // ReplaceFileContent sets.
    Error = "Slika nije spremljena: " + Path + " (" + Error + ")";
    return false;
  }
  return ReplaceFileContent(Path, png, Error);
}

}  // namespace kv
