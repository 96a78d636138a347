/*
 * Checks that SystemErrorText and ExceptionText turn error numbers, error codes and exceptions
 * into Croatian reasons. Each errno value is passed three ways, as a plain int and as codes of the
 * generic and system categories, and all three must give the same text. Numbers without a phrase,
 * here 0 and 123456, fall back to a numbered form. A code of another category, the future one,
 * gets its own numbered prefix. Exceptions are mapped by their type and code, while a
 * runtime_error's own message passes through unchanged.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/SystemError.h"

namespace kv {
namespace {

// The reasons a file, a folder or memory fails with read in Croatian; one without a
// phrase is named by its number, never by the C library's English text.
TEST(SystemError, ErrnoValuesHaveCroatianReasons) {
  const struct {
    int Errno;
    const char* Text;
  } cases[] = {
      {ENOENT, "datoteka ili mapa ne postoji"},
      {EACCES, "nema prava pristupa"},
      {ENOSPC, "disk je pun"},
      {EROFS, "datotečni sustav je samo za čitanje"},
      {EISDIR, "to je mapa"},
      {ENOTDIR, "dio putanje nije mapa"},
      {EEXIST, "datoteka već postoji"},
      {EFBIG, "datoteka je veća od dopuštene veličine"},
      {EDQUOT, "premašena je kvota diska"},
      {ENAMETOOLONG, "ime je predugačko"},
      {ELOOP, "previše simboličkih veza (veza vodi u krug)"},
      {EMFILE, "previše otvorenih datoteka"},
      {ENOMEM, "nema dovoljno memorije"},
      {EINVAL, "neispravan argument"},
      {0, "pogreška sustava br. 0"},
      {123456, "pogreška sustava br. 123456"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemErrorText(c.Errno), c.Text) << c.Errno;
    EXPECT_EQ(SystemErrorText(std::error_code(c.Errno, std::generic_category())), c.Text) << c.Errno;
    EXPECT_EQ(SystemErrorText(std::error_code(c.Errno, std::system_category())), c.Text) << c.Errno;
  }
  // The category matters here: broken_promise's number is not read as an errno value but gets the
  // future prefix.
  EXPECT_EQ(SystemErrorText(std::make_error_code(std::future_errc::broken_promise)),
            "pogreška future br. " + std::to_string(static_cast<int>(std::future_errc::broken_promise)));
}

TEST(SystemError, ExceptionsCarryTheirReasonInCroatian) {
  std::vector<std::byte> tooLong;
  std::string lengthError;
  try {
    // Asking for one element past max_size makes resize throw length_error, which is reported as a
    // memory shortage, the same as bad_alloc.
    tooLong.resize(tooLong.max_size() + 1);
  } catch (const std::length_error& e) {
    lengthError = ExceptionText(e);
  }
  EXPECT_EQ(lengthError, "nema dovoljno memorije");
  EXPECT_EQ(ExceptionText(std::bad_alloc()), "nema dovoljno memorije");
  // The filesystem_error's code, not its operation or path, gives the text.
  EXPECT_EQ(ExceptionText(std::filesystem::filesystem_error(
                "copy", "a.txt", std::make_error_code(std::errc::permission_denied))),
            "nema prava pristupa");
  // EAGAIN with the system category maps to its own phrase even though it is not in the table
  // above.
  EXPECT_EQ(ExceptionText(std::system_error(EAGAIN, std::system_category(), "thread")),
            "sredstvo trenutačno nije dostupno");
  // The program's own exceptions carry their Croatian text.
  EXPECT_EQ(ExceptionText(std::runtime_error("Word.Documents: nedostaje vrijednost.")),
            "Word.Documents: nedostaje vrijednost.");
}

}  // namespace
}  // namespace kv
