// SPDX-License-Identifier: GPL-3.0-or-later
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
  // Past the beginning that is looked at for a file named something else.
  const std::string sjis_lines = repeated("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6\r\n", 7000);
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
      {"LONG.TXT", sjis_lines, "text", true},
      {"LONG.DAT", sjis_lines, "fallback", true},
  };
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  MagicIdentifier identifier;
  std::string error;
  ASSERT_TRUE(identifier.ready(&error)) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(dir.add_file(c.name, c.bytes));
    const std::string name = c.name;
    const std::string extension = name.substr(name.find('.'));
    Content content;
    ASSERT_TRUE(identifier.identify(dir / c.name, &content, &error)) << error;
    const Dispatch d = dispatch(extension, content);
    EXPECT_EQ(d.recipe ? d.recipe->name : "", c.recipe) << content.mime << " " << d.reason;
    if (d.recipe != nullptr) {
      EXPECT_EQ(content.shift_jis, c.shift_jis);
    }
    // Identified for a recipe that takes text, it may stop early, and must
    // come to the same: the recipe, the code, the reason for a skip.
    Content for_text;
    ASSERT_TRUE(identifier.identify_for_text(dir / c.name, &for_text, &error)) << error;
    const Dispatch t = dispatch(extension, for_text);
    EXPECT_EQ(t.recipe, d.recipe);
    EXPECT_EQ(t.reason, d.reason);
    if (t.recipe != nullptr) {
      EXPECT_EQ(for_text.shift_jis, c.shift_jis);
    }
  }
}

}  // namespace
}  // namespace batch
