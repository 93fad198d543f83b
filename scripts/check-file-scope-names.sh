#!/usr/bin/env bash
# Keeps the names a source keeps to itself (in an unnamed namespace, or
# static at file scope) apart within each product library: the build
# compiles a library's sources a few at a time as one (cmake/Korvan.cmake,
# KORVAN_UNITY), where two such helpers of one name meet. The same
# signature fails the compile, but only in the batch the two land in; two
# of one name and other parameters become one overload set, and a call may
# quietly take the other file's helper. A helper two files need alike goes
# to one place; two that differ take names of their own.
#
# In a clang build the compiler itself refuses two such helpers of one batch,
# however they are spelled (cmake/rules/korvanrules.cpp); this reads the
# sources' lines, so it tells early, in any build, and across the batches of
# a library, which a change of the batch size shuffles.
#
# A library is a folder's sources (each folder's CMakeLists.txt makes its
# core or its forms). A name is told apart by the named namespaces around
# it (each sheet member file keeps its rows in a namespace of its own). It
# reads the lines at the start of a line (the sources' own layout): the
# definitions of functions, variables and types in an unnamed namespace,
# and static functions and variables at file scope.
#
# Usage: check-file-scope-names.sh [SOURCE_DIR]   exit 1 on a name met twice
#        check-file-scope-names.sh --self-test    shows that each form is found
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/sourcewalk.sh"

# "folder|namespaces|name|file" for every file-scope name of every source.
names_of_tree() {
  local root=$1
  cd "$root"
  cxx_files "${KORVAN_PRODUCT_DIRS[@]}" | tr '\0' '\n' | grep -E '\.(cpp|cc|cxx)$' | tr '\n' '\0' |
  xargs -0 -r awk '
      FNR == 1 { file = FILENAME; folder = file; sub(/\/[^\/]*$/, "", folder); depth = 0; unnamed = 0 }
      # The named namespaces open around a line, and whether it lies in an
      # unnamed one (each opened and closed at the start of a line).
      /^namespace [A-Za-z_][A-Za-z0-9_:]* \{/ { stack[++depth] = $2; next }
      /^namespace \{/ { unnamed = 1; next }
      /^\} \/\/ namespace[ \t]*$/ { unnamed = 0; next }
      /^\} \/\/ namespace [A-Za-z_]/ { if (depth > 0) depth--; next }
      function put(name,   k, ns) {
        if (name == "" || name == "operator") return
        ns = ""
        for (k = 1; k <= depth; k++) ns = ns stack[k] "::"
        print folder "|" ns "|" name "|" file
      }
      # The name just before mark; none for a member of a class (X::name).
      function name_before(line, mark,   at, head, n, w) {
        at = index(line, mark)
        if (at == 0) return ""
        head = substr(line, 1, at - 1)
        sub(/[ \t]+$/, "", head)
        if (head ~ /::[ \t]*[A-Za-z_~][A-Za-z0-9_]*$/) return ""
        n = split(head, w, /[^A-Za-z0-9_]+/)
        return w[n]
      }
      {
        line = $0
        keep = 0
        if (unnamed && line ~ /^[A-Za-z_\[]/) keep = 1
        if (line ~ /^static [A-Za-z_]/) keep = 1
        if (!keep) next
        if (line ~ /^(using|typedef|template|namespace|return|extern) /) next
        sub(/^\[\[[a-z_]+\]\] /, "", line)
        # A type: class, struct, enum (a forward declaration names it too).
        if (line ~ /^(class|struct|union|enum( class| struct)?) [A-Za-z_\[]/) {
          sub(/^(class|struct|union|enum( class| struct)?) /, "", line)
          sub(/^\[\[[a-z_]+\]\] /, "", line)
          match(line, /^[A-Za-z_][A-Za-z0-9_]*/)
          put(substr(line, RSTART, RLENGTH))
          next
        }
        # A function: the name before the first parenthesis, where no "=",
        # "{" or "[" comes before it (a variable made by a call is a
        # variable).
        paren = index(line, "("); eq = index(line, "=")
        brace = index(line, "{"); bracket = index(line, "[")
        if (paren > 0 && (eq == 0 || paren < eq) && (brace == 0 || paren < brace) && (bracket == 0 || paren < bracket)) {
          put(name_before(line, "("))
          next
        }
        # A variable: the name before its "=", "{" or "[".
        cut = 0
        if (eq > 0) cut = eq
        if (brace > 0 && (cut == 0 || brace < cut)) cut = brace
        if (bracket > 0 && (cut == 0 || bracket < cut)) cut = bracket
        if (cut > 0) put(name_before(line, substr(line, cut, 1)))
      }' | sort -u
}

check_tree() {
  names_of_tree "$1" | awk -F'|' '
    { key = $1 "|" $2 "|" $3
      if (!(key in seen)) { seen[key] = $4; order[++n] = key }
      else if (index(" " files[key] " ", " " $4 " ") == 0) files[key] = files[key] " " $4 }
    END {
      for (i = 1; i <= n; i++) {
        key = order[i]
        if (files[key] == "") continue
        split(key, k, "|")
        printf "%s: %s%s is kept to itself by %s and by%s; compiled in one batch they meet: one place for one helper, else a name of its own\n", k[1], k[2], k[3], seen[key], files[key]
        bad = 1
      }
      exit bad
    }'
}

if [ "${1:-}" = "--self-test" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # refused WHAT A B: a.cpp holding A and b.cpp holding B of one library
  # are found, then taken away again.
  refused() {
    printf '%s\n' "$2" > "$tmp/emudesk/icelink/a.cpp"
    printf '%s\n' "$3" > "$tmp/emudesk/icelink/b.cpp"
    must_refuse "$1"
    rm "$tmp/emudesk/icelink/a.cpp" "$tmp/emudesk/icelink/b.cpp"
  }
  mkdir -p "$tmp/emudesk/icelink" "$tmp/rigdesk/transfer"
  open='namespace emudesk {
namespace {'
  close='} // namespace
} // namespace emudesk'
  printf '%s\nQString hex4(quint16 v)\n{\n    return {};\n}\n%s\n' "$open" "$close" > "$tmp/emudesk/icelink/c.cpp"
  printf '%s\nQString hex2(quint16 v)\n{\n    return {};\n}\nint local = 0;\n%s\n' "$open" "$close" \
    > "$tmp/emudesk/icelink/d.cpp"
  # The same name in another library, and in another named namespace.
  printf 'namespace rigdesk {\nnamespace {\nQString hex4(quint16 v);\n} // namespace\n} // namespace rigdesk\n' \
    > "$tmp/rigdesk/transfer/e.cpp"
  printf 'namespace emudesk {\nnamespace other {\nnamespace {\nQString hex4(quint32 v)\n{\n    return {};\n}\n} // namespace\n} // namespace other\n} // namespace emudesk\n' \
    > "$tmp/emudesk/icelink/f.cpp"
  # A member of a class defined at the start of a line names no helper.
  printf '%s\nTransferEnd Transfer::run()\n{\n    return {};\n}\n%s\n' "$open" "$close" > "$tmp/emudesk/icelink/g.cpp"
  printf '%s\nTransferEnd Other::run()\n{\n    return {};\n}\n%s\n' "$open" "$close" > "$tmp/emudesk/icelink/h.cpp"
  must_pass "a clean tree"
  refused "two overloads of one helper" \
    "$open
QString hex4(quint32 v)
{
    return {};
}
$close" \
    "$open
[[nodiscard]] QString hex4(quint16 v)
{
    return {};
}
$close"
  refused "one constant twice" "$open
constexpr int kProgressMax = 100;
$close" "$open
const int kProgressMax = 100;
$close"
  refused "a static helper and an unnamed one" "namespace emudesk {
static bool asked(const StopFlag& stop)
{
    return stop && stop();
}
} // namespace emudesk" "$open
bool asked(const StopFlag& stop)
{
    return stop && stop();
}
$close"
  refused "one type twice" "$open
struct Step {
};
$close" "$open
enum class Step { Done };
$close"
  refused "a list twice" "$open
const QStringList kItems = {QStringLiteral(\"a\")};
$close" "$open
const char* const kItems[] = {\"b\"};
$close"
  must_pass "the tree again"
  echo "self-test: every form was found"
  exit 0
fi

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
if ! out=$(check_tree "$root"); then
  printf '%s\n' "$out"
  echo "file-scope names: the names above meet when their library compiles in batches" >&2
  exit 1
fi
