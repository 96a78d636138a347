// The system's reasons for a failed call in Croatian: errno values, error codes of the
// standard library (std::filesystem, threads) and the exceptions they travel in, for
// messages that name what failed and why ("Datoteka nije spremljena: a.txt (disk je pun).").
#pragma once

#include <exception>
#include <string>
#include <system_error>

namespace kv {

// The reason of an errno value, lower case without a full stop ("datoteka ili mapa ne
// postoji"); a value without a phrase of its own is named by its number
// ("pogreška sustava br. 1234").
std::string SystemErrorText(int Errno);
// The reason of an error code: the system's and the generic category by their errno
// value, any other category by its name and number.
std::string SystemErrorText(const std::error_code& Code);
// The reason an exception carries: memory that ran out, and the code of a system
// error (std::filesystem's too), in Croatian; any other exception's own text, as the
// program's own exceptions carry Croatian texts.
std::string ExceptionText(const std::exception& Error);

}  // namespace kv
