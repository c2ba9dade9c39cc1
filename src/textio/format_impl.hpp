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

// What a number reader made of a field or a free-format value.
enum class Reading {
  Ok,           // read and stored
  NotANumber,   // not a number of the target's kind
  NotFinite,    // Inf, Infinity or NaN, or a value beyond the target's range
  NoMantissa,   // an exponent without a digit before it ("E9", ".e5", "+e5")
  LongExponent  // a fixed field's exponent beyond four digits
};

// Numbers of fixed fields (Iw; Fw.d, Ew.d, Gw.d), read from the field as it stands in the record,
// as gfortran reads them from a file opened without a BLANK= choice, save that no value a user
// cannot mean passes:
// - blanks before, inside and after the number are ignored; an empty or blank field is zero;
// - Iw: an optional sign and digits; a sign that is the field's last byte is an error, as is a
//   value outside the 4-byte range;
// - a real: an optional sign, then digits with at most one point and an optional exponent: a
//   letter E, D or Q with an optional sign, or a sign alone, followed by digits (blanks skipped; a
//   letter or sign with nothing after it is an error). A sign alone, a point alone or both read as
//   zero. `implied` decimals apply when there is no point. Errors: an exponent without a digit
//   before it, an exponent beyond four digits after the implied decimals, "Inf", "Infinity" and
//   "NaN", and a value beyond the target's range (see read.cpp).
// The result goes to the Int, Real or Real4 target (a real parsed directly in its own precision)
// only when it is read.
bool read_int_field(std::string_view field, i4& out);
Reading read_real_field(std::string_view field, int implied, const InItem& it);
// Free-format values (one value, without separators or quotes): an integer is a sign and at least
// one digit; a real is [sign] digits [. digits] [exponent] with at least one digit before the
// exponent, whose letter (E, D, Q) may be left out before its sign, and at least one exponent
// digit. Inf, Infinity, NaN, NaN(...) and a value beyond the target's range are errors.
bool parse_int(std::string_view s, i4& out);
Reading parse_real(std::string_view s, const InItem& it);
// The value is written as a number: after blanks and a sign, a digit, a point and a digit, Inf or
// NaN, or an exponent without a mantissa ("E9").
bool written_as_number(std::string_view s);
// Why value `item` (1-based place among the values of line `line`) could not be read into a
// target of kind `kind`: "value 2 of line 15, '<text>' (<descriptor>), is not a number" (no
// descriptor in free format: "").
std::string unreadable_value(size_t item, long line, std::string_view text,
                             const std::string& descriptor, InItem::Kind kind, Reading why);
// Records the unreadable value `text` as the last failure of `unit`: the value of target `item`
// (0-based) of a read whose first value stood on `first_line`, the value `line_item` (1-based)
// of line `line`, read under `descriptor` ("" in free format).
void note_unreadable(Units::Impl& u, int unit, long line, long first_line, size_t item,
                     size_t line_item, std::string_view text, const std::string& descriptor,
                     InItem::Kind kind, Reading why);

// List-directed (free-format) read; `items` is not empty.
IoStat list_read(Units::Impl& u, int unit, const Fmt& f, std::span<const InItem> items);

}  // namespace vorka
