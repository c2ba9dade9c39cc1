// Inside of a parsed format, the field editors and the record readers (textio/*.cpp only).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/textio.hpp"
#include "textio/units_impl.hpp"

namespace vorka {

// Name of an item's kind in messages (the kinds of OutItem and InItem share their order).
inline const char* item_kind_name(int kind) {
  static const char* const names[] = {"integer", "real", "4-byte real", "text"};
  return kind >= 0 && kind < 4 ? names[kind] : "?";
}

// One element of a parsed format, in a flat list. The whole format is an outer group: node 0 opens
// it, the last node closes it.
struct FmtNode {
  enum Op : uint8_t { Open, Close, Data, Lit, X, T, Slash } op;
  char kind = 0;  // Data: 'I', 'F', 'E', 'G' or 'A'
  int rep = 1;    // Open, Data, Slash: repeat count
  int w = 0;      // Data: field width (-1 for A without width); X: blanks to skip; T: column
  int d = 0;      // Data: decimals
  int a = 0;      // Open: index of its Close; Close: index of its Open; Lit: offset into lits
  int b = 0;      // Lit: length
};

struct Format::Impl {
  std::string text;
  std::vector<FmtNode> nodes;
  std::string lits;       // bytes of all literals, repeats expanded
  int rev = 1;            // where reversion restarts: the last top-level group, else after the '('
  bool has_data = false;  // at least one data descriptor
  bool free = false;      // "*": free format
};

// Deepest nesting of groups the parser accepts (the outer group counts as one).
inline constexpr int kMaxDepth = 16;

// The open repeat groups while a format is walked, shared by the record writer and reader.
struct GroupStack {
  struct Level {
    int open, left;  // index of the group's Open node, passes still to make
  };
  Level lv[kMaxDepth + 1];
  int sp = 0;

  // At an Open node: enter the group.
  void open(int& pc, int rep) {
    lv[sp++] = {pc, rep};
    ++pc;
  }
  bool outermost() const { return sp == 1; }
  // At the Close node of an inner group: back to its start while passes remain, else past it.
  void close_inner(int& pc) {
    if (--lv[sp - 1].left > 0) {
      pc = lv[sp - 1].open + 1;
    } else {
      --sp;
      ++pc;
    }
  }
};

// Items remain at the end of a format that has no data descriptor to revert to.
[[noreturn]] void no_data_descriptor(const Format::Impl& f, const Fmt& fmt, size_t remaining,
                                     const char* what);

// The parsed form of a format argument (parsed on first use and cached by text).
const Format::Impl& resolve_format(const Fmt& f);

// "file:line" of a call, for messages.
std::string call_site(const std::source_location& loc);

// Field editors: each writes exactly w bytes at out.
void edit_I(char* out, int w, long long v);
void edit_F(char* out, int w, int d, double v);
void edit_E(char* out, int w, int d, double v);
void edit_G(char* out, int w, int d, double v);
void edit_G(char* out, int w, int d, float v);  // thresholds formed in single precision

// Number parsing for reads. A real is [sign] digits [. digits] [exponent], the exponent being a
// letter (E, D, Q) with an optional sign, or a sign alone, followed by digits; Inf, Infinity and
// NaN are accepted. `implied` decimals apply when the text has no point (fixed fields; 0 in free
// format). With `lenient`, a text holding no digits at all (empty, a sign, a point) reads as zero.
// The result goes to the Real or Real4 target (parsed directly in its own precision).
bool parse_real(std::string_view s, int implied, bool lenient, const InItem& it);
bool parse_int(std::string_view s, bool lenient, i4& out);

// List-directed (free-format) read; `items` is not empty.
IoStat list_read(Units::Impl& u, int unit, const Fmt& f, std::span<const InItem> items);

}  // namespace vorka
