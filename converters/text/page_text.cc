// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/page_text.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace conv {
namespace {

struct ParserFree {
  void operator()(htmlParserCtxt* parser) const { htmlFreeParserCtxt(parser); }
};

// Hands the parser the page as it asks for more. libxml2's HTML parser judges
// some things by where its input ends for the moment, and reads of a few bytes
// (a character or an end tag cut there) would give another reading than the
// whole page in memory gives; reads of the length it asks for give the same. So
// every read but the last is as long as asked, whatever the pieces' lengths.
struct ParserInput {
  static int read(void* context, char* buffer, int length) {
    auto* input = static_cast<ParserInput*>(context);
    if (length <= 0) return 0;
    return static_cast<int>(input->take(buffer, static_cast<std::size_t>(length)));
  }
  static int close(void*) { return 0; }

  // Fills held until it can give all that is wanted or the page ends: asked for 4000 bytes with
  // pieces of 1000, the first call takes four. Unread bytes move to the front before each piece,
  // so next() has to append. A short read, and then 0, comes only after the page's end.
  std::size_t take(char* buffer, std::size_t wanted) {
    while (!ended && held.size() - at < wanted) {
      held.erase(0, at);
      at = 0;
      ended = !page->next(&held);
    }
    const std::size_t n = std::min(wanted, held.size() - at);
    std::copy_n(held.data() + at, n, buffer);
    at += n;
    return n;
  }

  // Whether the parser took the page to its end.
  bool read_whole() const { return ended && at == held.size(); }

  Utf8Pieces* page = nullptr;
  std::string held;
  std::size_t at = 0;
  bool ended = false;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Gathers the lines; white space is collapsed as it comes in.
class Layout {
 public:
  // A run of blanks is only noted, and one space is written when a character follows on the same
  // line, even from a later call. Blanks at either end of a line thus vanish: " a \n b " gives "a
  // b".
  void text(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (is_space(s[i])) {
        pending_space_ = true;
        continue;
      }
      if (pending_space_ && !line_.empty()) line_ += ' ';
      pending_space_ = false;
      // The indent and any waiting marker go in with the line's first character, so a marker
      // outlasts the breaks before its text: a p inside an li still gets "- " in front.
      if (line_.empty()) {
        line_ = std::string(indent_, ' ') + prefix_;
        prefix_.clear();
      }
      // A no-break space is two bytes and does not count as a blank, so two in a row give two
      // spaces.
      if (s.substr(i, 2) == kNoBreakSpace) {
        line_ += ' ';
        ++i;
      } else {
        line_ += s[i];
      }
    }
  }

  // Preformatted text: every character counts, line breaks end lines.
  void preformatted(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\n') {
        finish_line(true, true);
      } else if (s[i] == '\t') {
        // Fills up to the next multiple of 8: a line of size 3 gets 5 spaces, one of size 8
        // another 8.
        line_ += std::string(8 - line_.size() % 8, ' ');
      } else if (s[i] != '\r') {
        line_ += s[i];
      }
    }
  }

  void line_break() { finish_line(false, true); }
  void block_break() { finish_line(false, false); }
  // The blank line is only asked for here and goes in with the next stored line, so the end of one
  // paragraph and the start of the next ask for a single one between them.
  void paragraph_break() {
    finish_line(false, false);
    blank_wanted_ = true;
  }
  // A list item: its line starts with the marker, after the indent.
  void start_item(std::string marker) {
    block_break();
    prefix_ = std::move(marker);
  }
  // Called before a cell's text; the first cell of a row finds the line empty and gets no gap.
  // Dropping the pending space keeps blanks between cells from widening the gap.
  void cell_break() {
    if (line_.empty()) return;
    pending_space_ = false;
    line_ += "  ";
  }
  void set_indent(std::size_t indent) { indent_ = indent; }
  std::size_t indent() const { return indent_; }

  // The lines into *page, the empty ones at the end left out.
  void finish(PageText* page) {
    block_break();
    while (!preformatted_.empty() && last_line_empty()) {
      lines_.pop_back();
      preformatted_.pop_back();
    }
    page->lines = std::move(lines_);
    page->preformatted = std::move(preformatted_);
  }

 private:
  // Ends the current line. An empty line is kept only where it was asked for: a
  // <br> of its own, a blank line inside <pre>, or a paragraph's separation.
  void finish_line(bool preformatted, bool keep_empty) {
    if (!preformatted) {
      while (!line_.empty() && line_.back() == ' ') line_.pop_back();
    }
    const bool empty = line_.empty();
    if (!empty || keep_empty) {
      if (blank_wanted_ && !preformatted_.empty() && !last_line_empty()) add_line("", false);
      if (!empty || !preformatted_.empty()) add_line(line_, preformatted);
      blank_wanted_ = false;
    }
    line_.clear();
    pending_space_ = false;
  }

  void add_line(std::string_view line, bool preformatted) {
    lines_ += line;
    lines_ += '\n';
    preformatted_.push_back(preformatted);
  }

  // There is at least one line.
  bool last_line_empty() const { return lines_.size() == 1 || lines_[lines_.size() - 2] == '\n'; }

  std::string lines_;  // as PageText keeps them
  std::vector<bool> preformatted_;
  std::string line_;
  std::string prefix_;
  std::size_t indent_ = 0;
  bool pending_space_ = false;
  bool blank_wanted_ = false;
};

bool is_name(std::string_view name, std::initializer_list<std::string_view> names) {
  for (const std::string_view n : names)
    if (name == n) return true;
  return false;
}

// Lays the page out from the parser's events as it reads, so that no tree is
// built: memory follows the text, not the markup around it, and nesting costs
// no recursion. Each open element keeps what its end has to undo.
class Builder {
 public:
  void start(std::string_view name, const xmlChar** attributes) {
    Open open;
    open.indent = layout_.indent();
    if (title_depth_ == 0 && !title_done_ && name == "title") title_depth_ = open_.size() + 1;
    if (skip_depth_ > 0 ||
        is_name(name, {"title", "script", "style", "head", "template", "noembed", "select"})) {
      ++skip_depth_;
      open.kind = Kind::skipped;
    } else if (name == "br") {
      layout_.line_break();
    } else if (name == "img") {
      image(attributes);
    } else if (name == "hr") {
      layout_.block_break();
      layout_.text("--------");
      layout_.block_break();
    } else if (name == "pre") {
      layout_.paragraph_break();
      ++pre_depth_;
      open.kind = Kind::pre;
    } else if (is_name(name, {"ul", "ol", "dl", "menu", "dir"})) {
      end_block(lists_.empty(), true);
      lists_.push_back({name == "ol", 0});
      if (lists_.size() > 1) layout_.set_indent(open.indent + 2);
      open.kind = Kind::list;
    } else if (name == "li") {
      std::string marker = "- ";
      if (!lists_.empty() && lists_.back().ordered) marker = std::to_string(++lists_.back().count) + ". ";
      layout_.start_item(marker);
      open.kind = Kind::item;
    } else if (is_name(name, {"td", "th"})) {
      layout_.cell_break();
    } else {
      open.paragraph = is_name(name, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "table",
                                      "address", "figure", "fieldset"});
      open.block =
          open.paragraph ||
          is_name(name, {"div",    "tr",   "dt",     "dd",     "center",  "section", "article",    "header",
                         "footer", "nav",  "aside",  "main",   "form",    "caption", "figcaption", "noscript",
                         "body",   "html", "legend", "option", "details", "summary"});
      end_block(open.paragraph, open.block);
      if (is_name(name, {"dd", "blockquote"})) layout_.set_indent(open.indent + 2);
    }
    open_.push_back(open);
  }

  void end() {
    if (open_.empty()) return;
    if (title_depth_ == open_.size()) {
      title_depth_ = 0;
      title_done_ = true;
    }
    const Open open = open_.back();
    open_.pop_back();
    switch (open.kind) {
      case Kind::skipped:
        --skip_depth_;
        return;
      case Kind::pre:
        --pre_depth_;
        layout_.line_break();
        return layout_.paragraph_break();
      case Kind::list:
        lists_.pop_back();
        layout_.set_indent(open.indent);
        return end_block(lists_.empty(), true);
      case Kind::item:
        return layout_.block_break();
      case Kind::other:
        layout_.set_indent(open.indent);
        return end_block(open.paragraph, open.block);
    }
  }

  void text(std::string_view s, bool character_data) {
    if (title_depth_ != 0 && title_depth_ == open_.size() && character_data) title_.append(s);
    if (skip_depth_ > 0) return;
    if (pre_depth_ > 0) {
      layout_.preformatted(s);
    } else {
      layout_.text(s);
    }
  }

  std::size_t depth() const { return open_.size(); }

  void finish(PageText* laid_out) {
    laid_out->title = collapse_white_space(title_);
    layout_.finish(laid_out);
  }

 private:
  enum class Kind { other, skipped, pre, list, item };
  struct Open {
    Kind kind = Kind::other;
    std::size_t indent = 0;
    bool paragraph = false;
    bool block = false;
  };
  struct List {
    bool ordered;
    int count;
  };

  void end_block(bool paragraph, bool block) {
    if (paragraph) {
      layout_.paragraph_break();
    } else if (block) {
      layout_.block_break();
    }
  }

  void image(const xmlChar** attributes) {
    for (const xmlChar** a = attributes; a != nullptr && a[0] != nullptr; a += 2) {
      if (std::strcmp(reinterpret_cast<const char*>(a[0]), "alt") != 0) continue;
      const std::string text = a[1] == nullptr ? "" : reinterpret_cast<const char*>(a[1]);
      if (text.find_first_not_of(" \t\r\n") != std::string::npos) layout_.text("[" + text + "]");
      return;
    }
  }

  Layout layout_;
  std::vector<Open> open_;
  std::vector<List> lists_;
  std::size_t skip_depth_ = 0;
  int pre_depth_ = 0;
  std::size_t title_depth_ = 0;  // the first <title>'s depth while it is open
  bool title_done_ = false;
  std::string title_;
};

// What the parser's events reach: the builder, and why the page stopped.
struct Parse {
  Builder builder;
  std::string error;
};

Parse& parse_of(void* context) {
  return *static_cast<Parse*>(static_cast<htmlParserCtxt*>(context)->_private);
}

// A prefixed name such as rdf:li (feeds and XHTML read as pages) counts as its
// local part, as libxml2's tree names the element.
std::string_view local_name(const xmlChar* name) {
  const std::string_view full(reinterpret_cast<const char*>(name));
  const std::size_t colon = full.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon + 1 == full.size()) return full;
  return full.substr(colon + 1);
}

void on_start(void* context, const xmlChar* name, const xmlChar** attributes) {
  Parse& parse = parse_of(context);
  parse.builder.start(local_name(name), attributes);
  if (parse.builder.depth() > kMaxPageDepth && parse.error.empty()) {
    parse.error = "the page nests its elements deeper than " + std::to_string(kMaxPageDepth) + " levels";
    xmlStopParser(static_cast<htmlParserCtxt*>(context));
  }
}

void on_end(void* context, const xmlChar*) { parse_of(context).builder.end(); }

void on_characters(void* context, const xmlChar* text, int length) {
  parse_of(context).builder.text({reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)},
                                 true);
}

void on_cdata(void* context, const xmlChar* text, int length) {
  parse_of(context).builder.text({reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)},
                                 false);
}

}  // namespace

std::string collapse_white_space(std::string_view raw) {
  std::string out;
  bool space = false;
  for (const char c : raw) {
    if (is_space(c)) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

bool page_text(Utf8Pieces& page, PageText* laid_out, std::string* error) {
  *laid_out = PageText();
  // libxml2's tree stopped at 256 levels and at 10 MB of text in one run, and the
  // rest of the page was left out; the events build no tree, and HUGE lifts the
  // parser's own limits. The page's size is bounded where it is read, its depth
  // here.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                      HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
  std::unique_ptr<htmlParserCtxt, ParserFree> parser(htmlNewParserCtxt());
  if (parser == nullptr) {
    *error = "out of memory for the HTML parser";
    return false;
  }
  htmlSAXHandler events{};
  events.startElement = on_start;
  events.endElement = on_end;
  events.characters = on_characters;
  events.cdataBlock = on_cdata;
  events.initialized = 1;
  *parser->sax = events;
  Parse parse;
  parser->_private = &parse;
  ParserInput input;
  input.page = &page;
  // No tree is built, so the parser returns no document.
  xmlFreeDoc(
      htmlCtxtReadIO(parser.get(), ParserInput::read, ParserInput::close, &input, nullptr, "UTF-8", options));
  if (parse.error.empty() && (parser->disableSAX != 0 || !input.read_whole())) {
    const xmlError* why = xmlCtxtGetLastError(parser.get());
    parse.error = "the HTML parser stopped before the page's end";
    if (why != nullptr && why->message != nullptr) {
      std::string message = why->message;
      while (!message.empty() && message.back() == '\n') message.pop_back();
      parse.error += " (" + message + ")";
    }
  }
  if (!parse.error.empty()) {
    *error = parse.error;
    return false;
  }
  parse.builder.finish(laid_out);
  return true;
}

}  // namespace conv
