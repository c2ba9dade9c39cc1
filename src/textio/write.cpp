// Output records: the format walk (positioning, literals, repeats, reversion, early stop when the
// items run out) over one reused record buffer, and free-format text records.
#include <cstring>

#include "textio/format_impl.hpp"

namespace vorka {

namespace {

// The record being built: bytes written so far and the current column (0-based). Positioning only
// moves the column; bytes are written over what is there, and a gap left behind becomes blanks.
struct Record {
  std::string buf;
  // May lie past the end of buf after X or T. The gap is filled only when something is placed
  // there, so trailing positioning adds no blanks to the record.
  size_t pos = 0;

  // Returns room for w bytes at the current column and moves past them. With 3 bytes in buf and
  // pos 5, placing 2 grows buf to 7 and blanks columns 3 and 4. The resize may move the buffer, so
  // the pointer holds only until the next call.
  char* place(size_t w) {
    if (pos + w > buf.size()) buf.resize(pos + w, ' ');
    char* p = buf.data() + pos;
    pos += w;
    return p;
  }
  // An empty text leaves the record as it is: it does not even fill a gap before the column.
  void put(const char* s, size_t n) {
    if (n) std::memcpy(place(n), s, n);
  }
  void reset() {
    buf.clear();
    pos = 0;
  }
};

// One buffer serves every write, so a finished record must be consumed or copied before the next
// one is built.
Record& record_buffer() {
  static Record r;
  return r;
}

[[noreturn]] void mismatch(const Format::Impl& f, const Fmt& fmt, size_t item, const OutItem& it,
                           const FmtNode& n) {
  throw RunFailure("format \"" + f.text + "\": item " + std::to_string(item + 1) + " (" +
                   item_kind_name(it.kind) + ") does not fit descriptor " + n.kind + " at " +
                   call_site(fmt.loc));
}

void edit(Record& r, const Format::Impl& f, const Fmt& fmt, const FmtNode& n, size_t idx,
          const OutItem& it) {
  switch (n.kind) {
    case 'I':
      if (it.kind != OutItem::Int) mismatch(f, fmt, idx, it, n);
      edit_I(r.place(static_cast<size_t>(n.w)), n.w, it.i);
      return;
    case 'F':
    case 'E':
    case 'G': {
      if (it.kind != OutItem::Real && it.kind != OutItem::Real4) mismatch(f, fmt, idx, it, n);
      char* p = r.place(static_cast<size_t>(n.w));
      if (n.kind == 'F')
        edit_F(p, n.w, n.d, it.d);
      else if (n.kind == 'E')
        edit_E(p, n.w, n.d, it.d);
      else if (it.kind == OutItem::Real4)
        edit_G(p, n.w, n.d, static_cast<float>(it.d));
      else
        edit_G(p, n.w, n.d, it.d);
      return;
    }
    case 'A': {
      if (it.kind != OutItem::Text) mismatch(f, fmt, idx, it, n);
      std::string_view t = it.t;
      // A negative width takes the text at its own length.
      if (n.w < 0) return r.put(t.data(), t.size());
      size_t w = static_cast<size_t>(n.w);
      // A text that is too long keeps its leftmost bytes: ABCDE in width 3 gives ABC.
      if (t.size() >= w) return r.put(t.data(), w);
      char* p = r.place(w);
      // Short texts are right-justified: AB in width 5 gets three blanks first. They are written
      // out because T may have moved the column back over older bytes.
      std::memset(p, ' ', w - t.size());
      std::memcpy(p + (w - t.size()), t.data(), t.size());
      return;
    }
  }
}

// Walks the format over the items; `emit` receives every finished record.
template <class Emit>
void walk(const Format::Impl& f, const Fmt& fmt, std::span<const OutItem> items, Record& r,
          Emit&& emit) {
  GroupStack groups;
  size_t next = 0, pass_start = 0;
  int pc = 0;
  r.reset();
  for (;;) {
    const FmtNode& n = f.nodes[static_cast<size_t>(pc)];
    switch (n.op) {
      case FmtNode::Open:
        groups.open(pc, n.rep);
        break;
      case FmtNode::Close:
        if (groups.outermost()) {
          if (next == items.size()) {
            emit(r.buf);
            return;
          }
          // Items remain: the record ends and the format restarts at its last top-level group.
          if (next == pass_start) no_data_descriptor(f, fmt, items.size() - next, "items");
          pass_start = next;
          emit(r.buf);
          r.reset();
          pc = f.rev;
          break;
        }
        groups.close_inner(pc);
        break;
      case FmtNode::Data:
        for (int k = 0; k < n.rep; ++k) {
          // Items ran out: the record ends before this descriptor, keeping literals already placed
          // and dropping whatever follows. With no items at all, the leading literals still go
          // out.
          if (next == items.size()) {
            emit(r.buf);
            return;
          }
          edit(r, f, fmt, n, next, items[next]);
          ++next;
        }
        ++pc;
        break;
      case FmtNode::Lit:
        r.put(f.lits.data() + n.a, static_cast<size_t>(n.b));
        ++pc;
        break;
      case FmtNode::X:
        r.pos += static_cast<size_t>(n.w);
        ++pc;
        break;
      case FmtNode::T:
        // T counts columns from 1, pos from 0. Moving back lets later output overwrite earlier
        // bytes.
        r.pos = static_cast<size_t>(n.w - 1);
        ++pc;
        break;
      case FmtNode::Slash:
        // A repeat of 2 ends the current record and then emits an empty one.
        for (int k = 0; k < n.rep; ++k) {
          emit(r.buf);
          r.reset();
        }
        ++pc;
        break;
    }
  }
}

// Free format: the text items one after another from column 1.
void free_record(const Fmt& fmt, std::span<const OutItem> items, Record& r, bool console) {
  r.reset();
  // The console takes the first byte as carriage control, so a blank goes in front to keep the
  // text's own first character.
  if (console) r.put(" ", 1);
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].kind != OutItem::Text)
      throw RunFailure("free-format write of item " + std::to_string(k + 1) + " (" +
                       item_kind_name(items[k].kind) +
                       "): only texts are written free format, at " + call_site(fmt.loc));
    r.put(items[k].t.data(), items[k].t.size());
  }
}

}  // namespace

void write_items(Units& u, int unit, const Fmt& fmt, std::span<const OutItem> items) {
  const Format::Impl& f = resolve_format(fmt);
  Units::Impl& im = u.impl();
  Record& r = record_buffer();
  if (f.free) {
    free_record(fmt, items, r, unit == CONSOLE);
    im.put_record(unit, r.buf, fmt.loc);
    return;
  }
  // Records are handed over as they finish, so a mismatch in a later record leaves the earlier
  // ones already written.
  walk(f, fmt, items, r, [&](const std::string& rec) { im.put_record(unit, rec, fmt.loc); });
}

std::vector<std::string> format_records(const Fmt& fmt, std::span<const OutItem> items) {
  const Format::Impl& f = resolve_format(fmt);
  std::vector<std::string> out;
  Record& r = record_buffer();
  if (f.free) {
    free_record(fmt, items, r, false);
    out.push_back(r.buf);
    return out;
  }
  walk(f, fmt, items, r, [&](const std::string& rec) { out.push_back(rec); });
  return out;
}

void no_data_descriptor(const Format::Impl& f, const Fmt& fmt, size_t remaining, const char* what) {
  throw RunFailure("format \"" + f.text + "\" has no data descriptor for the " +
                   std::to_string(remaining) + " remaining " + what + " at " + call_site(fmt.loc));
}

}  // namespace vorka
