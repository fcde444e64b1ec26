// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/markdown_text.h"

#include <cmark.h>

#include <memory>
#include <string>

#include "converters/text/utf8_char.h"

namespace conv {
namespace {

struct NodeFree {
  void operator()(cmark_node* node) const { cmark_node_free(node); }
};

// Stands for a soft line break while a paragraph's text is gathered.
constexpr char kSoftBreak = '\x01';

const char* literal(cmark_node* node) {
  const char* text = cmark_node_get_literal(node);
  return text == nullptr ? "" : text;
}

// The text of a node's inlines: hard breaks as line feeds, soft breaks as
// kSoftBreak, links followed by their addresses when `addresses`.
void gather_inlines(cmark_node* parent, std::string* out, bool addresses = true) {
  for (cmark_node* node = cmark_node_first_child(parent); node != nullptr; node = cmark_node_next(node)) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        *out += literal(node);
        break;
      case CMARK_NODE_SOFTBREAK:
        *out += kSoftBreak;
        break;
      case CMARK_NODE_LINEBREAK:
        *out += '\n';
        break;
      case CMARK_NODE_LINK: {
        std::string text;
        gather_inlines(node, &text, addresses);
        const char* url = cmark_node_get_url(node);
        const std::string address = url == nullptr || !addresses ? "" : url;
        *out += text;
        if (!address.empty() && address != text && address != "mailto:" + text) *out += " (" + address + ")";
        break;
      }
      case CMARK_NODE_IMAGE: {
        std::string text;
        gather_inlines(node, &text, addresses);
        *out += "[" + text + "]";
        break;
      }
      case CMARK_NODE_HTML_INLINE:
        break;
      default:  // emphasis, strong emphasis, extensions: their text
        gather_inlines(node, out, addresses);
        break;
    }
  }
}

// The character that ends or starts at `at` of s, or 0.
char32_t character_before(const std::string& s, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return 0;
  --start;
  char32_t c = 0;
  const std::size_t n = utf8_char(reinterpret_cast<const unsigned char*>(s.data()) + start, at - start, &c);
  return n == at - start ? c : 0;
}

char32_t character_after(const std::string& s, std::size_t at) {
  if (at >= s.size()) return 0;
  char32_t c = 0;
  const std::size_t n = utf8_char(reinterpret_cast<const unsigned char*>(s.data()) + at, s.size() - at, &c);
  return n == 0 || n == kUtf8Short ? 0 : c;
}

bool is_japanese(char32_t c) { return c >= U'\u2E80'; }

// Soft breaks become blanks, or nothing between two Japanese characters (a
// Japanese sentence has no blanks between its words). In a paragraph written
// as a table of rows ("| a | b |"), each row keeps its own line.
std::string resolve_soft_breaks(const std::string& text) {
  const bool rows = !text.empty() && text.front() == '|';
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kSoftBreak) {
      out += text[i];
    } else if (rows) {
      out += '\n';
    } else if (!(is_japanese(character_before(text, i)) && is_japanese(character_after(text, i + 1)))) {
      out += ' ';
    }
  }
  return out;
}

std::string collapsed(const std::string& text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == kSoftBreak) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

class Layout {
 public:
  explicit Layout(PageText* page) : page_(page) {}

  // Lays out the blocks under `parent`; `first` starts the first line of them
  // (a list item's mark), `rest` every later line.
  void blocks(cmark_node* parent, const std::string& first, const std::string& rest, bool tight) {
    std::string prefix = first;
    for (cmark_node* node = cmark_node_first_child(parent); node != nullptr; node = cmark_node_next(node)) {
      const std::size_t before = page_->preformatted.size();
      block(node, prefix, rest, tight);
      if (page_->preformatted.size() != before) prefix = rest;
    }
  }

 private:
  void block(cmark_node* node, const std::string& first, const std::string& rest, bool tight) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_HEADING: {
        std::string text, title;
        gather_inlines(node, &text);
        gather_inlines(node, &title, false);
        if (page_->title.empty()) page_->title = collapsed(title);
        separate();
        put_text(collapsed(text), first, rest);
        separate();
        break;
      }
      case CMARK_NODE_PARAGRAPH: {
        std::string text;
        gather_inlines(node, &text);
        if (!tight) separate();
        put_text(resolve_soft_breaks(text), first, rest);
        if (!tight) separate();
        break;
      }
      case CMARK_NODE_CODE_BLOCK: {
        separate();
        std::string code = literal(node);
        if (!code.empty() && code.back() == '\n') code.pop_back();
        put_text(code, first, rest, true);
        separate();
        break;
      }
      case CMARK_NODE_THEMATIC_BREAK:
        separate();
        put(first + std::string(24, '-'));
        separate();
        break;
      case CMARK_NODE_BLOCK_QUOTE:
        separate();
        blocks(node, first + "  ", rest + "  ", false);
        separate();
        break;
      case CMARK_NODE_LIST:
        list(node, first, rest, tight);
        break;
      default:  // HTML blocks: left out
        break;
    }
  }

  // `in_tight`: the list lies in an item of a tight list, which sets nothing
  // of its own off.
  void list(cmark_node* node, const std::string& first, const std::string& rest, bool in_tight) {
    const bool tight = cmark_node_get_list_tight(node) != 0;
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    const char delimiter = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
    int number = cmark_node_get_list_start(node);
    if (!tight) separate();
    std::string prefix = first;
    for (cmark_node* item = cmark_node_first_child(node); item != nullptr; item = cmark_node_next(item)) {
      const std::string mark = ordered ? std::to_string(number++) + delimiter + " " : "- ";
      const std::size_t before = page_->preformatted.size();
      blocks(item, prefix + mark, rest + std::string(mark.size(), ' '), tight);
      if (page_->preformatted.size() == before) put(prefix + mark);
      prefix = rest;
      if (!tight) separate();
    }
    if (tight && !in_tight) separate();
  }

  // Each line of the text, the first after `first`, the others after `rest`.
  void put_text(const std::string& text, const std::string& first, const std::string& rest,
                bool preformatted = false) {
    std::size_t start = 0;
    bool at_first = true;
    for (;;) {
      const std::size_t end = text.find('\n', start);
      put((at_first ? first : rest) + text.substr(start, end - start), preformatted);
      at_first = false;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }

  void put(const std::string& text, bool preformatted = false) {
    page_->lines += text;
    page_->lines += '\n';
    page_->preformatted.push_back(preformatted);
    last_empty_ = text.empty();
  }

  // One empty line between blocks, none at the start.
  void separate() {
    if (!page_->lines.empty() && !last_empty_) put("");
  }

  PageText* page_;
  bool last_empty_ = false;  // the last line put is empty
};

}  // namespace

PageText markdown_text(std::string_view utf8) {
  PageText page;
  std::unique_ptr<cmark_node, NodeFree> document(
      cmark_parse_document(utf8.data(), utf8.size(), CMARK_OPT_DEFAULT));
  if (document == nullptr) return page;
  Layout(&page).blocks(document.get(), "", "", false);
  // No empty line at the end.
  while (page.lines.size() >= 2 && page.lines.ends_with("\n\n")) {
    page.lines.pop_back();
    page.preformatted.pop_back();
  }
  return page;
}

}  // namespace conv
