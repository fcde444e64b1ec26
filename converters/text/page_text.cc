/*
 * Turns an HTML page that comes in UTF-8 pieces into its title and a list of text lines. libxml2
 * pulls the pieces through a read callback and builds a tree; the title comes from the first title
 * element, and a depth-first walk tells a layout object where text, breaks, items and cells fall.
 * The layout keeps one open line and stores it when a break ends it. The walk has to be over
 * before finish(), which closes the last line and gives the lines away.
 */
#include "converters/text/page_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace conv {
namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

struct ParserFree {
  void operator()(htmlParserCtxt* parser) const { htmlFreeParserCtxt(parser); }
};

// Hands the parser the page as it asks for more. libxml2's HTML parser judges
// some things by where its input ends for the moment, and reads of a few bytes
// (a character or an end tag cut there) would give another tree than the whole
// page in memory gives; reads of the length it asks for give the same tree. So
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

  Utf8Pieces* page = nullptr;
  std::string held;
  std::size_t at = 0;
  bool ended = false;
};

bool is(const xmlNode* n, const char* name) {
  return std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

bool is_any(const xmlNode* n, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (is(n, name)) return true;
  return false;
}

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

  std::vector<PageLine> finish() {
    block_break();
    while (!lines_.empty() && lines_.back().text.empty()) lines_.pop_back();
    return std::move(lines_);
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
      if (blank_wanted_ && !lines_.empty() && !lines_.back().text.empty()) lines_.push_back({});
      // Empty lines ahead of the first stored line are dropped, so the page never starts with one.
      if (!empty || !lines_.empty()) lines_.push_back({std::move(line_), preformatted});
      blank_wanted_ = false;
    }
    line_.clear();
    pending_space_ = false;
  }

  std::vector<PageLine> lines_;
  std::string line_;
  std::string prefix_;
  std::size_t indent_ = 0;
  bool pending_space_ = false;
  bool blank_wanted_ = false;
};

std::string collapsed_text(const xmlNode* node) {
  std::string out;
  bool space = false;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    if (c->type != XML_TEXT_NODE || c->content == nullptr) continue;
    for (const char* p = reinterpret_cast<const char*>(c->content); *p; ++p) {
      if (is_space(*p)) {
        space = !out.empty();
        continue;
      }
      if (space) out += ' ';
      space = false;
      out += *p;
    }
  }
  return out;
}

// The first <title>, wherever the repaired tree has put it.
const xmlNode* find_title(const xmlNode* n) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (is(n, "title")) return n;
    if (const xmlNode* t = find_title(n->children)) return t;
  }
  return nullptr;
}

class Walker {
 public:
  void walk(const xmlNode* node) {
    for (const xmlNode* n = node; n != nullptr; n = n->next) visit(n);
  }

  std::vector<PageLine> finish() { return layout_.finish(); }

 private:
  void visit(const xmlNode* n) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (n->content == nullptr) return;
      const std::string_view s(reinterpret_cast<const char*>(n->content));
      if (pre_depth_ > 0) {
        layout_.preformatted(s);
      } else {
        layout_.text(s);
      }
      return;
    }
    if (n->type != XML_ELEMENT_NODE) return;
    if (is_any(n, {"title", "script", "style", "head", "template", "noembed", "select"})) return;
    if (is(n, "br")) return layout_.line_break();
    if (is(n, "img")) return image(n);
    if (is(n, "hr")) {
      layout_.block_break();
      layout_.text("--------");
      return layout_.block_break();
    }
    if (is(n, "pre")) {
      layout_.paragraph_break();
      ++pre_depth_;
      walk(n->children);
      --pre_depth_;
      layout_.line_break();
      return layout_.paragraph_break();
    }
    if (is_any(n, {"ul", "ol", "dl", "menu", "dir"})) return list(n);
    if (is(n, "li")) return item(n);
    if (is_any(n, {"td", "th"})) {
      layout_.cell_break();
      return walk(n->children);
    }
    const bool paragraph = is_any(
        n, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "table", "address", "figure", "fieldset"});
    const bool block =
        paragraph ||
        is_any(n, {"div",    "tr",   "dt",     "dd",     "center",  "section", "article",    "header",
                   "footer", "nav",  "aside",  "main",   "form",    "caption", "figcaption", "noscript",
                   "body",   "html", "legend", "option", "details", "summary"});
    // Inline elements are neither paragraph nor block, so their text runs on in the open line. The
    // indent grows by nesting and is put back afterwards: a dd inside a blockquote stands at 4,
    // what follows it at 2.
    end_block(paragraph, block);
    const std::size_t indent = layout_.indent();
    if (is_any(n, {"dd", "blockquote"})) layout_.set_indent(indent + 2);
    walk(n->children);
    layout_.set_indent(indent);
    end_block(paragraph, block);
  }

  void end_block(bool paragraph, bool block) {
    if (paragraph) {
      layout_.paragraph_break();
    } else if (block) {
      layout_.block_break();
    }
  }

  void image(const xmlNode* n) {
    // xmlGetProp returns a copy that the caller must free, so the text is taken over before
    // xmlFree.
    xmlChar* alt = xmlGetProp(n, reinterpret_cast<const xmlChar*>("alt"));
    if (alt == nullptr) return;
    std::string text = reinterpret_cast<const char*>(alt);
    xmlFree(alt);
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) layout_.text("[" + text + "]");
  }

  void list(const xmlNode* n) {
    const std::size_t indent = layout_.indent();
    // Only an outermost list is set off as a paragraph. lists_ is asked before the push and again
    // after the pop, so both ends get the same answer.
    end_block(lists_.empty(), true);
    lists_.push_back({is(n, "ol"), 0});
    if (lists_.size() > 1) layout_.set_indent(indent + 2);
    walk(n->children);
    lists_.pop_back();
    layout_.set_indent(indent);
    end_block(lists_.empty(), true);
  }

  void item(const xmlNode* n) {
    std::string marker = "- ";
    // The innermost list does the counting, so an outer one goes on from its own number after a
    // nested list ends.
    if (!lists_.empty() && lists_.back().ordered) marker = std::to_string(++lists_.back().count) + ". ";
    layout_.start_item(marker);
    walk(n->children);
    layout_.block_break();
  }

  struct List {
    bool ordered;
    int count;
  };

  Layout layout_;
  std::vector<List> lists_;
  // A count and not a flag, so that leaving an inner pre keeps the outer one in force.
  int pre_depth_ = 0;
};

}  // namespace

PageText page_text(Utf8Pieces& page) {
  PageText laid_out;
  // RECOVER builds a tree from broken markup, NONET keeps libxml2 off the network, and IGNORE_ENC
  // stops a charset declared in the page from overriding the UTF-8 named below, which the pieces
  // are in already.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                      HTML_PARSE_IGNORE_ENC;
  std::unique_ptr<htmlParserCtxt, ParserFree> parser(htmlNewParserCtxt());
  if (parser == nullptr) return laid_out;
  ParserInput input;
  input.page = &page;
  std::unique_ptr<xmlDoc, DocFree> doc(
      htmlCtxtReadIO(parser.get(), ParserInput::read, ParserInput::close, &input, nullptr, "UTF-8", options));
  if (doc == nullptr) return laid_out;  // nothing to parse
  if (const xmlNode* title = find_title(doc->children)) laid_out.title = collapsed_text(title);
  Walker walker;
  walker.walk(doc->children);
  laid_out.lines = walker.finish();
  return laid_out;
}

}  // namespace conv
