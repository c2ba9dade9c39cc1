// Inside of the table of open units: what the record writer and the readers see of a unit.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "textio/textio.hpp"

namespace vorka {

struct UnitFile {
  int unit = 0;               // unit number it is open on
  std::string name;           // name as given by the model
  std::string path;           // host path ("" for an in-memory unit)
  std::string kind = "file";  // what the file is to the user (FileRole::kind)
  OpenMode mode = OpenMode::Old;
  bool memory = false;
  // Input: the whole file, and its records as views into it (line end and a CR before it
  // removed); one allocation for the text and one for the index, none per record.
  std::string text;
  std::vector<std::string_view> records;
  size_t next = 0;        // index of the next record to read
  bool overlong = false;  // the record after the last one in `records` is longer than the limit
  bool at_end = false;    // the last read met the end of the file (a backspace only clears this)
  // Output: records not yet written to the file, and everything written (memory units).
  std::string pending;
  std::string written;  // memory units only
  std::FILE* fp = nullptr;
  // Diagnostics of the last failed read.
  std::string fail_what;
  long fail_line = 0;
};

struct Units::Impl {
  std::string dir;
  std::map<int, std::unique_ptr<UnitFile>> units;
  bool capture = false;
  std::string console_captured;
  bool console_mid_line = false;  // a console record was ended with a carriage return only
  // Stop-line messages (see Units::watch_messages).
  std::vector<int> watched;
  long stamp = 0;
  Units::Notice last_error;
  Units::ReadFailure last_failure;
  std::string digits;           // scratch of the number grammar: the digits of the value being read
  bool in_error_block = false;  // an error title was seen; its message lines are being collected
  bool collecting = false;      // message lines of the current block have started
  int collected = 0;
  void scan_message(int unit, std::string_view rec);

  UnitFile& get(int unit, const std::source_location& loc);

  // Appends one output record (bytes as built, the line end is added here). On the console the
  // first byte is carriage control.
  void put_record(int unit, std::string_view rec, const std::source_location& loc);
  // Next input record of `unit` and its 1-based line number. At the end of the file (End) or at a
  // record longer than the limit (Error) the failure is remembered for the messages.
  IoStat get_record(int unit, std::string_view& rec, long& line, const std::source_location& loc);
  // Remembers why the last read of `unit` failed, for the unhandled-failure message.
  void set_failure(int unit, std::string what, long line);
  // Remembers an unreadable value: `rf` carries the line, the target, its place on the line, the
  // line of the read's first value, whether it is written as a number, and the value.
  void set_value_failure(int unit, std::string what, const Units::ReadFailure& rf);

  // Writes the unit's pending records; a failure names the file, the unit and, where known, the
  // source position of the write that needed the flush.
  void flush(UnitFile& f, const std::source_location* loc = nullptr);
  void console_write(std::string_view rec);
};

}  // namespace vorka
