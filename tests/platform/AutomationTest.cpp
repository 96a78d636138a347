/*
 * Tests of TAutoValue conversions between booleans, integers, doubles, text and objects, of the
 * conversions that raise TAutoError, and of how Get, Set and Call reach an object's Invoke with a
 * kind, a name and arguments. TLastCall records each Invoke it receives, so every check after a
 * member call can see exactly what that call carried. The last test registers factories under an
 * identifier and creates objects through CreateAutomationObject.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Automation.h"

namespace kv {
namespace {

// Writes down the last call it gets and answers with the number of arguments.
class TLastCall : public TAutoDispatch {
 public:
  // Answers with the number of arguments, so a Get result shows how many arguments reached the
  // object: two indexes give 2.
  TAutoValue Invoke(TAutoInvoke Kind, std::string_view Name, const TAutoArgs& Args) override {
    LastKind = Kind;
    LastName = Name;
    LastArgs = Args;
    return static_cast<int>(Args.size());
  }
  // Public fields that the test reads back after each member call.
  TAutoInvoke LastKind = TAutoInvoke::Get;
  std::string LastName;
  TAutoArgs LastArgs;
};

TEST(Automation, ValuesConvertWhereTheWordProcessorWould) {
  // True converts to -1 and false to 0, and AsBool takes -1 as true.
  EXPECT_EQ(TAutoValue(true).AsInteger(), -1);
  EXPECT_EQ(TAutoValue(false).AsInteger(), 0);
  EXPECT_TRUE(TAutoValue(-1).AsBool());
  EXPECT_FALSE(TAutoValue(0).AsBool());
  // A double converts to an integer only when it holds a whole number that fits; 2.5 and 1e12 are
  // refused below.
  EXPECT_EQ(TAutoValue(2.0).AsInteger(), 2);
  EXPECT_DOUBLE_EQ(TAutoValue(3).AsDouble(), 3.0);
  EXPECT_EQ(TAutoValue(u"Ø").AsText(), u"Ø");
  EXPECT_TRUE(TAutoValue().IsEmpty());

  struct Case {
    const char* Name;
    std::function<void()> Convert;
  };
  // Each conversion here must raise TAutoError, including a member call on a value that holds no
  // object.
  const Case refused[] = {
      {"fraction as integer", [] { TAutoValue(2.5).AsInteger(); }},
      {"huge double as integer", [] { TAutoValue(1e12).AsInteger(); }},
      {"text as number", [] { TAutoValue(u"10").AsDouble(); }},
      {"double as boolean", [] { TAutoValue(1.0).AsBool(); }},
      {"number as text", [] { TAutoValue(1).AsText(); }},
      {"empty as object", [] { TAutoValue().AsObject(); }},
      {"member call on a number", [] { TAutoValue(1).Get("Font"); }},
  };
  for (const Case& c : refused)
    EXPECT_THROW(c.Convert(), TAutoError) << c.Name;
}

TEST(Automation, MemberCallsReachTheObjectByName) {
  auto object = std::make_shared<TLastCall>();
  const TAutoValue v(object);
  EXPECT_EQ(v.Get("Cell", {2, 3}).AsInteger(), 2);
  EXPECT_EQ(object->LastKind, TAutoInvoke::Get);
  EXPECT_EQ(object->LastName, "Cell");
  // Set arrives as a Put whose only argument is the value.
  v.Set("Text", u"a");
  EXPECT_EQ(object->LastKind, TAutoInvoke::Put);
  ASSERT_EQ(object->LastArgs.size(), 1u);
  EXPECT_EQ(object->LastArgs[0].AsText(), u"a");
  // An indexed property written: the index first, the value last.
  v.Set("Item", {1}, true);
  ASSERT_EQ(object->LastArgs.size(), 2u);
  EXPECT_EQ(object->LastArgs[0].AsInteger(), 1);
  EXPECT_TRUE(object->LastArgs[1].AsBool());
  // Call with no arguments arrives as the Call kind with an empty argument list.
  v.Call("TypeParagraph");
  EXPECT_EQ(object->LastKind, TAutoInvoke::Call);
  EXPECT_TRUE(object->LastArgs.empty());
}

TEST(Automation, ObjectsComeFromTheServerRegisteredForTheirIdentifier) {
  const std::string id = "Korvan.Test";
  try {
    // With nothing registered under the identifier, creation raises an error whose message
    // contains that identifier.
    CreateAutomationObject(id);
    FAIL() << "created without a server";
  } catch (const TAutoError& e) {
    EXPECT_NE(std::string(e.what()).find(id), std::string::npos) << e.what();
  }
  auto object = std::make_shared<TLastCall>();
  // The three registrations show the return value: false for the first one under an identifier,
  // true for each later one that replaces it.
  EXPECT_FALSE(RegisterAutomationServer(id, [object] { return object; }));
  EXPECT_EQ(CreateAutomationObject(id).AsObject(), object);
  // A server that cannot start raises rather than hand out nothing.
  EXPECT_TRUE(RegisterAutomationServer(id, [] { return std::shared_ptr<TAutoDispatch>(); }));
  EXPECT_THROW(CreateAutomationObject(id), TAutoError);
  // Registering a null factory also replaces the one before, and creation then raises.
  EXPECT_TRUE(RegisterAutomationServer(id, nullptr));
  EXPECT_THROW(CreateAutomationObject(id), TAutoError);
}

}  // namespace
}  // namespace kv
