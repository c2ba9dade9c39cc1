// Formats: parsing into a flat node list, the cache behind format texts, the item buffers.
//
// Accepted: Iw, Fw.d, Ew.d, Gw.d, Aw, A (each with a repeat count), nX, Tn, / (with a count),
// quoted literals ('...' or "...", the delimiter doubled inside, with a repeat count) and repeated
// groups n(...). Blanks outside literals are ignored. A comma separates elements; it may be left
// out next to a slash or a literal. Every other descriptor is refused, which catches typos.
#include <cctype>
#include <map>
#include <unordered_map>

#include "textio/format_impl.hpp"

namespace vorka {

namespace {

// Recursive descent over the format text: list() reads the elements of one group, element() turns
// each into nodes, and a nested group calls list() again. Nodes are appended in text order, and
// groups are linked by index.
class Parser {
 public:
  Parser(std::string_view s, Format::Impl& f) : s_(s), f_(f) {}

  void parse() {
    if (peek() != '(') fail("format must start with '('");
    ++i_;
    f_.nodes.push_back({FmtNode::Open});
    list(1);
    if (peek() != ')') fail("missing ')'");
    ++i_;
    close_group(0);
    if (peek() != -1) fail("text after the closing ')'");
    if (f_.rev == 0) f_.rev = 1;
  }

 private:
  std::string_view s_;
  Format::Impl& f_;
  size_t i_ = 0;

  // Reports the current i_ as the offset, so callers that have read past the culprit set i_ back
  // first.
  [[noreturn]] void fail(const std::string& what) {
    throw RunFailure("format \"" + std::string(s_) + "\": " + what + " at offset " +
                     std::to_string(i_));
  }

  // Moves i_ past blanks as a side effect, so after a call s_[i_] is the byte returned; -1 means
  // the end. The cast to unsigned char keeps bytes above 127 distinct from -1 and valid for
  // toupper.
  int peek() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    return i_ < s_.size() ? static_cast<unsigned char>(s_[i_]) : -1;
  }

  bool digit_next() {
    int c = peek();
    return c >= '0' && c <= '9';
  }

  // An unsigned number (blanks inside ignored); -1 if none.
  int number() {
    if (!digit_next()) return -1;
    long v = 0;
    while (digit_next()) {
      v = v * 10 + (s_[i_++] - '0');
      // Checked after each digit, so v stays small however long the digit run is; 100000 itself
      // still passes.
      if (v > 100000) fail("number too large");
    }
    return static_cast<int>(v);
  }

  int width(const char* what, int lo, int hi) {
    // The peek() skips blanks before the offset is taken, so an out-of-range message points at the
    // number's first digit.
    size_t start = (peek(), i_);
    int v = number();
    if (v < 0) fail(std::string("missing ") + what);
    if (v < lo || v > hi) {
      i_ = start;
      fail(std::string(what) + " out of range");
    }
    return v;
  }

  // Links both ends of a group: "(2I5)" gives Open 0, Data 1, Close 2, with a = 2 in the Open and
  // a = 0 in the Close. It takes an index because push_back may move the nodes.
  void close_group(int open) {
    f_.nodes[static_cast<size_t>(open)].a = static_cast<int>(f_.nodes.size());
    FmtNode c{FmtNode::Close};
    c.a = open;
    f_.nodes.push_back(c);
  }

  // Elements up to (not including) the ')' that closes the current group.
  void list(int depth) {
    bool after_comma = false;  // a comma was just read
    bool free_next = true;     // the next element needs no comma (start, after '/' or a literal)
    for (;;) {
      int c = peek();
      if (c == -1) fail("missing ')'");
      if (c == ')') {
        if (after_comma) fail("empty element before ')'");
        return;
      }
      if (c == ',') {
        // A last node that is still Open means nothing has been read in this group yet, as in
        // "(,I5)".
        if (after_comma || f_.nodes.back().op == FmtNode::Open) fail("empty element");
        ++i_;
        after_comma = true;
        free_next = true;
        continue;
      }
      size_t start = i_;
      // -1 stands for no count, which differs from a written count: X requires one and T refuses
      // one.
      int rep = number();
      if (rep == 0) fail("repeat count of zero");
      c = peek();
      if (c == -1) fail("missing ')'");
      c = std::toupper(c);
      // A slash or literal needs no comma on either side: "(I5'a'I5)" passes, while "(I5I5)" fails
      // at the second I.
      bool loose = (c == '/' || c == '\'' || c == '"');
      if (!free_next && !after_comma && !loose) {
        i_ = start;
        fail("missing comma");
      }
      after_comma = false;
      free_next = loose;
      element(c, rep, depth);
    }
  }

  void element(int c, int rep, int depth) {
    FmtNode n{FmtNode::Data};
    switch (c) {
      case '(': {
        // Keeps nesting within the fixed array of GroupStack, which has no bounds check of its
        // own.
        if (depth >= kMaxDepth) fail("groups nested too deeply");
        ++i_;
        int open = static_cast<int>(f_.nodes.size());
        FmtNode g{FmtNode::Open};
        g.rep = rep < 0 ? 1 : rep;
        f_.nodes.push_back(g);
        // Overwritten by each top-level group, so the last one stays: in "(I5,2(F6.1),3(A4))" the
        // nodes at 2 and 5 open groups and rev ends as 5. Deeper groups leave it alone.
        if (depth == 1) f_.rev = open;
        list(depth + 1);
        ++i_;  // the ')'
        close_group(open);
        return;
      }
      case '\'':
      // Reads s_ directly instead of through peek(), which would drop the blanks inside the
      // literal.
      case '"': {
        char q = s_[i_++];
        std::string bytes;
        for (;;) {
          if (i_ >= s_.size()) fail("unterminated literal");
          char ch = s_[i_++];
          if (ch == q) {
            if (i_ < s_.size() && s_[i_] == q) {
              bytes.push_back(q);
              ++i_;
              continue;
            }
            break;
          }
          bytes.push_back(ch);
        }
        FmtNode l{FmtNode::Lit};
        l.a = static_cast<int>(f_.lits.size());
        // Repeats are expanded here, so 2'ab' stores "abab" with length 4 and the node keeps rep
        // 1.
        for (int k = 0; k < (rep < 0 ? 1 : rep); ++k) f_.lits += bytes;
        l.b = static_cast<int>(f_.lits.size()) - l.a;
        f_.nodes.push_back(l);
        return;
      }
      case '/': {
        ++i_;
        FmtNode sl{FmtNode::Slash};
        sl.rep = rep < 0 ? 1 : rep;
        f_.nodes.push_back(sl);
        return;
      }
      case 'X': {
        if (rep < 0) fail("X needs a count (nX)");
        ++i_;
        FmtNode x{FmtNode::X};
        // The count goes into w, not rep: 5X is one node that skips five blanks.
        x.w = rep;
        f_.nodes.push_back(x);
        return;
      }
      case 'T': {
        if (rep >= 0) fail("repeat count before T");
        ++i_;
        int t = std::toupper(peek());
        if (t == 'L' || t == 'R') fail("TL and TR are not supported");
        FmtNode tn{FmtNode::T};
        tn.w = width("column", 1, 100000);
        f_.nodes.push_back(tn);
        return;
      }
      case 'I':
        ++i_;
        n.w = width("field width", 1, 1000);
        if (peek() == '.') fail("Iw.m is not supported");
        break;
      case 'F':
      case 'E':
      case 'G':
        ++i_;
        n.w = width("field width", 1, 1000);
        if (peek() != '.') fail("missing decimals (w.d)");
        ++i_;
        // E and G need at least one decimal because edit_E asks for d - 1 digits after the first;
        // the limit of 99 also fits its digit buffer.
        n.d = width("decimals", c == 'F' ? 0 : 1, 99);
        if (c != 'F' && std::toupper(peek()) == 'E') fail("exponent width (Ee) is not supported");
        break;
      case 'A':
        ++i_;
        n.w = digit_next() ? width("field width", 1, 100000) : -1;
        break;
      default:
        fail(std::string("unsupported descriptor '") + static_cast<char>(c) + "'");
    }
    n.kind = static_cast<char>(c);
    n.rep = rep < 0 ? 1 : rep;
    // Literals, slashes, X and T have returned by now, so a format made only of those keeps
    // has_data false.
    f_.has_data = true;
    f_.nodes.push_back(n);
  }
};

// Identifies a text by address and length, not by its characters; resolve_format compares the
// content.
struct PtrKey {
  const char* p;
  size_t n;
  bool operator==(const PtrKey&) const = default;
};
struct PtrHash {
  size_t operator()(const PtrKey& k) const {
    return std::hash<const void*>()(k.p) ^ (k.n * 0x9E3779B97F4A7C15ull);
  }
};

// Parsed formats by text, and a fast path by the address of the text (verified by content).
struct FormatCache {
  // Owns the formats; by_ptr only borrows them. The transparent std::less<> allows a lookup by
  // string_view without building a string.
  std::map<std::string, std::unique_ptr<Format>, std::less<>> by_text;
  std::unordered_map<PtrKey, const Format*, PtrHash> by_ptr;
};

FormatCache& cache() {
  static FormatCache c;
  return c;
}

const Format::Impl& free_format() {
  static const Format f("*");
  return f.impl();
}

}  // namespace

Format::Format(std::string_view text) : impl_(std::make_unique<Impl>()) {
  impl_->text = std::string(text);
  if (text == "*") {
    impl_->free = true;
    return;
  }
  // Parses the stored copy, so the parser's view does not depend on the caller's text. Only an
  // exact "*" skips parsing.
  Parser(impl_->text, *impl_).parse();
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Format::~Format() = default;

std::string_view Format::text() const { return impl_->text; }

std::string call_site(const std::source_location& loc) {
  return std::string(loc.file_name()) + ":" + std::to_string(loc.line());
}

// Tries the cheapest source first: a format already parsed, "*", the address, then the text, and
// parses only when all miss.
const Format::Impl& resolve_format(const Fmt& f) {
  if (f.parsed) return f.parsed->impl();
  if (f.text.size() == 1 && f.text[0] == '*') return free_format();
  FormatCache& c = cache();
  PtrKey key{f.text.data(), f.text.size()};
  auto it = c.by_ptr.find(key);
  // An address can later hold a different text of the same length, so a hit counts only if the
  // content matches.
  if (it != c.by_ptr.end() && it->second->text() == f.text) return it->second->impl();
  auto t = c.by_text.find(f.text);
  if (t == c.by_text.end()) {
    std::unique_ptr<Format> parsed;
    try {
      parsed = std::make_unique<Format>(f.text);
    } catch (const RunFailure& e) {
      // Adds the call site to the parser's message. Nothing has been cached yet, so a bad format
      // fails again on its next use.
      throw RunFailure(std::string(e.what()) + " (used at " + call_site(f.loc) + ")");
    }
    t = c.by_text.emplace(std::string(f.text), std::move(parsed)).first;
  }
  // Drops only the borrowed pointers; the formats stay in by_text, so references handed out
  // earlier remain valid.
  if (c.by_ptr.size() > 4096) c.by_ptr.clear();  // texts built at run time: keep the map small
  // Assignment, not emplace, so a stale entry for a reused address is replaced.
  c.by_ptr[key] = t->second.get();
  return t->second->impl();
}

namespace detail {
// Each call returns the same vector, so its capacity is reused, and so are any items left in it.
std::vector<OutItem>& out_buffer() {
  static std::vector<OutItem> v;
  return v;
}
std::vector<InItem>& in_buffer() {
  static std::vector<InItem> v;
  return v;
}
}  // namespace detail

}  // namespace vorka
