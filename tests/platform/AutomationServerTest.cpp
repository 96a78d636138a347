// An object built as a table of members: members found whatever the case of their
// names, the argument checks of each member kind, and each error's exact message
// naming the object and the member.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/AutomationServer.h"

namespace kv {
namespace {

// The server name that each error message quotes after the member's name, so every expected
// message in the table below must change along with it.
constexpr char kServer[] = "probni poslužitelj";

TEST(AutomationServer, MembersAnswerByNameAndEveryErrorNamesItsMember) {
  // Both the Width property and the Scale method capture width by reference, so the test can read
  // the object's state directly at the end.
  int width = 5;
  auto shape = std::make_shared<TServerObject>("Shape", kServer);
  // The setter goes through AsInteger and then RangedInt, so a text value or a number outside 1 to
  // 10 raises before width is assigned, with the messages the cases below expect.
  shape->On("Width", Property([&] { return TAutoValue(width); },
                              [&](const TAutoValue& V) { width = RangedInt(V.AsInteger(), 1, 10); }));
  // A null setter makes Count read-only: writing it raises rather than being ignored.
  shape->On("Count", Property([] { return TAutoValue(2); }, nullptr));
  // Get on a child member hands back a new object, and lookups on that object report the child's
  // own name.
  shape->On("Shadow", Child([] { return std::make_shared<TServerObject>("Shadow", kServer); }));
  // Scale accepts one or two arguments. An absent second argument reads as empty, which is why the
  // body checks IsEmpty before adding.
  shape->On("Scale", Method(1, 2, [&](const TMemberCall& C) {
              width *= C.Arg(0).AsInteger();
              if (!C.Arg(1).IsEmpty()) width += C.Arg(1).AsInteger();
              return TAutoValue(width);
            }));
  const TAutoValue object(shape);

  // Trace: width becomes 7 through the lower-case name, Scale by 1 keeps 7, then scaling by 1 and
  // adding 2 gives 9, the value the final check expects.
  object.Set("width", 7);
  EXPECT_EQ(object.Get("WIDTH").AsInteger(), 7);
  EXPECT_EQ(object.Call("Scale", {1}).AsInteger(), 7);
  EXPECT_EQ(object.Call("scale", {1, 2}).AsInteger(), 9);
  EXPECT_EQ(object.Get("Count").AsInteger(), 2);

  struct Case {
    const char* Name;
    std::function<void()> Call;
    const char* Message;
  };
  const Case cases[] = {
      {"unknown member", [&] { object.Get("Height"); },
       "Shape.Height: probni poslužitelj ne poznaje taj član."},
      {"member of a child", [&] { object.Get("Shadow").Get("Visible"); },
       "Shadow.Visible: probni poslužitelj ne poznaje taj član."},
      {"read-only property", [&] { object.Set("Count", 3); }, "Shape.Count: svojstvo se može samo čitati."},
      {"value out of range", [&] { object.Set("Width", 11); },
       "Shape.Width: vrijednost 11 nije između 1 i 10."},
      {"value of another kind", [&] { object.Set("Width", u"7"); },
       "Shape.Width: Očekuje se cijeli broj, a dobiven je tekst."},
      {"property with an index", [&] { object.Get("Width", {1}); },
       "Shape.Width: očekuje se 0 argumenata, a dano je 1."},
      {"method without its argument", [&] { object.Call("Scale"); },
       "Shape.Scale: očekuje se 1 do 2 argumenata, a dano je 0."},
      {"value written to a method", [&] { object.Set("Scale", 2); },
       "Shape.Scale: vrijednost se ne može dodijeliti."},
      {"value written to a child", [&] { object.Set("Shadow", 2); },
       "Shape.Shadow: vrijednost se ne može dodijeliti."},
  };
  // A call that returns without raising is a failure. Only TAutoError is caught, so any other
  // exception ends the test.
  for (const Case& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const TAutoError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message) << c.Name;
    }
  }
  // Width is still 9, so both the value 11 and the text were refused before the assignment.
  EXPECT_EQ(width, 9);  // no failed call changed anything
}

}  // namespace
}  // namespace kv
