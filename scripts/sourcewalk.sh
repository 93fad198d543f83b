# What the source checks (check-nodiscard.sh, check-key-handlers.sh,
# check-include-floors.sh, check-file-scope-names.sh, check-yields.sh)
# share: the folders they look at, the one walk over their C++ files and
# the one reader of a line's code. Sourced, not run.

# The product's folders, and the whole tree's (the tests, benchmarks and
# fuzz targets too).
KORVAN_PRODUCT_DIRS=(shared link chip emudesk rigdesk sheets padtuner tools)
KORVAN_TREE_DIRS=("${KORVAN_PRODUCT_DIRS[@]}" tests bench fuzz)

# cxx_files [--headers] DIR...
# The C++ files (with --headers only the headers) under those of the DIRs
# that exist below the current folder, as paths from it, sorted and ended
# by NUL (for xargs -0). Nothing when none of the DIRs exists.
cxx_files() {
  local names=(-name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx')
  if [ "${1:-}" = --headers ]; then
    names=(-name '*.h' -o -name '*.hpp')
    shift
  fi
  local dirs=() d
  for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -gt 0 ] || return 0
  find "${dirs[@]}" -type f \( "${names[@]}" \) -print0 | sort -z
}

# Awk functions that read a line's code. code(line) returns the line with
# its comments blanked, every string literal emptied ("") and every
# character literal made 0 (a digit separator, 1'000, stays); it sets
# `commented` when the line holds (or lies in) a comment. A block comment
# goes on from line to line: call code_file() at each file's first line.
# Preprocessor lines are code like any other (a caller that skips them
# tests for them).
CODE_AWK='
function code_file() { code_state = 0 }
function code(line,   out, n, c, ch, nx) {
  out = ""; commented = (code_state == 1); n = length(line)
  for (c = 1; c <= n; c++) {
    ch = substr(line, c, 1); nx = substr(line, c + 1, 1)
    if (code_state == 1) { if (ch == "*" && nx == "/") { code_state = 0; c++ }; out = out " "; continue }
    if (code_state == 2) { if (ch == "\\") { c++; continue }; if (ch == "\"") { code_state = 0; out = out "\"\"" }; continue }
    if (code_state == 3) { if (ch == "\\") { c++; continue }; if (ch == "'\''") { code_state = 0; out = out "0" }; continue }
    if (ch == "/" && nx == "/") { commented = 1; break }
    if (ch == "/" && nx == "*") { code_state = 1; commented = 1; c++; out = out " "; continue }
    if (ch == "\"") { code_state = 2; continue }
    if (ch == "'\''" && c > 1 && substr(line, c - 1, 1) ~ /[0-9A-Fa-f]/ && nx ~ /[0-9A-Fa-f]/) continue
    if (ch == "'\''") { code_state = 3; continue }
    out = out ch
  }
  # A literal does not go on past its line.
  if (code_state == 2 || code_state == 3) code_state = 0
  return out
}
'

# report_found TITLE FOUND: a check's verdict on what it found (lines of
# "file:line: text"): nothing passes; else the title and the lines go to
# stderr and it fails.
report_found() {
  [ -z "$2" ] && return 0
  printf '%s\n%s\n' "$1" "$2" >&2
  return 1
}

# must_refuse_each FILE WAY..., for a check's self-test: each WAY, written
# alone in FILE (a path under $tmp), is found by the check's check_tree on
# the tree in $tmp; then it tells how many ways it tried.
must_refuse_each() {
  local file=$1 way
  shift
  for way in "$@"; do
    printf '%s\n' "$way" > "$tmp/$file"
    if (cd / && check_tree "$tmp") >/dev/null 2>&1; then
      echo "self-test: not found: $way" >&2; exit 1
    fi
  done
  rm "$tmp/$file"
  echo "self-test: each of $# ways found"
}

# must_pass WHAT / must_refuse WHAT, for a check's self-test: the check's
# check_tree on the tree in $tmp as it stands now passes, or finds
# something (what it found is printed).
must_pass() {
  if ! (check_tree "$tmp" >/dev/null); then
    echo "self-test: $1 was refused" >&2; exit 1
  fi
}
must_refuse() {
  local out
  if out=$(check_tree "$tmp"); then
    echo "self-test: $1 was not found" >&2; exit 1
  fi
  echo "$out"
}
