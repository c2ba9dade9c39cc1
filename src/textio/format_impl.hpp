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

// What the number reader made of a field or a free-format value.
enum class Reading {
  Ok,            // read and stored
  NotANumber,    // no number of the target's kind, nor written as one (a word: "2nd:", "1.O0")
  Malformed,     // written as a number (its bytes are those of numbers) but none ("1.2.3", "1e")
  NotFinite,     // Inf, Infinity or NaN, or a value beyond the target's range
  NoMantissa,    // an exponent without a digit before it ("E9", ".e5", "+e5")
  LongExponent,  // a fixed field's exponent outside -9999 to 9999, implied decimals counted
  Comment        // free format: a '!' where the value begins; it ends the values of the line
};

// How a number stands in a record: a free-format value (as the list reader delimits it) or a
// fixed field (its bytes of the record, up to a comma).
enum class Layout { Free, Field };

// The one grammar of numbers: reads `text` into the Int, Real or Real4 target `it` (a real is
// parsed directly in its own precision) and stores only a value that is read. Both layouts:
// - an integer is an optional sign and digits, within the 4-byte range;
// - a real is an optional sign, then digits with at most one point and an optional exponent: a
//   letter E, D or Q (either case) with an optional sign, or a sign alone, followed by digits;
// - errors: Inf, Infinity and NaN, a value beyond the target's range (not finite), and an exponent
//   without a digit before it (no mantissa). A value that is none of these and no number is
//   written as a number when it is made only of the bytes numbers are made of, a digit among
//   them; else it is a word.
// A free-format value holds no blanks and needs a digit; one that begins with '!' is a comment.
// A fixed field is read as gfortran reads it from a file opened without a BLANK= choice:
// - blanks before, inside and after the number are ignored; an empty or blank field is zero;
// - an integer sign that is the field's last byte is an error;
// - a real sign alone, a point alone or both read as zero; `implied` decimals apply when there is
//   no point; an exponent outside -9999 to 9999, the implied decimals counted, is an error
//   (gfortran's bound: "1e-9996" under F10.5 is 1e-10001, while "1e00001" is 1e1).
// `digits` is the caller's scratch for the digits of the value (the table of units holds one, so
// that reads allocate nothing once it has grown).
Reading read_number(std::string_view text, Layout layout, int implied, const InItem& it,
                    std::string& digits);
// The verdict on a value that is no number says it is written as a number (a digit, Inf or NaN,
// an exponent): no text that a record of an older layout runs into.
bool written_as_number(Reading why);
// Why value `item` (1-based place among the values of line `line`) could not be read into a
// target of kind `kind`: "value 2 of line 15, '<text>' (<descriptor>), is not a number" (no
// descriptor in free format: "").
std::string unreadable_value(size_t item, long line, std::string_view text,
                             const std::string& descriptor, InItem::Kind kind, Reading why);
// Records the unreadable value `text` as the last failure of `unit`: the value of target `item`
// (0-based) of a read of `items` targets whose first value stood on `first_line`, the value
// `line_item` (1-based) of line `line`, read under `descriptor` ("" in free format). A comment
// where the value belongs is said as what it is: "line 10 ends at a comment after 7 of the 8
// values of its record".
void note_unreadable(Units::Impl& u, int unit, long line, long first_line, size_t item,
                     size_t line_item, size_t items, std::string_view text,
                     const std::string& descriptor, InItem::Kind kind, Reading why);

// List-directed (free-format) read; `items` is not empty.
IoStat list_read(Units::Impl& u, int unit, const Fmt& f, std::span<const InItem> items);

}  // namespace vorka
