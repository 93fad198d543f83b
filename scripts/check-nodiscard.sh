#!/usr/bin/env bash
# No result that says whether something worked is dropped without a word.
#
# The compiler refuses a dropped [[nodiscard]] result (-Werror=unused-result
# on every target; cmake/Korvan.cmake fails the configure on a target without
# the suite's warnings), and a result kept in a variable nobody reads
# (-Werror=unused-variable, -Werror=unused-but-set-variable). This check
# keeps what the compiler cannot see by itself:
#
#   no-nodiscard   a function declared in a product header (shared link chip
#                  emudesk rigdesk sheets padtuner tools) that returns bool
#                  or std::optional<...> without [[nodiscard]]; the product's
#                  file-local functions in its .cpp files (static, or in an
#                  unnamed namespace) too. Overrides of Qt's virtuals
#                  (event, eventFilter ...) carry it like every other.
#   result-type    a struct, class or enum of a product header named as a
#                  result (...Result, ...Outcome, ...End, ...Start, ...Status,
#                  ...Check, ...Reply, ...Exchange, ...Handshake, ...Failure)
#                  without [[nodiscard]] on the type: every function that
#                  returns it by value is then [[nodiscard]]
#   void-cast      a (void) or static_cast<void> cast, Q_UNUSED or
#                  [[maybe_unused]] with no reason beside it (a // comment on
#                  the same line or the line above), anywhere in the tree
#                  (product, tests, benchmarks, fuzz targets)
#   std-ignore     `std::ignore =`, anywhere in the tree: it drops a result
#                  with no place for a reason; a (void) cast with one says why
#   virtual-drop   a call of a [[nodiscard]] virtual member function of the
#                  product (object->name(...) or object.name(...)) as a
#                  statement of its own: the compiler does not see a dropped
#                  result of a virtual call (GCC 12 gives no warning)
#   slot-drop      a [[nodiscard]] member function of the product given by
#                  its address (&Class::function) to connect(),
#                  QTimer::singleShot() or QMetaObject::invokeMethod(): the
#                  signal calls it and drops what it returns
#
# Usage: check-nodiscard.sh [SOURCE_DIR]    exit 1 on any finding
#        check-nodiscard.sh --self-test     shows that each form is found
set -euo pipefail

PRODUCT_DIRS="shared link chip emudesk rigdesk sheets padtuner tools"
TREE_DIRS="$PRODUCT_DIRS tests bench fuzz"

# The declarations: comments, strings and preprocessor lines blanked (lines
# kept), then the text cut into pieces at ; { and }. A piece that starts
# (past access labels, attributes, templates and specifiers) with bool or
# std::optional<...>, a name and "(" is a function declaration; a piece
# "struct|class|enum NAME ... {" is a type's definition.
DECLS_AWK='
function flush(   i, n, line, text, out, c, state, nx, body) {
  if (nfile == 0) return
  # Blank comments, string and character literals, preprocessor lines.
  out = ""; state = 0
  for (i = 1; i <= nfile; i++) {
    line = lines[i]
    if (state == 0 && line ~ /^[ \t]*#/) { cont = (line ~ /\\$/); lines[i] = ""; out = out "\n"; continue }
    if (cont) { cont = (line ~ /\\$/); out = out "\n"; continue }
    text = ""; n = length(line)
    for (c = 1; c <= n; c++) {
      ch = substr(line, c, 1); nx = substr(line, c + 1, 1)
      if (state == 1) { if (ch == "*" && nx == "/") { state = 0; c++ }; text = text " "; continue }
      if (state == 2) { if (ch == "\\") { c++; continue }; if (ch == "\"") { state = 0; text = text "\"\"" }; continue }
      if (state == 3) { if (ch == "\\") { c++; continue }; if (ch == "'\''") { state = 0; text = text "0" }; continue }
      if (ch == "/" && nx == "/") break
      if (ch == "/" && nx == "*") { state = 1; c++; text = text " "; continue }
      if (ch == "\"") { state = 2; continue }
      if (ch == "'\''" && c > 1 && substr(line, c - 1, 1) ~ /[0-9A-Fa-f]/ && nx ~ /[0-9A-Fa-f]/) continue
      if (ch == "'\''") { state = 3; continue }
      text = text ch
    }
    if (state == 2 || state == 3) state = 0
    out = out text "\n"
  }
  # Cut into pieces; judge those at file, namespace or class level (in
  # a function body "bool name(...)" is a variable made with parentheses).
  piece = ""; pline = 0; line = 1; n = length(out); depth = 0; ncode = 0; anon = 0; inclass = 0; nbrk = 0
  for (c = 1; c <= n; c++) {
    ch = substr(out, c, 1)
    if (ch == "\n") {
      line++
      if (piece != "") { if (substr(piece, length(piece)) != " ") piece = piece " "; brkoff[++nbrk] = length(piece); brkline[nbrk] = line }
      continue
    }
    if (ch == ";" || ch == "{" || ch == "}") {
      if (piece != "" && ncode == 0) judge(piece, ch, pline)
      if (ch == "{") {
        k = scopekind(piece)
        scope[++depth] = k
        if (k == "code") ncode++
        else if (k == "anon") anon++
        else if (k == "class") inclass++
      } else if (ch == "}" && depth > 0) {
        k = scope[depth--]
        if (k == "code") ncode--
        else if (k == "anon") anon--
        else if (k == "class") inclass--
      }
      piece = ""; nbrk = 0; continue
    }
    if (ch ~ /[ \t\r]/) { if (piece != "" && substr(piece, length(piece)) != " ") piece = piece " "; continue }
    if (piece == "") pline = line
    piece = piece ch
  }
  nfile = 0
}

# What a brace after this piece opens.
function scopekind(t,   h) {
  gsub(/[ \t\r]+/, " ", t)
  h = head(t)
  if (h ~ /^namespace *$/ || h ~ /^namespace *\[\[/) return "anon"
  if (h ~ /^namespace / || h ~ /^extern *""/) return "ns"
  if (h ~ /^(class|struct|union)( |$)/ && h !~ /\(/) return "class"
  if (h ~ /^enum( |$)/) return "enum"
  return "code"
}

# The line of the character at offset k of the piece.
function lineat(k, first,   i, l) {
  l = first
  for (i = 1; i <= nbrk; i++) if (brkoff[i] < k) l = brkline[i]
  return l
}

# The start of a declaration without what may stand before its type.
function head(t,   again, d, k, ch) {
  again = 1
  while (again) {
    again = 0
    sub(/^ +/, "", t)
    if (match(t, /^(public|private|protected|signals|slots|Q_SIGNALS|Q_SLOTS)( +(slots|Q_SLOTS))? *:[^:]/)) { t = substr(t, RLENGTH); again = 1; continue }
    if (match(t, /^\[\[[^]]*\]\]/)) { t = substr(t, RLENGTH + 1); again = 1; continue }
    if (match(t, /^template *</)) {
      d = 0
      for (k = RLENGTH; k <= length(t); k++) {
        ch = substr(t, k, 1)
        if (ch == "<") d++
        else if (ch == ">") { d--; if (d == 0) break }
      }
      t = substr(t, k + 1); again = 1; continue
    }
    if (match(t, /^(static|virtual|inline|constexpr|consteval|friend|explicit|extern|Q_INVOKABLE) /)) { t = substr(t, RLENGTH + 1); again = 1; continue }
    if (match(t, /^[A-Z][A-Z0-9_]*( *\([^()]*\))? /)) { t = substr(t, RLENGTH + 1); again = 1; continue }
  }
  return t
}

# The length of a template argument list at the start of t ("<...>"), or 0.
function angles(t,   d, k, ch) {
  d = 0
  for (k = 1; k <= length(t); k++) {
    ch = substr(t, k, 1)
    if (ch == "<") d++
    else if (ch == ">") { d--; if (d == 0) return k }
    else if (ch == "(" || ch == ")") return 0
  }
  return 0
}

function report(kind, line, t) {
  gsub(/ +/, " ", t)
  if (length(t) > 110) t = substr(t, 1, 107) "..."
  printf "%s:%d: %s: %s\n", FILENAME_OF, line, kind, t
}

function judge(t, term, line,   h, rest, k, name, nd) {
  gsub(/[ \t\r]+/, " ", t)
  nd = index(t, "[[nodiscard]]") > 0
  h = head(t)
  line = lineat(length(t) - length(h) + 1, line)
  if (mode == "names") {
    # Every function a header declares: its name, and whether it is
    # [[nodiscard]] (for the slot check).
    if (cppfile || h ~ /^(return|if|while|for|switch|using|typedef|Q_PROPERTY|Q_ENUM|static_assert|operator)[^A-Za-z0-9_]/) return
    if (!match(h, /^[^=(]*[^A-Za-z0-9_:~][A-Za-z_~][A-Za-z0-9_~]* ?\(/)) return
    name = substr(h, 1, RLENGTH)
    sub(/ ?\($/, "", name); sub(/.*[^A-Za-z0-9_~]/, "", name)
    print (nd ? "nodiscard " : "plain ") name
    if (nd && (t ~ /(^| )virtual / || t ~ /\) *(const *)?(noexcept *)?(override|final)( |$)/ || t ~ /= *0 *$/)) print "ndvirtual " name
    return
  }
  # A type named as a result.
  if (term == "{" && match(h, /^(struct|class|union|enum class|enum struct|enum) /)) {
    rest = substr(h, RLENGTH + 1)
    if (match(rest, /^\[\[[^]]*\]\] */)) rest = substr(rest, RLENGTH + 1)
    if (match(rest, /^[A-Za-z_][A-Za-z0-9_]*/)) {
      name = substr(rest, 1, RLENGTH)
      if (name ~ resultnames && name !~ /BackEnd$/ && !nd) report("result-type", line, h)
    }
    return
  }
  # A function that returns bool or std::optional<...>.
  rest = ""
  if (match(h, /^(const )?bool /)) rest = substr(h, RLENGTH + 1)
  else if (match(h, /^(const )?(std:: ?)?optional *</)) {
    rest = substr(h, RLENGTH)
    k = angles(rest)
    if (k == 0) return
    rest = substr(rest, k + 1)
    sub(/^ +/, "", rest)
    if (rest !~ /^[A-Za-z_~]/) return
  } else if (match(h, /^auto [A-Za-z_][A-Za-z0-9_:]* ?\(.*\)[^(]*-> ?(bool|(std:: ?)?optional *<)/)) {
    rest = substr(h, 6)
  } else return
  if (!(rest ~ /^[A-Za-z_~][A-Za-z0-9_:~]* ?\(/ || rest ~ /^([A-Za-z_][A-Za-z0-9_]*::)*operator *[^ (A-Za-z][^(]* ?\(/)) return
  # In a .cpp only functions of the file itself: members are judged at
  # their declaration in the header.
  if (cppfile && rest ~ /^[A-Za-z_~][A-Za-z0-9_~]*::/) return
  if (cppfile && !(t ~ /^static / || h ~ /^static / || index(t, " static ") || anon > 0 || inclass > 0)) return
  # A friend declaration that is no definition cannot carry the attribute
  # (the compiler ignores it there): the declaration of the function does.
  if (term == ";" && t ~ /(^| )friend / && t !~ /= *default/) return
  if (!nd) report("no-nodiscard", line, h)
}

BEGIN { resultnames = "(Result|Outcome|End|Start|Status|Check|Reply|Exchange|Handshake|Failure)$" }
FNR == 1 { flush(); FILENAME_OF = FILENAME; cppfile = (FILENAME ~ /\.(cpp|cc|cxx)$/); wantfunctions = 1 }
{ lines[++nfile] = $0 }
END { flush() }
'

# The product's headers, and its .cpp files for their own functions (static,
# in an unnamed namespace, or of a class the .cpp defines: a member defined
# there is judged at its declaration) and types.
check_declarations() {
  local root=$1
  cd "$root"
  local dirs=() d
  for d in $PRODUCT_DIRS; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -gt 0 ] || return 0
  find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \) \
       -print0 | sort -z | xargs -0 -r awk "$DECLS_AWK"
}

# (void), static_cast<void>, Q_UNUSED, [[maybe_unused]] and std::ignore, line
# by line over the whole tree.
check_drops() {
  local root=$1
  cd "$root"
  local dirs=() d
  for d in $TREE_DIRS; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -gt 0 ] || return 0
  find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \) \
       -print0 | sort -z |
  xargs -0 -r awk '
    FNR == 1 { prevcomment = 0; inblock = 0 }
    {
      line = $0
      # Code and comment of the line; a block comment is no code.
      code = line
      if (inblock) { if (index(code, "*/")) { code = substr(code, index(code, "*/") + 2); inblock = 0 } else { prevcomment = 1; next } }
      comment = 0
      gsub(/"([^"\\]|\\.)*"/, "\"\"", code)
      if (index(code, "//")) { comment = 1; code = substr(code, 1, index(code, "//") - 1) }
      while (index(code, "/*")) {
        rest = substr(code, index(code, "/*") + 2)
        if (index(rest, "*/")) { code = substr(code, 1, index(code, "/*") - 1) " " substr(rest, index(rest, "*/") + 2); comment = 1 }
        else { code = substr(code, 1, index(code, "/*") - 1); inblock = 1; comment = 1 }
      }
      reason = comment || prevcomment
      if (code ~ /std::ignore *=/) {
        printf "%s:%d: std-ignore: %s\n", FILENAME, FNR, line
      }
      if (!reason && (voidcast(code) || code ~ /static_cast *< *void *>/ || code ~ /(^|[^A-Za-z0-9_])Q_UNUSED *\(/ || code ~ /\[\[ *maybe_unused *\]\]/)) {
        printf "%s:%d: void-cast: %s\n", FILENAME, FNR, line
      }
      prevcomment = (code ~ /^[ \t]*$/ && comment)
    }
    # "(void)" as a cast: not after a name, ">" or ")" (a parameter list), and
    # before an expression (not const, override, noexcept ...).
    function voidcast(s,   t, before, after) {
      t = s
      while (match(t, /\( *void *\)/)) {
        before = substr(t, 1, RSTART - 1); after = substr(t, RSTART + RLENGTH)
        sub(/[ \t]+$/, "", before); sub(/^[ \t]+/, "", after)
        if (before !~ /[A-Za-z0-9_>)]$/ && after ~ /^[A-Za-z_(*&!:~]/ &&
            after !~ /^(const|override|noexcept|final|volatile|throw|requires|->)([^A-Za-z0-9_]|$)/) return 1
        t = after
      }
      return 0
    }
  '
}

# The names of the product's [[nodiscard]] member functions, and every
# &Class::name handed to a signal, a timer or invokeMethod.
check_slots() {
  local root=$1
  cd "$root"
  local dirs=() d
  for d in $PRODUCT_DIRS; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -gt 0 ] || return 0
  # A name some declaration gives without [[nodiscard]] (an overload, a
  # signal or a function of another class) is left to the compiler: a
  # function's address does not say which one is meant.
  local names
  names=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' \) -print0 | sort -z |
          xargs -0 -r awk -v mode=names "$DECLS_AWK" | sort -u |
          awk '$1 == "plain" { plain[$2] = 1 } $1 == "nodiscard" { nd[$2] = 1 }
               END { for (n in nd) if (!(n in plain)) printf "%s ", n }')
  local more=() 
  for d in tests bench; do [ -d "$d" ] && more+=("$d"); done
  find "${dirs[@]}" "${more[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \) \
       -print0 | sort -z |
  xargs -0 -r awk -v names="$names" '
    BEGIN { n = split(names, a, " "); for (i = 1; i <= n; i++) nd[a[i]] = 1 }
    /(connect|singleShot|invokeMethod)[ \t]*\(/ { open = 4 }
    open > 0 {
      t = $0; sub(/\/\/.*$/, "", t)
      while (match(t, /&[A-Za-z_][A-Za-z0-9_]*::[A-Za-z_][A-Za-z0-9_]*/)) {
        f = substr(t, RSTART, RLENGTH); t = substr(t, RSTART + RLENGTH)
        sub(/.*::/, "", f)
        if ((f in nd) && t !~ /^ *\(/) printf "%s:%d: slot-drop: %s\n", FILENAME, FNR, $0
      }
      if ($0 ~ /\) *; *$/) open = 0; else open--
    }
  '
}

# The product's [[nodiscard]] virtual member functions called as a statement
# of their own, anywhere in the tree.
check_virtual_calls() {
  local root=$1
  cd "$root"
  local dirs=() d
  for d in $PRODUCT_DIRS; do [ -d "$d" ] && dirs+=("$d"); done
  [ ${#dirs[@]} -gt 0 ] || return 0
  local names
  names=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' \) -print0 | sort -z |
          xargs -0 -r awk -v mode=names "$DECLS_AWK" | sort -u |
          awk '$1 == "plain" { plain[$2] = 1 } $1 == "ndvirtual" { nd[$2] = 1 }
               END { for (n in nd) if (!(n in plain)) printf "%s ", n }')
  [ -n "$names" ] || return 0
  local tree=()
  for d in $TREE_DIRS; do [ -d "$d" ] && tree+=("$d"); done
  find "${tree[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \) \
       -print0 | sort -z |
  xargs -0 -r awk -v names="$names" '
    BEGIN { n = split(names, a, " "); for (i = 1; i <= n; i++) nd[a[i]] = 1 }
    FNR == 1 { inblock = 0 }
    {
      code = $0
      if (inblock) { if (index(code, "*/")) { code = substr(code, index(code, "*/") + 2); inblock = 0 } else next }
      gsub(/"([^"\\]|\\.)*"/, "\"\"", code)
      if (index(code, "//")) code = substr(code, 1, index(code, "//") - 1)
      while (index(code, "/*")) {
        rest = substr(code, index(code, "/*") + 2)
        if (index(rest, "*/")) code = substr(code, 1, index(code, "/*") - 1) " " substr(rest, index(rest, "*/") + 2)
        else { code = substr(code, 1, index(code, "/*") - 1); inblock = 1 }
      }
      t = code; done = 0; used = 0
      while (!done && match(t, /(->|\.) *[A-Za-z_][A-Za-z0-9_]* *\(/)) {
        call = substr(t, RSTART, RLENGTH); before = substr(code, 1, used + RSTART - 1)
        used += RSTART + RLENGTH - 1; t = substr(t, RSTART + RLENGTH)
        name = call; sub(/^(->|\.) */, "", name); sub(/ *\($/, "", name)
        if (!(name in nd)) continue
        # What stands before the object: a statement starts there when it is
        # nothing, ; { } else, or the ) that closes an if, while or for
        # condition (not a (void) cast).
        sub(/[A-Za-z_][A-Za-z0-9_]*(\([^()]*\))?( *(->|\.) *[A-Za-z_][A-Za-z0-9_]*(\([^()]*\))?)* *$/, "", before)
        sub(/[ \t]+$/, "", before)
        if (before ~ /\( *void *\)$/) continue
        opens = gsub(/\(/, "(", before); closes = gsub(/\)/, ")", before)
        if (before == "" || before ~ /[;{}]$/ || before ~ /(^|[^A-Za-z0-9_])else$/ ||
            (before ~ /\)$/ && opens == closes && before ~ /(^|[^A-Za-z0-9_])(if|while|for) *\(/)) {
          printf "%s:%d: virtual-drop: %s\n", FILENAME, FNR, $0
          done = 1
        }
      }
    }
  '
}

check_tree() {
  local root=$1 found
  found=$( (check_declarations "$root"; check_drops "$root"; check_slots "$root"; check_virtual_calls "$root") )
  if [ -n "$found" ]; then
    {
      echo "Results that can be dropped without a word:"
      echo "$found"
      echo "Give a function that returns bool, std::optional or a result [[nodiscard]] (a result type on the type"
      echo "itself); act on a result where it is dropped (tell the user, stop what follows), or keep the"
      echo "(void) cast with a // reason on its line or the line above."
    } >&2
    return 1
  fi
  return 0
}

self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/shared" "$tmp/emudesk/shell" "$tmp/tests/shared"
  # What is allowed: each kind of declaration with [[nodiscard]], a result
  # type with it, a reasoned cast, words in comments and strings.
  cat > "$tmp/shared/clean.h" <<'EOF'
#pragma once
#include <optional>
#define KORVAN_FLAG(x) bool x()
// bool commented(); std::ignore = f();
struct [[nodiscard]] SaveResult {
    bool ok = false;
    enum [[nodiscard]] Status { Saved, Failed } status = Failed;
};
enum class [[nodiscard]] PortOutcome { Open, Busy };
class FourBitBackEnd {
public:
    [[nodiscard]] bool save(const QString& path,
                            QString* error = nullptr);
    [[nodiscard]] static std::optional<std::pair<int, int>> range(const QString& text);
    [[nodiscard]]
    virtual bool open() = 0;
    [[nodiscard]] bool eventFilter(QObject* o, QEvent* e) override;
    template <typename T> [[nodiscard]] bool take(T value) { bool ok(value); return ok; }
    [[nodiscard]] friend bool operator==(const FourBitBackEnd&, const FourBitBackEnd&) = default;
    void run(bool fast, std::optional<int> count);
    bool& flag();
    bool m_done = false;
    std::optional<int> m_count;
    const char* text = "bool quoted();";
    int main(void);
};
EOF
  cat > "$tmp/emudesk/shell/clean.cpp" <<'EOF'
#include "clean.h"
namespace {
[[nodiscard]] bool helper(int x) { return x > 0; }
}
[[nodiscard]] static std::optional<int> parse(const QString& t) { return 1; }
bool FourBitBackEnd::open() { bool ready(true); return ready; }
void run() {
    // the board answers nothing to a stop: nothing to tell
    (void)helper(1);
    (void)helper(2); // a reason beside it
    connect(a, &A::clicked, this, &FourBitBackEnd::run);
    auto [x, y] = FourBitBackEnd::range("1");
    if (!backend->open() || backend.open() == false)
        return;
    (void)backend->open(); // told by the port layer
    const bool opened = port.backend()->open();
    std::tie(x, std::ignore) = pair();
}
EOF
  local out
  if ! out=$(cd / && check_tree "$tmp" 2>&1); then
    echo "self-test: a clean tree was refused:" >&2
    echo "$out" >&2
    return 1
  fi
  # Each planted form, alone in a file, must be found.
  local forms=(
    'shared/planted.h|no-nodiscard|class A { public: bool save(const QString& path); };'
    'shared/planted.h|no-nodiscard|class A {
public:
    static bool
        open(int port,
             int baud);
};'
    'shared/planted.h|no-nodiscard|std::optional<QList<int>> rows(const QString& text);'
    'shared/planted.h|no-nodiscard|class A { virtual std::optional<int> find() const = 0; };'
    'shared/planted.h|no-nodiscard|class W : public QWidget { protected: bool eventFilter(QObject* o, QEvent* e) override; };'
    'shared/planted.h|no-nodiscard|inline bool ready() { return true; }'
    'shared/planted.h|no-nodiscard|auto waitIdle(int ms) -> bool;'
    'emudesk/shell/planted.cpp|no-nodiscard|static bool saveQuietly(const QString& path) { return true; }'
    'emudesk/shell/planted.cpp|no-nodiscard|namespace {
std::optional<int> portNumber(const QString& text) { return 1; }
}'
    'shared/planted.h|result-type|struct SaveResult { bool ok; };'
    'shared/planted.h|result-type|enum class PortOutcome { Open, Busy };'
    'shared/planted.h|result-type|class A { enum Status { Read, Lost }; };'
    'emudesk/shell/planted.cpp|void-cast|void f() { (void)save(); }'
    'emudesk/shell/planted.cpp|void-cast|void f() { static_cast<void>(port.open()); }'
    'tests/shared/planted.cpp|void-cast|void f() { (void) QTest::qWaitFor([] { return true; }); }'
    'emudesk/shell/planted.cpp|void-cast|void f() { bool ok = save(); Q_UNUSED(ok); }'
    'emudesk/shell/planted.cpp|void-cast|void f() { [[maybe_unused]] bool ok = save(); }'
    'tests/shared/planted.cpp|std-ignore|void f() { std::ignore = save(); }'
    'emudesk/shell/planted.cpp|std-ignore|void f() {
    // even with a reason
    std::ignore = port.open();
}'
    'emudesk/shell/planted.cpp|virtual-drop|void f(FourBitBackEnd* b) { b->open(); }'
    'tests/shared/planted.cpp|virtual-drop|void f(Rig& rig) {
    if (rig.ready)
        rig.backend()->open();
}'
    'emudesk/shell/planted.cpp|slot-drop|void f() { connect(button, &QPushButton::clicked, this, &FourBitBackEnd::save); }'
    'emudesk/shell/planted.cpp|slot-drop|void f() { QTimer::singleShot(0, this,
        &FourBitBackEnd::open); }'
  )
  local form file kind text
  for form in "${forms[@]}"; do
    file=${form%%|*}; text=${form#*|}; kind=${text%%|*}; text=${text#*|}
    printf '%s\n' "$text" > "$tmp/$file"
    if out=$(cd / && check_tree "$tmp" 2>&1); then
      echo "self-test: not found ($kind): $text" >&2
      return 1
    fi
    if ! grep -q "planted\.[a-z]*:[0-9]*: $kind:" <<<"$out"; then
      echo "self-test: $text was found, but not as $kind:" >&2
      echo "$out" >&2
      return 1
    fi
    rm "$tmp/$file"
  done
  echo "self-test: each of ${#forms[@]} planted forms found"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check_tree "${1:-$(dirname "$0")/..}"
fi
