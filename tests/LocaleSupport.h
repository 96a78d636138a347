// The process locale a Croatian or German desktop gives the program: Qt's application
// object sets it from the environment, after which the C library's number functions
// expect and write a decimal comma. The test command makes these locales in a folder of
// its own (LOCPATH), so the tests need nothing installed beyond the locales' sources.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace kv::test {

// The locales whose decimal mark is a comma that the tests run the program under.
inline constexpr const char* kCommaLocales[] = {"hr_HR.UTF-8", "de_DE.UTF-8"};

// Sets the whole process locale for its lifetime and restores the previous one.
class TScopedLocale {
 public:
  explicit TScopedLocale(const char* Name) : previous_(std::setlocale(LC_ALL, nullptr)) {
    ::setenv("LOCPATH", KV_TEST_LOCALE_DIR, 1);  // setlocale reads it at every call
    active_ = std::setlocale(LC_ALL, Name) != nullptr;
  }
  ~TScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  TScopedLocale(const TScopedLocale&) = delete;
  TScopedLocale& operator=(const TScopedLocale&) = delete;

  // Whether the locale was found; a test fails when not, so that a missing locale never
  // passes for a test that ran.
  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

// The environment that starts a program of the tests under Locale, for a shell command.
inline std::string LocaleEnvironment(const std::string& Locale) {
  return "LOCPATH='" KV_TEST_LOCALE_DIR "' LANG=" + Locale + " LC_ALL=" + Locale + " ";
}

}  // namespace kv::test
