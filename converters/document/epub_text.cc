// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/epub_text.h"

#include <map>
#include <vector>

#include "converters/document/xml_tree.h"

namespace conv {
namespace {

// Turns a book held in a zip archive into pages and an order to read them in. read_epub follows a
// chain in which each step names the next: the container names the package document, whose spine
// lists ids that its manifest maps to references. epub_member_name turns such a reference into a
// member name, which also serves as the key for a chapter already read. A failure ends the reading
// with a message in error, by which time the document may be partly filled.
constexpr const char* kContainer = "urn:oasis:names:tc:opendocument:xmlns:container";
constexpr const char* kOpf = "http://www.idpf.org/2007/opf";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";

// Gives -1 for anything but a hex digit, so a caller can test the sign before using the value.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%20" becomes a blank, as 2 * 16 + 0 = 32. A percent sign without two hex digits after it stays
// as it is.
std::string percent_decoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool is_page(std::string_view media_type) {
  return media_type == "application/xhtml+xml" || media_type == "text/html";
}

struct Item {
  std::string href;
  std::string media_type;
};

}  // namespace

// From "OPS/book.opf" and "../img/a%20b.html#p2" comes the path "OPS/../img/a b.html" and the
// result "img/a b.html". The fragment is cut before decoding, so an encoded "%23" stays part of
// the name.
std::string epub_member_name(std::string_view package_path, std::string_view href) {
  href = href.substr(0, href.find('#'));
  std::vector<std::string> parts;
  const std::size_t slash = package_path.rfind('/');
  std::string path = slash == std::string_view::npos ? "" : std::string(package_path.substr(0, slash + 1));
  path += percent_decoded(href);
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      // A step up with no folder left would climb out of the archive; read_epub reports the empty
      // name as an error.
      if (parts.empty()) return "";
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
  return name;
}

bool is_epub(const ZipArchive& archive) {
  std::string mimetype, ignored;
  if (!archive.read("mimetype", &mimetype, &ignored)) return false;
  // Line ends and blanks after the type are dropped, because the comparison below is exact.
  while (!mimetype.empty() && (mimetype.back() == '\n' || mimetype.back() == '\r' || mimetype.back() == ' '))
    mimetype.pop_back();
  return mimetype == "application/epub+zip";
}

bool read_epub(const ZipArchive& archive, DocumentText* document, std::string* error) {
  std::string xml;
  XmlDoc container;
  const char* kContainerName = "META-INF/container.xml";
  if (!archive.read(kContainerName, &xml, error) || !parse_xml(xml, kContainerName, &container, error))
    return false;
  const xmlNode* rootfile = find_element(xmlDocGetRootElement(container.get()), kContainer, "rootfile");
  const std::string package = rootfile == nullptr ? "" : attribute(rootfile, "full-path");
  if (package.empty()) {
    *error = std::string(kContainerName) + ": no package document named";
    return false;
  }
  XmlDoc opf;
  if (!archive.read(package, &xml, error) || !parse_xml(xml, package, &opf, error)) return false;
  const xmlNode* root = xmlDocGetRootElement(opf.get());
  const xmlNode* manifest = child_element(root, kOpf, "manifest");
  const xmlNode* spine = child_element(root, kOpf, "spine");
  if (!is_element(root, kOpf, "package") || manifest == nullptr || spine == nullptr) {
    *error = package + ": no manifest and spine";
    return false;
  }
  document->title = collapsed_text_of(find_element(child_element(root, kOpf, "metadata"), kDc, "title"));
  // Where two manifest items share an id, the later one replaces the earlier.
  std::map<std::string, Item> items;
  for (const xmlNode* i = manifest->children; i != nullptr; i = i->next)
    if (is_element(i, kOpf, "item"))
      items[attribute(i, "id")] = {attribute(i, "href"), attribute(i, "media-type")};
  // Each chapter is inflated once, however often the spine names it; the text
  // laid out counts each time.
  std::map<std::string, std::size_t> page_of_member;
  std::size_t spine_text = 0;
  for (const xmlNode* ref = spine->children; ref != nullptr; ref = ref->next) {
    if (!is_element(ref, kOpf, "itemref") || attribute(ref, "linear") == "no") continue;
    const std::string id = attribute(ref, "idref");
    const auto item = items.find(id);
    if (item == items.end()) {
      *error = package + ": the spine names " + id + ", which the manifest lacks";
      return false;
    }
    // Spine entries of other types, such as a picture, are passed over without an error; if
    // nothing else is there, the check after the loop fails.
    if (!is_page(item->second.media_type)) continue;
    const std::string member = epub_member_name(package, item->second.href);
    std::string page;
    if (member.empty()) {
      *error = package + ": " + item->second.href + " lies outside the book";
      return false;
    }
    auto known = page_of_member.find(member);
    if (known == page_of_member.end()) {
      if (!archive.read(member, &page, error)) return false;
      // The index is taken before the page is appended, so it is the place the page is about to
      // get.
      known = page_of_member.emplace(member, document->pages.size()).first;
      document->pages.push_back(std::move(page));
    }
    // A spine of A, B, A read into an empty document gives two pages and the order 0, 1, 0.
    document->reading_order.push_back(known->second);
    spine_text += document->pages[known->second].size();
    // Counting repeats bounds the text to be laid out: a short chapter named thousands of times
    // takes little memory here but would still grow huge in reading order.
    if (spine_text > archive.max_inflated()) {
      *error = package + ": the spine's chapters come to " + too_much_text(archive.max_inflated());
      return false;
    }
  }
  if (document->pages.empty()) {
    *error = package + ": the spine holds no chapter";
    return false;
  }
  return true;
}

}  // namespace conv
