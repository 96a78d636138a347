/*
 * Turns system failures into Croatian reasons through one table of errno values and phrases,
 * searched in order. The error code and exception overloads reduce to the errno overload where
 * they hold an errno value. Otherwise they fall back to a category's name or an exception's own
 * text.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <new>
#include <stdexcept>

namespace kv {

namespace {

struct TErrnoText {
  int Errno;
  const char* Text;
};

// The reasons a file, folder, process or memory request of this program meets.
constexpr TErrnoText kErrnoTexts[] = {
    {ENOENT, "datoteka ili mapa ne postoji"},
    {EACCES, "nema prava pristupa"},
    {EPERM, "radnja nije dopuštena"},
    {ENOSPC, "disk je pun"},
    {EDQUOT, "premašena je kvota diska"},
    {EROFS, "datotečni sustav je samo za čitanje"},
    {EFBIG, "datoteka je veća od dopuštene veličine"},
    {EISDIR, "to je mapa"},
    {ENOTDIR, "dio putanje nije mapa"},
    {EEXIST, "datoteka već postoji"},
    {ENOTEMPTY, "mapa nije prazna"},
    {ENAMETOOLONG, "ime je predugačko"},
    {ELOOP, "previše simboličkih veza (veza vodi u krug)"},
    {EXDEV, "datoteka je na drugom datotečnom sustavu"},
    {EMFILE, "previše otvorenih datoteka"},
    {ENFILE, "previše otvorenih datoteka u sustavu"},
    {ETXTBSY, "datoteka je zauzeta"},
    {EBUSY, "uređaj ili datoteka je zauzeta"},
    {EIO, "ulazno-izlazna pogreška"},
    {ENXIO, "uređaj ne postoji"},
    {ENODEV, "uređaj ne postoji"},
    {ENOMEM, "nema dovoljno memorije"},
    {EAGAIN, "sredstvo trenutačno nije dostupno"},
    {EINTR, "poziv je prekinut"},
    {EINVAL, "neispravan argument"},
    {EBADF, "neispravan opisnik datoteke"},
    {ENOEXEC, "program se ne može izvršiti"},
    {E2BIG, "popis argumenata je predugačak"},
    {ECHILD, "podređeni proces ne postoji"},
    {ENOTSUP, "radnja nije podržana"},
    {ESTALE, "mrežna datoteka više ne vrijedi"},
    {ETIMEDOUT, "isteklo je vrijeme čekanja"},
};

}  // namespace

// A linear scan that returns the first matching entry's text; ENXIO and ENODEV share a phrase. A
// value not in the table, such as 1234, yields the numbered fallback.
std::string SystemErrorText(int Errno) {
  for (const TErrnoText& e : kErrnoTexts)
    if (e.Errno == Errno) return e.Text;
  return "pogreška sustava br. " + std::to_string(Errno);
}

// Categories are compared by identity. On POSIX both the system and the generic category carry
// errno values, so both reach the table. A code of another category, say one named iostream with
// value 1, gives that name and number.
std::string SystemErrorText(const std::error_code& Code) {
  if (Code.category() == std::system_category() || Code.category() == std::generic_category())
    return SystemErrorText(Code.value());
  return "pogreška " + std::string(Code.category().name()) + " br. " + std::to_string(Code.value());
}

std::string ExceptionText(const std::exception& Error) {
  // A container asked for more than it can hold is memory that ran out too.
  if (dynamic_cast<const std::bad_alloc*>(&Error) || dynamic_cast<const std::length_error*>(&Error))
    return SystemErrorText(ENOMEM);
  // Reached only after the memory check; std::filesystem::filesystem_error derives from
  // std::system_error, so it lands here too.
  if (const auto* system = dynamic_cast<const std::system_error*>(&Error))
    return SystemErrorText(system->code());
  return Error.what();
}

}  // namespace kv
