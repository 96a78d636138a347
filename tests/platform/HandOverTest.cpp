/*
 * Tests of the hand-over registry. While a THandOver lives, HandedOverFile finds its file contents
 * by name, and HandedOverProperties finds its document properties by document name. Once it is
 * destroyed, both lookups fail. A nested hand-over shadows an outer one's file of the same name,
 * and threads each holding their own hand-over see only their own files.
 */
#include "platform/HandOver.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace kv {
namespace {

// Wraps text in the shared const string that each THandOver file entry holds.
std::shared_ptr<const std::string> Content(const char* Text) {
  return std::make_shared<const std::string>(Text);
}

// Open hand-overs are found by the names they hold, the latest first, and only while
// they are open.
TEST(HandOver, FilesAndPropertiesWhileOpen) {
  TDocumentProperties properties;
  {
    const THandOver first("a.docx", {"Projekt A", "Korvan STM 2.0"}, {{"slika.png", Content("A")}});
    {
      // While this hand-over is open, its slika.png shadows the outer one's.
      const THandOver second("b.docx", {"Projekt B", ""},
                             {{"slika.png", Content("B")}, {"logo.png", Content("L")}});
      EXPECT_EQ(*HandedOverFile("slika.png"), "B");
      EXPECT_EQ(*HandedOverFile("logo.png"), "L");
      ASSERT_TRUE(HandedOverProperties("a.docx", properties));
      EXPECT_EQ(properties.Title, "Projekt A");
      EXPECT_EQ(properties.Creator, "Korvan STM 2.0");
    }
    // Closing the inner hand-over brings the outer slika.png back and removes logo.png.
    EXPECT_EQ(*HandedOverFile("slika.png"), "A");
    EXPECT_EQ(HandedOverFile("logo.png"), nullptr);
    EXPECT_FALSE(HandedOverProperties("b.docx", properties));
    EXPECT_EQ(HandedOverFile("./slika.png"), nullptr);  // names as given, not as files
  }
  EXPECT_EQ(HandedOverFile("slika.png"), nullptr);
  EXPECT_FALSE(HandedOverProperties("a.docx", properties));
}

// Projects written side by side each find their own pictures.
TEST(HandOver, SideBySide) {
  constexpr int kThreads = 8, kRounds = 200;
  std::vector<std::thread> threads;
  std::vector<int> found(kThreads, 0);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &found] {
      // A distinct name per thread, so a lookup answered from another thread's hand-over would
      // fail to match.
      const std::string name = "p" + std::to_string(t) + "_stm.png";
      for (int r = 0; r < kRounds; ++r) {
        const THandOver handOver(name + ".docx", {}, {{name, std::make_shared<const std::string>(name)}});
        const auto content = HandedOverFile(name);
        // Adds 1 for each round whose lookup found this thread's own content.
        found[static_cast<std::size_t>(t)] += content && *content == name;
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(found, std::vector<int>(kThreads, kRounds));
}

}  // namespace
}  // namespace kv
