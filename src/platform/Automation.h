// Late-bound automation: objects of an outside program whose properties and methods
// are called by member name, values carried as a small variant with UTF-16 texts, and
// objects created from a program identifier by whichever server is registered for it.
// Errors of this layer, of a server or of creation are raised as TAutoError.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv {

// An automation failure: an unknown member, an unsuitable argument, a server that
// cannot be started or cannot do what was asked. Croatian message.
class TAutoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TAutoDispatch;
class TAutoValue;
using TAutoArgs = std::vector<TAutoValue>;

enum class TAutoKind { Empty, Bool, Integer, Double, Text, Object };

// One automation value: empty, a boolean, a 32-bit integer, a double, a UTF-16 text
// or an object reference. Holding an object, it calls the object's members by name;
// every object obtained through it is released with the last value that refers to it.
class TAutoValue {
 public:
  TAutoValue() = default;
  TAutoValue(bool Value) : Data(Value) {}
  TAutoValue(int Value) : Data(Value) {}
  TAutoValue(double Value) : Data(Value) {}
  TAutoValue(std::u16string Value) : Data(std::move(Value)) {}
  TAutoValue(const char16_t* Value) : Data(std::u16string(Value)) {}
  TAutoValue(std::shared_ptr<TAutoDispatch> Object) : Data(std::move(Object)) {}
  // Narrow text would silently become a boolean; texts are UTF-16.
  TAutoValue(const char*) = delete;

  TAutoKind Kind() const { return static_cast<TAutoKind>(Data.index()); }
  bool IsEmpty() const { return Kind() == TAutoKind::Empty; }

  // The value as the asked type. A boolean reads as an integer -1 (true) or 0, an
  // integer as a boolean (non-zero is true), an integer as a double and a whole
  // double as an integer; anything else raises TAutoError.
  bool AsBool() const;
  int AsInteger() const;
  double AsDouble() const;
  const std::u16string& AsText() const;
  const std::shared_ptr<TAutoDispatch>& AsObject() const;

  // Member calls on the object held; a value that holds no object raises.
  // Get reads a property (indexed when Args are given), Call runs a method, Set
  // writes a property (Args index it).
  TAutoValue Get(std::string_view Name, const TAutoArgs& Args = {}) const;
  TAutoValue Call(std::string_view Name, const TAutoArgs& Args = {}) const;
  void Set(std::string_view Name, const TAutoValue& Value) const;
  void Set(std::string_view Name, const TAutoArgs& Args, const TAutoValue& Value) const;

 private:
  std::variant<std::monostate, bool, int, double, std::u16string, std::shared_ptr<TAutoDispatch>> Data;
};

enum class TAutoInvoke { Get, Call, Put };

// What a server's objects implement: one entry for every member call. For Put the
// last argument is the value to write. Unknown members and unsuitable arguments
// raise TAutoError naming the member.
class TAutoDispatch {
 public:
  virtual ~TAutoDispatch() = default;
  virtual TAutoValue Invoke(TAutoInvoke Kind, std::string_view Name, const TAutoArgs& Args) = 0;
};

// Starts a server's application object. Returns the object or raises TAutoError.
using TAutoServer = std::function<std::shared_ptr<TAutoDispatch>()>;

// Registers the server of a program identifier and returns the one it replaces; an
// empty Server removes the registration.
TAutoServer RegisterAutomationServer(const std::string& ProgId, TAutoServer Server);

// The application object of the server registered for ProgId ("Word.Application").
// Raises TAutoError when none is registered or the server cannot start.
TAutoValue CreateAutomationObject(const std::string& ProgId);

}  // namespace kv
