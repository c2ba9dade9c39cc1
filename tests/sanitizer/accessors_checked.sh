#!/usr/bin/env bash
# Checks that a program of the sanitizer build runs checked copies of the model's array accessors.
# An accessor is an inline function: every object file that uses it carries a copy, and the linker
# keeps one of them for the whole program, the model's calls included. Compiled without the
# sanitizers anywhere (a test source, say), that copy would leave the model's own out-of-line
# accesses unchecked. Every copy kept must therefore call into the sanitizers' run-time.
#   accessors_checked.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift
status=0
for program in "$@"; do
  # Functions of FArr, FArr2 and FArr3: operator() and range(), const or not, clones included.
  "$objdump" -d --no-show-raw-insn "$program" | awk -v program="$program" '
    function done_with() {
      if (name ~ /^_ZNK?5vorka(4FArr|5FArr2|5FArr3)I.*(EclE|5rangeE)/) {
        ++n
        if (!checked) { ++unchecked; print "unchecked copy in " program ": " name }
      }
    }
    /^[0-9a-f]+ <.*>:$/ { done_with(); name = substr($2, 2, length($2) - 3); checked = 0; next }
    /call.*<__(ubsan|asan)_/ { checked = 1 }
    END {
      done_with()
      print program ": " n + 0 " out-of-line array accessors, " unchecked + 0 " without sanitizer calls"
      exit (n == 0 || unchecked > 0)
    }' | c++filt || status=1
done
exit "$status"
