#!/usr/bin/env bash
# Checks that the programs of the sanitizer build run checked copies of the model's array
# accessors. An accessor is an inline function: every object file that uses it carries a copy, and
# the linker keeps one of them for the whole program, the model's calls included. Compiled without
# the sanitizers anywhere (a test source, say), that copy would leave the model's own out-of-line
# accesses unchecked. Every copy kept must therefore call into the sanitizers' run-time.
#   accessors_checked.sh OBJDUMP PROGRAM...
# The check reads x86-64 disassembly as GNU objdump writes it: elsewhere it skips (exit status 77)
# and says why. A program may keep no out-of-line copy at all; one of them at least must keep some,
# or the pattern of their names below no longer matches.
set -euo pipefail
objdump=$1
shift
if ! version=$("$objdump" --version 2>/dev/null) || [[ "$version" != "GNU objdump"* ]]; then
  echo "SKIP: no GNU objdump ('$objdump') to disassemble the programs with"
  exit 77
fi
for program in "$@"; do
  if [ ! -f "$program" ]; then
    echo "$program: no such program"
    exit 1
  fi
  format=$("$objdump" -f "$program" 2>&1 || true)
  if [[ "$format" != *"file format elf64-x86-64"* ]]; then
    echo "SKIP: $program is no x86-64 program, whose disassembly this check reads"
    exit 77
  fi
done
status=0
found=0
for program in "$@"; do
  # Functions of FArr, FArr2 and FArr3: operator() and range(), const or not, clones included.
  # awk ends with 1 for an unchecked copy, 2 for a program without out-of-line copies.
  set +e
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
      exit (unchecked > 0 ? 1 : (n == 0 ? 2 : 0))
    }' | c++filt
  codes=("${PIPESTATUS[@]}")
  set -e
  if [ "${codes[0]}" -ne 0 ] || [ "${codes[2]}" -ne 0 ]; then
    echo "$program: cannot disassemble it"
    status=1
  fi
  case ${codes[1]} in
    0) found=1 ;;
    2) ;;
    *) status=1 ;;
  esac
done
if [ "$found" -eq 0 ]; then
  echo "no program keeps an out-of-line array accessor: the pattern of their names is out of date"
  status=1
fi
exit "$status"
