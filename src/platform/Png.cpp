/*
 * Encodes pixel rows into PNG bytes in memory with libpng. EncodePng checks the shape of the
 * picture, and Encode drives libpng. libpng writes through AppendPngData into a TPngOutput, which
 * also collects the error message. RaisePngError stores that message and long-jumps back to
 * Encode's setjmp, which frees the structs and reports failure.
 */
#include "platform/Png.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace kv {

namespace {

// zlib level 1 compresses fastest at some cost in size.
constexpr int kPngLevel = 1;

struct TPngOutput {
  std::string Bytes;
  std::string Message;
};

void AppendPngData(png_structp Png, png_bytep Data, png_size_t Size) {
  auto* out = static_cast<TPngOutput*>(png_get_io_ptr(Png));
  try {
    out->Bytes.append(reinterpret_cast<const char*>(Data), Size);
  } catch (const std::bad_alloc&) {
    // A C++ exception must not unwind through libpng's C code, so an allocation failure is turned
    // into a libpng error and takes the long jump instead.
    png_error(Png, "nema dovoljno memorije");
  }
}

void FlushPngData(png_structp) {}

void RaisePngError(png_structp Png, png_const_charp Message) {
  static_cast<TPngOutput*>(png_get_error_ptr(Png))->Message = Message;
  // The 1 makes setjmp in Encode return nonzero.
  png_longjmp(Png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here; nothing between setjmp and the
// jump owns resources that the jump would skip.
bool Encode(const TPixelRows& Pixels, TPngOutput& Out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &Out, RaisePngError, IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Every libpng call below that fails lands here, and both structs are freed before returning
  // false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &Out, AppendPngData, FlushPngData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(Pixels.Width),
               static_cast<png_uint_32>(Pixels.Rows.size()), 8,
               Pixels.Alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kPngLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  if (Pixels.Bgr) png_set_bgr(png);
  // In writing, the filler setting tells libpng that each pixel carries a fourth byte to strip, so
  // an opaque 4-byte picture is stored as RGB.
  if (Pixels.BytesPerPixel == 4 && !Pixels.Alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  // libpng takes non-const row pointers but only reads them when writing.
  png_write_image(png, const_cast<png_bytepp>(Pixels.Rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodePng(const TPixelRows& Pixels, std::string& Png, std::string& Error) {
  Error.clear();
  if (Pixels.Width <= 0 || Pixels.Rows.empty() || (Pixels.BytesPerPixel != 3 && Pixels.BytesPerPixel != 4)) {
    Error = "PNG slika ne može biti prazna.";
    return false;
  }
  if (Pixels.Alpha && Pixels.BytesPerPixel != 4) {
    Error = "PNG slika s prozirnošću treba četiri bajta po točki.";
    return false;
  }
  TPngOutput out;
  if (!Encode(Pixels, out)) {
    Error = "PNG slika nije sastavljena (" + out.Message + ").";
    return false;
  }
  Png = std::move(out.Bytes);
  return true;
}

}  // namespace kv
