#include "src/batch/content_magic.h"

#include <gtest/gtest.h>

#include <string>

#include "src/batch/dispatch.h"
#include "src/dos/scratch_directory.h"

namespace batch {
namespace {

std::string repeated(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// UTF-16 of an ASCII text, without a byte-order mark.
std::string utf16(std::string_view ascii, bool big_endian) {
  std::string s;
  for (char c : ascii) {
    if (big_endian) s += '\0';
    s += c;
    if (!big_endian) s += '\0';
  }
  return s;
}

// Texts that libmagic takes for something else are still texts to the
// recipes their extension names; bytes that are no text stay skipped.
TEST(MagicIdentifier, TextsThatLibmagicMistakesKeepTheirTextRecipe) {
  // The opening of an EUC-JP text whose first byte, 0xB8, is also the first
  // instruction of many DOS programs.
  const std::string euc_jp = repeated("\xB8\xC5\xBB\xF6\xB5\xAD\r\n\xB8\xBD\xC2\xE5\xB8\xEC\r\n", 200);
  const std::string lines = repeated("Date,Bid,Ask\r\n07/19/2002,0.98,0.99\r\n", 100);
  const std::string html =
      "<html><head><title>t</title></head><body>" + repeated("<p>x</p>", 50) + "</body></html>";
  std::string elf =
      "\x7F"
      "ELF\x02\x01\x01";
  elf += std::string(64, '\0');
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + 13) & 0xFF);
  const struct {
    const char* name;
    std::string bytes;
    const char* recipe;  // empty: skipped
    bool shift_jis;
  } cases[] = {
      {"KOJIKI.TXT", euc_jp, "text", false},
      {"PRICES.TXT", utf16(lines, false), "text", false},
      {"PRICESBE.TXT", utf16(lines, true), "text", false},
      {"PAGE.HTML", utf16(html, false), "HTML", false},
      {"PROGRAM.TXT", elf, "", false},
      {"NOISE.TXT", noise, "", false},
  };
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  MagicIdentifier identifier;
  std::string error;
  ASSERT_TRUE(identifier.ready(&error)) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(dir.add_file(c.name, c.bytes));
    Content content;
    ASSERT_TRUE(identifier.identify(dir / c.name, &content, &error)) << error;
    const std::string name = c.name;
    const Dispatch d = dispatch(name.substr(name.find('.')), content);
    EXPECT_EQ(d.recipe ? d.recipe->name : "", c.recipe) << content.mime << " " << d.reason;
    if (d.recipe != nullptr) {
      EXPECT_EQ(content.shift_jis, c.shift_jis);
    }
  }
}

}  // namespace
}  // namespace batch
