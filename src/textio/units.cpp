// The table of open units and the file-system layer: model file names (with backslashes) mapped to
// host paths, whole-file input split into records, buffered output, the console.
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "textio/units_impl.hpp"

namespace vorka {

namespace {

constexpr size_t kFlushAt = 1 << 16;    // output buffered up to 64 KiB per unit
constexpr size_t kMaxRecord = 1 << 16;  // longest input record (bytes without its line end)

// Source position of an internal fault (file name without its directories, and line).
std::string where(const std::source_location& loc) {
  std::string_view file = loc.file_name();
  file = file.substr(file.find_last_of('/') + 1);
  return std::string(file) + ":" + std::to_string(loc.line());
}

// Why a file could not be opened or written, in the user's words. A file name of VORKA.INP that
// names a directory, a file the user may not read or a path through a file reaches the cases
// beyond a missing file.
std::string reason_text(int e) {
  switch (e) {
    case ENOENT:
      return "no such file";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EISDIR:
      return "it is a directory";
    case ENOTDIR:
      return "a part of its path is not a directory";
    case ENOSPC:
      return "no space left on the device";
    default: {
      std::string r = std::strerror(e);
      if (!r.empty()) r[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(r[0])));
      return r;
    }
  }
}

std::string unit_label(int unit) {
  return unit == CONSOLE ? std::string("console") : "unit " + std::to_string(unit);
}

// Indexes the records of the unit's text (views into it; the index is sized once). A UTF-8
// byte-order mark at the start of the text, which common editors write, is no content: the first
// record starts after it.
void split_records(UnitFile& f) {
  const std::string_view text = f.text;
  std::vector<std::string_view>& out = f.records;
  out.clear();
  out.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = (nl == std::string_view::npos) ? text.size() : nl;
    size_t stop = end;
    if (stop > pos && text[stop - 1] == '\r') --stop;
    out.push_back(text.substr(pos, stop - pos));
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
}

// Reads a whole input file. Reading stops at a record longer than the limit (a file that is not
// text, such as an endless stream of zero bytes, must not grow without bound); the records before
// it stay readable and the read of that record fails.
bool read_whole(const std::string& path, std::string& out) {
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  out.clear();
  size_t line_start = 0;  // offset of the first byte of the record being read
  char buf[1 << 16];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, fp);
    if (n == 0) break;
    const size_t at = out.size();
    out.append(buf, n);
    if (const void* nl = ::memrchr(buf, '\n', n))
      line_start = at + static_cast<size_t>(static_cast<const char*>(nl) - buf) + 1;
    // One byte more than the limit for the carriage return of a record that ends with one.
    if (out.size() - line_start > kMaxRecord + 1) break;
  }
  const bool failed = std::ferror(fp) != 0;
  std::fclose(fp);
  if (failed && errno == 0) errno = EIO;
  return !failed;
}

// Bytes of a file's last record end; true when the file exists and is empty or ends with a line
// end.
bool ends_with_line_end(const std::string& path, bool& exists) {
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  exists = fp != nullptr;
  if (!fp) return true;
  bool ok = true;
  if (std::fseek(fp, -1, SEEK_END) == 0) ok = std::fgetc(fp) == '\n';
  std::fclose(fp);
  return ok;
}

}  // namespace

std::string quote_value(std::string_view value) {
  constexpr size_t kShown = 40;
  if (value.size() <= kShown) return "'" + std::string(value) + "'";
  return "'" + std::string(value.substr(0, kShown)) + "...' (" + std::to_string(value.size()) +
         " bytes)";
}

std::string quote_list(std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + quote_value(n);
  return out;
}

Units::Units() : impl_(std::make_unique<Impl>()) {}
Units::~Units() {
  try {
    close_all();
  } catch (...) {
  }
}

void Units::set_directory(std::string dir) { impl_->dir = std::move(dir); }

std::string Units::host_path(std::string_view name) const {
  size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
  std::string p(name.substr(0, n));
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!impl_->dir.empty() && !p.empty() && p[0] != '/') p = impl_->dir + "/" + p;
  return p;
}

void Units::open(int unit, std::string_view name, OpenMode mode, const FileRole& role,
                 [[maybe_unused]] std::source_location loc) {
  if (is_open(unit)) close(unit);
  auto f = std::make_unique<UnitFile>();
  f->unit = unit;
  f->name = std::string(name.substr(0, name.find_last_not_of(' ') + 1));
  f->path = host_path(name);
  f->mode = mode;
  f->kind = std::string(role.kind);
  // The message names the file as the user gave it (no unit, no host path).
  auto fail = [&](const char* action) {
    const std::string label = role.label.empty() ? std::string(role.kind) : role.label;
    throw RunFailure(label + " '" + f->name + "'" +
                     (role.named_in.empty() ? "" : ", named in " + role.named_in) + ": " + action +
                     reason_text(errno));
  };
  switch (mode) {
    case OpenMode::Old: {
      errno = 0;
      if (!read_whole(f->path, f->text)) {
        if (errno == 0) errno = ENOENT;
        fail("");
      }
      split_records(*f);
      for (size_t r = 0; r < f->records.size(); ++r) {
        if (f->records[r].size() > kMaxRecord) {
          f->records.resize(r);
          f->overlong = true;
          break;
        }
      }
      break;
    }
    case OpenMode::Replace:
      f->fp = std::fopen(f->path.c_str(), "wb");
      if (!f->fp) fail("cannot create it: ");
      f->pending.reserve(kFlushAt);
      break;
    case OpenMode::Append: {
      bool exists = false;
      const bool line_end = ends_with_line_end(f->path, exists);
      f->fp = std::fopen(f->path.c_str(), "ab");
      if (!f->fp) fail("cannot open it for appending: ");
      f->pending.reserve(kFlushAt);
      // A last record without its line end would glue the new record to it.
      if (exists && !line_end) f->pending = "\n";
      break;
    }
    case OpenMode::Marker: {
      int fd = ::open(f->path.c_str(), O_WRONLY | O_CREAT, 0644);
      if (fd < 0) fail("cannot create it: ");
      ::close(fd);
      break;
    }
  }
  impl_->units[unit] = std::move(f);
}

void Units::open_memory(int unit, std::string_view contents) {
  if (is_open(unit)) close(unit);
  auto f = std::make_unique<UnitFile>();
  f->unit = unit;
  f->name = "memory unit " + std::to_string(unit);
  f->memory = true;
  f->text = std::string(contents);
  split_records(*f);
  impl_->units[unit] = std::move(f);
}

std::string Units::contents(int unit) {
  if (unit == CONSOLE) return impl_->console_captured;
  auto it = impl_->units.find(unit);
  if (it == impl_->units.end()) return {};
  UnitFile& f = *it->second;
  if (f.memory) return f.written;
  impl_->flush(f);
  std::string text;
  read_whole(f.path, text);
  return text;
}

void Units::close(int unit, bool delete_file) {
  auto it = impl_->units.find(unit);
  if (it == impl_->units.end()) return;
  UnitFile& f = *it->second;
  impl_->flush(f);
  if (f.fp) std::fclose(f.fp);
  f.fp = nullptr;
  if (delete_file && !f.memory) std::remove(f.path.c_str());
  impl_->units.erase(it);
}

void Units::close_all() {
  while (!impl_->units.empty()) close(impl_->units.begin()->first);
  if (impl_->console_mid_line && !impl_->capture) std::fputc('\n', stdout);
  impl_->console_mid_line = false;
  std::fflush(stdout);
}

void Units::rewind(int unit, std::source_location loc) {
  UnitFile& f = impl_->get(unit, loc);
  impl_->flush(f, &loc);
  f.next = 0;
  f.at_end = false;
}

// After a read that met the end of the file, a backspace steps back over the end only, so that
// the next record written follows the last one (and a read meets the end again).
void Units::backspace(int unit, std::source_location loc) {
  UnitFile& f = impl_->get(unit, loc);
  if (f.at_end)
    f.at_end = false;
  else if (f.next > 0)
    --f.next;
}

bool Units::is_open(int unit) const { return impl_->units.count(unit) != 0; }

std::string Units::file_name(int unit) const {
  auto it = impl_->units.find(unit);
  return it == impl_->units.end() ? std::string() : it->second->name;
}

std::string_view Units::record(int unit, long line) const {
  auto it = impl_->units.find(unit);
  if (it == impl_->units.end() || line < 1) return {};
  const auto& recs = it->second->records;
  return static_cast<size_t>(line) <= recs.size() ? recs[static_cast<size_t>(line - 1)]
                                                  : std::string_view();
}

long Units::last_line(int unit) const {
  auto it = impl_->units.find(unit);
  return it == impl_->units.end() ? 0 : static_cast<long>(it->second->next);
}

void Units::capture_console(bool on) { impl_->capture = on; }

UnitFile& Units::Impl::get(int unit, const std::source_location& loc) {
  auto it = units.find(unit);
  if (it == units.end())
    throw RunFailure("input/output on " + unit_label(unit) + ", which is not open, at " +
                     where(loc));
  return *it->second;
}

void Units::Impl::flush(UnitFile& f, [[maybe_unused]] const std::source_location* loc) {
  if (f.pending.empty()) return;
  if (f.memory) {
    f.written += f.pending;
  } else if (f.fp) {
    errno = 0;
    if (std::fwrite(f.pending.data(), 1, f.pending.size(), f.fp) != f.pending.size() ||
        std::fflush(f.fp) != 0) {
      f.pending.clear();
      throw RunFailure(f.kind + " '" + f.name + "'" +
                       ": cannot write it: " + reason_text(errno ? errno : EIO));
    }
  }
  f.pending.clear();
}

// The record goes out in pieces (no record string is built): stdout buffers them.
void Units::Impl::console_write(std::string_view rec) {
  char cc = rec.empty() ? ' ' : rec[0];
  std::string_view text = rec.empty() ? rec : rec.substr(1);
  auto out = [this](std::string_view piece) {
    if (capture)
      console_captured.append(piece);
    else
      std::fwrite(piece.data(), 1, piece.size(), stdout);
  };
  if (cc == '+') {
    out("\r");
    out(text);
    console_mid_line = true;
  } else {
    if (console_mid_line) out("\n");
    console_mid_line = false;
    if (cc == '1') out("\f");
    out(text);
    out("\n");
  }
}

void Units::watch_messages(int unit) { impl_->watched.push_back(unit); }
const Units::Notice& Units::last_error_message() const { return impl_->last_error; }
const Units::ReadFailure& Units::last_read_failure() const { return impl_->last_failure; }
void Units::place_last_error(std::string place, std::string why) {
  impl_->last_error.place = std::move(place);
  impl_->last_error.why = std::move(why);
}
void Units::note_failure(int unit, long line, std::string what) {
  impl_->set_failure(unit, std::move(what), line);
}

namespace {

std::string_view trim_blanks(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

bool starts_with(std::string_view v, std::string_view p) { return v.substr(0, p.size()) == p; }

}  // namespace

// Error blocks: a title ("E R R O R", "F A T A L   E R R O R") on a record of its own, then the
// message lines up to the next empty or star record; or the title followed by the message on the
// same record. Warnings are not errors and leave the last message alone.
void Units::Impl::scan_message(int unit, std::string_view rec) {
  bool is_watched = false;
  for (int w : watched) is_watched = is_watched || w == unit;
  if (!is_watched) return;
  // The console's first byte is carriage control.
  std::string_view t = trim_blanks(unit == CONSOLE && !rec.empty() ? rec.substr(1) : rec);
  const bool stars = !t.empty() && t.find_first_not_of('*') == std::string_view::npos;
  if (t.empty() || stars) {
    if (collecting) in_error_block = collecting = false;
    return;
  }
  const bool warning = starts_with(t, "W A R N I N G");
  std::string_view title;
  for (std::string_view e : {"F A T A L   E R R O R", "E R R O R"})
    if (title.empty() && starts_with(t, e)) title = e;
  if (warning) {
    in_error_block = collecting = false;
    return;
  }
  if (!title.empty()) {
    // A title followed by its message on the same record ("E R R O R: ...") gives the message
    // without the colon.
    std::string_view rest = trim_blanks(t.substr(title.size()));
    if (!rest.empty() && rest.front() == ':') rest = trim_blanks(rest.substr(1));
    last_error.stamp = ++stamp;
    last_error.text.assign(rest);
    last_error.place.clear();
    last_error.why.clear();
    in_error_block = rest.empty();
    collecting = !rest.empty();
    collected = rest.empty() ? 0 : 1;
    return;
  }
  if (!in_error_block && !collecting) return;
  if (collected >= 3) return;
  if (!last_error.text.empty()) last_error.text += ' ';
  last_error.text.append(t);
  last_error.stamp = ++stamp;
  collecting = true;
  ++collected;
}

void Units::Impl::put_record(int unit, std::string_view rec, const std::source_location& loc) {
  if (!watched.empty()) scan_message(unit, rec);
  if (unit == CONSOLE) {
    console_write(rec);
    return;
  }
  UnitFile& f = get(unit, loc);
  if (!f.memory && !f.fp)
    throw RunFailure("write to " + unit_label(unit) + " ('" + f.name +
                     "'), which is not open for writing, at " + where(loc));
  // A record that would outgrow the buffer sends the buffered ones first, so that the buffer
  // (reserved at the opening) is never reallocated.
  if (!f.pending.empty() && f.pending.size() + rec.size() + 1 > f.pending.capacity())
    flush(f, &loc);
  f.pending.append(rec);
  f.pending.push_back('\n');
  if (f.memory || f.pending.size() >= kFlushAt) flush(f, &loc);
}

IoStat Units::Impl::get_record(int unit, std::string_view& rec, long& line,
                               const std::source_location& loc) {
  UnitFile& f = get(unit, loc);
  if (f.next >= f.records.size()) {
    line = static_cast<long>(f.records.size()) + 1;
    if (f.overlong) {
      set_failure(unit, "the line is longer than " + std::to_string(kMaxRecord) + " bytes", line);
      return IoStat::Error;
    }
    f.at_end = true;
    set_failure(unit, "end of file", line);
    return IoStat::End;
  }
  f.at_end = false;
  rec = f.records[f.next];
  line = static_cast<long>(++f.next);
  return IoStat::Ok;
}

long Units::line(int unit) const {
  auto it = impl_->units.find(unit);
  return it == impl_->units.end() ? 0 : static_cast<long>(it->second->next);
}

void Units::Impl::set_failure(int unit, std::string what, long line) {
  Units::ReadFailure rf;
  rf.line = line;
  set_value_failure(unit, std::move(what), rf);
}

void Units::Impl::set_value_failure(int unit, std::string what, const Units::ReadFailure& rf) {
  auto it = units.find(unit);
  if (it == units.end()) return;
  it->second->fail_what = std::move(what);
  it->second->fail_line = rf.line;
  last_failure = rf;
  last_failure.unit = unit;
  last_failure.name = it->second->name;
  last_failure.kind = it->second->kind;
  last_failure.what = it->second->fail_what;
  last_failure.stamp = ++stamp;
}

std::string read_failure_text(const Units::ReadFailure& rf) {
  std::string why = rf.what;
  if (why == "end of file")
    why = rf.line <= 1 ? "the file is empty"
                       : "the file ends too soon (it has " + std::to_string(rf.line - 1) +
                             (rf.line == 2 ? " line)" : " lines)");
  if (why.empty()) why = "unreadable value";
  // A name is never cut: it is what the user looks for.
  return "input error: " + rf.kind + " '" + rf.name + "', line " + std::to_string(rf.line) + ": " +
         why;
}

void read_failed(Units& u, int unit, IoStat st, [[maybe_unused]] const std::source_location& loc) {
  auto& im = u.impl();
  auto it = im.units.find(unit);
  Units::ReadFailure rf;
  rf.unit = unit;
  rf.kind = "file";
  rf.name = "?";
  if (it != im.units.end()) {
    rf.kind = it->second->kind;
    rf.name = it->second->name;
    rf.what = it->second->fail_what;
    rf.line = it->second->fail_line;
  }
  if (st == IoStat::End) rf.what = "end of file";
  throw RunFailure(read_failure_text(rf));
}

}  // namespace vorka
