/*
 * Serves automation objects as ordered tables of named handlers. Invoke finds the first member
 * whose name matches without regard to case, checks that a write carries a value and runs the
 * handler. It prefixes any TAutoError from the handler with "<Name>.<member>: ". Property, Child
 * and Method wrap a body in a handler that first checks whether a write is allowed and how many
 * arguments came, so each body sees only calls it accepts. Ranged and RangedInt check numeric
 * arguments and show the bounds with a decimal comma.
 */
#include "platform/AutomationServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace kv {
namespace {

// Lengths are compared first because std::equal reads B for as many bytes as A has. After that,
// each byte pair is compared through tolower.
bool SameName(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The shortest text that reads back as Value, for the message a person reads: the decimal
// comma whatever the process locale, no exponent below 1e15.
std::string NumberText(double Value) {
  char text[64];
  // Fixed notation with no precision gives the shortest round-trip digits, so 2.5 gives "2.5" and
  // 1e20 gives "1e+20" before the comma swap.
  const auto format = std::fabs(Value) < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
  std::string shown(text, std::to_chars(text, text + sizeof text, Value, format).ptr);
  std::replace(shown.begin(), shown.end(), '.', ',');
  return shown;
}

}  // namespace

void TMemberCall::ExpectCount(std::size_t Min, std::size_t Max) const {
  // Example: with Min 1, Max 2 and three arguments given, the message reads "očekuje se 1 do 2
  // argumenata, a dano je 3.".
  if (Count() < Min || Count() > Max)
    throw TAutoError("očekuje se " + std::to_string(Min) + (Max > Min ? " do " + std::to_string(Max) : "") +
                     " argumenata, a dano je " + std::to_string(Count()) + ".");
}

void TMemberCall::ReadOnly() const {
  if (Writes()) throw TAutoError("vrijednost se ne može dodijeliti.");
}

TServerObject& TServerObject::On(std::string Member, THandler Handler) {
  // Members are appended in order and searched linearly. Of two names differing only in case, the
  // one registered first wins.
  Members.emplace_back(std::move(Member), std::move(Handler));
  return *this;
}

TAutoValue TServerObject::Invoke(TAutoInvoke Kind, std::string_view Member, const TAutoArgs& Args) {
  const auto found =
      std::find_if(Members.begin(), Members.end(), [&](const auto& m) { return SameName(m.first, Member); });
  const std::string where = Name + "." + std::string(Member);
  if (found == Members.end()) throw TAutoError(where + ": " + Server + " ne poznaje taj član.");
  // A Put without arguments would leave TMemberCall::Value reading back() of an empty vector, so
  // it is refused before any handler runs.
  if (Kind == TAutoInvoke::Put && Args.empty()) throw TAutoError(where + ": nedostaje vrijednost.");
  try {
    return found->second(TMemberCall(Kind, Args));
  } catch (const TAutoError& e) {
    throw TAutoError(where + ": " + e.what());
  }
}

double Ranged(double Value, double Min, double Max) {
  // The test is written as a negated in-range check, so NaN, which fails every comparison, raises
  // too.
  if (!(Value >= Min && Value <= Max))
    throw TAutoError("vrijednost " + NumberText(Value) + " nije između " + NumberText(Min) + " i " +
                     NumberText(Max) + ".");
  return Value;
}

int RangedInt(int Value, int Min, int Max) {
  // Every int converts to double exactly, so the cast gives back the same int.
  return static_cast<int>(Ranged(Value, Min, Max));
}

THandler Property(std::function<TAutoValue()> Read, std::function<void(const TAutoValue&)> Write) {
  return [read = std::move(Read), write = std::move(Write)](const TMemberCall& C) {
    // Count leaves out the written value, so a property accepts a plain write but refuses any
    // index.
    C.ExpectCount(0, 0);
    if (!C.Writes()) return read();
    if (!write) throw TAutoError("svojstvo se može samo čitati.");
    write(C.Value());
    return TAutoValue();
  };
}

THandler Child(std::function<std::shared_ptr<TAutoDispatch>()> Make) {
  return [make = std::move(Make)](const TMemberCall& C) {
    // Writes are refused before arguments are counted. Assigning to a child or method therefore
    // reports that it cannot be assigned, not a wrong count.
    C.ReadOnly();
    C.ExpectCount(0, 0);
    return TAutoValue(make());
  };
}

THandler Method(std::size_t MinArgs, std::size_t MaxArgs,
                std::function<TAutoValue(const TMemberCall&)> Body) {
  // [=] copies MinArgs and MaxArgs into the handler, which outlives this call.
  return [=, body = std::move(Body)](const TMemberCall& C) {
    C.ReadOnly();
    C.ExpectCount(MinArgs, MaxArgs);
    return body(C);
  };
}

}  // namespace kv
