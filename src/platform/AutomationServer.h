// The serving side of late-bound automation: an object as a table of its members by
// name, with member kinds (property, child object, method) that check their arguments
// and raise TAutoError with a Croatian message; the object names itself and the
// member in every error it lets through.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Automation.h"

namespace kv {

// One member call as the server sees it.
class TMemberCall {
 public:
  TMemberCall(TAutoInvoke Kind, const TAutoArgs& Args) : Kind(Kind), Args(Args) {}

  bool Writes() const { return Kind == TAutoInvoke::Put; }
  // The arguments without the value a write assigns.
  std::size_t Count() const { return Args.size() - (Writes() ? 1 : 0); }
  const TAutoValue& Value() const { return Args.back(); }
  // Argument I, or an empty value for an optional one left out.
  TAutoValue Arg(std::size_t I) const { return I < Count() ? Args[I] : TAutoValue(); }

  // Raise unless Min to Max arguments were given.
  void ExpectCount(std::size_t Min, std::size_t Max) const;
  // Raises for a write.
  void ReadOnly() const;

 private:
  TAutoInvoke Kind;
  const TAutoArgs& Args;
};

using THandler = std::function<TAutoValue(const TMemberCall&)>;

// An automation object as a table of its members; names compare without case, as
// Office programs' do. An unknown member raises "<Name>.<member>: <Server> ne poznaje
// taj član.", and every error of a member is prefixed with "<Name>.<member>: ".
class TServerObject final : public TAutoDispatch {
 public:
  TServerObject(std::string Name, std::string Server) : Name(std::move(Name)), Server(std::move(Server)) {}

  TServerObject& On(std::string Member, THandler Handler);
  TAutoValue Invoke(TAutoInvoke Kind, std::string_view Member, const TAutoArgs& Args) override;

 private:
  std::string Name;
  std::string Server;  // the server named in the message of an unknown member
  std::vector<std::pair<std::string, THandler>> Members;
};

// Value unless it lies outside Min .. Max (or is not a number), which raises.
double Ranged(double Value, double Min, double Max);
int RangedInt(int Value, int Min, int Max);

// A property; without Write it can only be read.
THandler Property(std::function<TAutoValue()> Read, std::function<void(const TAutoValue&)> Write);
// A property that yields another object.
THandler Child(std::function<std::shared_ptr<TAutoDispatch>()> Make);
// A method with MinArgs to MaxArgs arguments.
THandler Method(std::size_t MinArgs, std::size_t MaxArgs, std::function<TAutoValue(const TMemberCall&)> Body);

}  // namespace kv
