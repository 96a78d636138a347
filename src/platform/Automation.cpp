/*
 * Converts automation values between the kinds callers ask for, forwards member reads, calls and
 * writes to the object a value holds, and keeps a process-wide table from program identifier to
 * server. Each failed conversion raises TAutoError naming, in Croatian, the wanted kind and the
 * kind held. Registration and creation share one mutex, but creation copies the server out under
 * the lock and starts it only after releasing it.
 */
#include "platform/Automation.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace kv {
namespace {

// Croatian kind names for mismatch messages. The "?" after the switch is reached only for a value
// outside the enumeration.
const char* KindName(TAutoKind Kind) {
  switch (Kind) {
    case TAutoKind::Empty:
      return "prazna vrijednost";
    case TAutoKind::Bool:
      return "logička vrijednost";
    case TAutoKind::Integer:
      return "cijeli broj";
    case TAutoKind::Double:
      return "broj";
    case TAutoKind::Text:
      return "tekst";
    case TAutoKind::Object:
      return "objekt";
  }
  return "?";
}

// Marked noreturn so each As* function can end in this call without a return statement.
[[noreturn]] void RaiseMismatch(TAutoKind Wanted, TAutoKind Got) {
  throw TAutoError(std::string("Očekuje se ") + KindName(Wanted) + ", a dobiven je " + KindName(Got) + ".");
}

// Function-local statics are built on first use, whatever order static initialisation runs in. The
// registry below is only touched while this mutex is held.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, TAutoServer>& Registry() {
  static std::map<std::string, TAutoServer> servers;
  return servers;
}

}  // namespace

bool TAutoValue::AsBool() const {
  if (const bool* b = std::get_if<bool>(&Data)) return *b;
  if (const int* i = std::get_if<int>(&Data)) return *i != 0;
  RaiseMismatch(TAutoKind::Bool, Kind());
}

int TAutoValue::AsInteger() const {
  if (const int* i = std::get_if<int>(&Data)) return *i;
  if (const bool* b = std::get_if<bool>(&Data)) return *b ? -1 : 0;
  // A double converts only when it is finite, whole and no larger in magnitude than INT_MAX. So
  // 3.0 gives 3, while 2.5, NaN and 3e9 raise; -2147483648.0 raises too, because the bound is the
  // positive maximum.
  if (const double* d = std::get_if<double>(&Data))
    if (std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) <= std::numeric_limits<int>::max())
      return static_cast<int>(*d);
  RaiseMismatch(TAutoKind::Integer, Kind());
}

double TAutoValue::AsDouble() const {
  if (const double* d = std::get_if<double>(&Data)) return *d;
  if (const int* i = std::get_if<int>(&Data)) return *i;
  RaiseMismatch(TAutoKind::Double, Kind());
}

const std::u16string& TAutoValue::AsText() const {
  if (const std::u16string* t = std::get_if<std::u16string>(&Data)) return *t;
  RaiseMismatch(TAutoKind::Text, Kind());
}

const std::shared_ptr<TAutoDispatch>& TAutoValue::AsObject() const {
  const auto* object = std::get_if<std::shared_ptr<TAutoDispatch>>(&Data);
  // An object alternative holding a null pointer is refused as well, so every caller can
  // dereference the returned pointer without checking.
  if (!object || !*object) RaiseMismatch(TAutoKind::Object, Kind());
  return *object;
}

TAutoValue TAutoValue::Get(std::string_view Name, const TAutoArgs& Args) const {
  return AsObject()->Invoke(TAutoInvoke::Get, Name, Args);
}

TAutoValue TAutoValue::Call(std::string_view Name, const TAutoArgs& Args) const {
  return AsObject()->Invoke(TAutoInvoke::Call, Name, Args);
}

void TAutoValue::Set(std::string_view Name, const TAutoValue& Value) const {
  Set(Name, {}, Value);
}

// A write goes out as Put with the value appended after the index arguments, which keeps
// TAutoDispatch's rule that the last argument is the value.
void TAutoValue::Set(std::string_view Name, const TAutoArgs& Args, const TAutoValue& Value) const {
  TAutoArgs all = Args;
  all.push_back(Value);
  AsObject()->Invoke(TAutoInvoke::Put, Name, all);
}

TAutoServer RegisterAutomationServer(const std::string& ProgId, TAutoServer Server) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto found = Registry().find(ProgId);
  // The old server is moved out before its entry is overwritten or erased, so the caller gets it
  // back. With no entry, an empty server is returned.
  TAutoServer previous = found == Registry().end() ? TAutoServer() : std::move(found->second);
  if (Server)
    Registry()[ProgId] = std::move(Server);
  else if (found != Registry().end())
    Registry().erase(found);
  return previous;
}

TAutoValue CreateAutomationObject(const std::string& ProgId) {
  TAutoServer server;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto found = Registry().find(ProgId);
    // The server is copied, so the registry entry may be replaced or removed while this copy runs.
    if (found != Registry().end()) server = found->second;
  }
  if (!server) throw TAutoError("Poslužitelj automatizacije \"" + ProgId + "\" nije registriran");
  // The server starts after the lock is released. A server that registers or creates other objects
  // while starting therefore does not block on the non-recursive mutex.
  std::shared_ptr<TAutoDispatch> object = server();
  // A server that returns null is reported apart from an unregistered identifier.
  if (!object) throw TAutoError("Poslužitelj automatizacije \"" + ProgId + "\" nije pokrenut.");
  return TAutoValue(std::move(object));
}

}  // namespace kv
