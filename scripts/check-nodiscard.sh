#!/usr/bin/env bash
# No result that says whether something worked is dropped without a word.
#
# In a clang build the compiler holds the rule itself (a lambda, a
# std::function, a function pointer, a macro, a ternary; a result only
# negated or compared, tested by an empty if, handed to a sink; one kept and
# stored over before it is read on some path, or read on none; a pragma that
# turns the warning off): cmake/rules/korvanrules.cpp. What follows keeps
# the declarations in their form for every compiler (gcc sees a
# [[nodiscard]] only):
#
# The compiler refuses a dropped [[nodiscard]] result (-Werror=unused-result
# in every compile command: the build checks each command before it compiles,
# scripts/check-compile-flags.sh), and a result kept in a variable nobody reads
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
#   pragma         a diagnostic pragma (#pragma or _Pragma, GCC or clang)
#                  that turns off or downgrades one of the suite's warnings
#                  for the code below it, anywhere in the tree (the build's
#                  check of the compile commands sees the flags only)
#   virtual-drop   a call of a [[nodiscard]] virtual member function of the
#                  product (object->name(...) or object.name(...)) as a
#                  statement of its own: GCC does not see a dropped result
#                  of a virtual call (clang does; test.sh compiles the tree
#                  with it too). Where another class declares a function of
#                  that name without [[nodiscard]] (a file's write, a
#                  timer's start), the call is judged by its object's type:
#                  the declaration of the object (in the file, or in the
#                  header of the same name) or the function that returns it
#                  names the class or a class derived from it
#   slot-drop      a [[nodiscard]] member function of the product given by
#                  its address (&Class::function) to connect(),
#                  QTimer::singleShot() or QMetaObject::invokeMethod(): the
#                  signal calls it and drops what it returns (Class, or a
#                  class it derives from, declares it [[nodiscard]])
#
# Usage: check-nodiscard.sh [SOURCE_DIR]    exit 1 on any finding
#        check-nodiscard.sh --self-test     shows that each form is found
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/sourcewalk.sh"

# The declarations: comments, strings and preprocessor lines blanked (lines
# kept), then the text cut into pieces at ; { and }. A piece that starts
# (past access labels, attributes, templates and specifiers) with bool or
# std::optional<...>, a name and "(" is a function declaration; a piece
# "struct|class|enum NAME ... {" is a type's definition.
DECLS_AWK="$CODE_AWK"'
function flush(   i, line, out, cont) {
  if (nfile == 0) return
  # The code of each line; preprocessor lines (and their continuations)
  # blanked.
  out = ""; cont = 0; code_file()
  for (i = 1; i <= nfile; i++) {
    line = lines[i]
    if (cont || (code_state == 0 && line ~ /^[ \t]*#/)) { cont = (line ~ /\\$/); out = out "\n"; continue }
    out = out code(line) "\n"
  }
  # Cut into pieces; judge those at file, namespace or class level (in
  # a function body "bool name(...)" is a variable made with parentheses).
  piece = ""; pline = 0; line = 1; n = length(out); depth = 0; ncode = 0; anon = 0; inclass = 0; nbrk = 0
  classname[0] = "-"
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
        classname[depth] = classname[depth - 1]
        if (k == "code") ncode++
        else if (k == "anon") anon++
        else if (k == "class") { inclass++; classname[depth] = classhead(piece) }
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

# The name of the class a piece opens, "-" for none that has one; in names
# mode its bases are told too ("base CLASS BASE ...", by their last names).
function classhead(t,   h, name, rest, bases, nb, b, i, d, k, ch, word) {
  gsub(/[ \t\r]+/, " ", t)
  h = head(t)
  sub(/^(class|struct|union) */, "", h)
  while (match(h, /^\[\[[^]]*\]\] */)) h = substr(h, RLENGTH + 1)
  if (!match(h, /^[A-Za-z_][A-Za-z0-9_]*/)) return "-"
  name = substr(h, 1, RLENGTH)
  rest = substr(h, RLENGTH + 1)
  if (mode == "names" && match(rest, /^ *(final *)?:[^:]/)) {
    rest = substr(rest, RSTART + RLENGTH - 1)
    # Template arguments out, then each base by its last name.
    bases = ""; d = 0
    for (k = 1; k <= length(rest); k++) {
      ch = substr(rest, k, 1)
      if (ch == "<") d++
      else if (ch == ">") d--
      else if (d == 0) bases = bases ch
    }
    nb = split(bases, b, ",")
    word = ""
    for (i = 1; i <= nb; i++) {
      sub(/^ *((public|protected|private|virtual) +)*/, "", b[i]); sub(/ +$/, "", b[i])
      sub(/.*::/, "", b[i])
      if (b[i] ~ /^[A-Za-z_][A-Za-z0-9_]*$/) word = word " " b[i]
    }
    if (word != "") print "base " name word
  }
  return name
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
    # Every function a header declares: its name, its class ("-" for
    # none), whether it is [[nodiscard]] and virtual (for the slot and
    # virtual checks; of the product only), and the names its return type
    # is made of (for the objects a function returns).
    if (cppfile || h ~ /^(return|if|while|for|switch|using|typedef|Q_PROPERTY|Q_ENUM|static_assert|operator)[^A-Za-z0-9_]/) return
    if (!match(h, /^[^=(]*[^A-Za-z0-9_:~][A-Za-z_~][A-Za-z0-9_~]* ?\(/)) return
    name = substr(h, 1, RLENGTH)
    rest = name
    sub(/ ?\($/, "", name); sub(/.*[^A-Za-z0-9_~]/, "", name)
    sub(/[A-Za-z_~][A-Za-z0-9_~]* ?\($/, "", rest); gsub(/[^A-Za-z0-9_]+/, " ", rest)
    if (rest ~ /[A-Za-z]/) print "returns " name " " rest
    if (!product) return
    print (nd ? "nodiscard " : "plain ") name " " classname[depth]
    if (nd && (t ~ /(^| )virtual / || t ~ /\) *(const *)?(noexcept *)?(override|final)( |$)/ || t ~ /= *0 *$/)) print "ndvirtual " name " " classname[depth]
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
FNR == 1 { flush(); FILENAME_OF = FILENAME; cppfile = (FILENAME ~ /\.(cpp|cc|cxx)$/); product = (FILENAME !~ /^(tests|bench|fuzz)\//) }
{ lines[++nfile] = $0 }
END { flush() }
'

# The product's headers, and its .cpp files for their own functions (static,
# in an unnamed namespace, or of a class the .cpp defines: a member defined
# there is judged at its declaration) and types.
check_declarations() {
  cxx_files "${KORVAN_PRODUCT_DIRS[@]}" | xargs -0 -r awk "$DECLS_AWK"
}

# What the headers declare (DECLS_AWK's names mode), read by the slot and
# virtual checks: functions with their classes, the classes' bases and the
# names functions return.
declared() {
  cxx_files --headers "${KORVAN_TREE_DIRS[@]}" | xargs -0 -r awk -v mode=names "$DECLS_AWK" | sort -u
}

# The classes of a [[nodiscard]] member, from the index: for each name
# that lines "KIND NAME CLASS" give (KIND nodiscard or ndvirtual), a line
# "NAME CLASS ..." with those classes and every class derived from them; a
# name that no declaration of another class gives without [[nodiscard]] is
# "NAME *" (every call of it counts).
NDCLASSES_AWK='
$1 == "base" { for (i = 3; i <= NF; i++) derived[$i] = derived[$i] " " $2 }
$1 == "plain" { plain[$2] = plain[$2] " " $3 }
$1 == kind && !(($2, $3) in seen) { seen[$2, $3] = 1; cls[$2] = cls[$2] " " $3 }
END {
  for (n in cls) {
    m = split(cls[n], queue, " "); delete inset; list = ""
    for (q = 1; q <= m; q++) {
      c = queue[q]
      if (c in inset) continue
      inset[c] = 1; list = list " " c
      k = split(derived[c], d, " ")
      for (j = 1; j <= k; j++) queue[++m] = d[j]
    }
    ambiguous = 0
    k = split(plain[n], p, " ")
    for (j = 1; j <= k; j++) if (!(p[j] in inset)) ambiguous = 1
    print n, (ambiguous ? list : " *")
  }
}'

# The checks of the code line by line, in one pass over the whole tree:
#   void-cast, std-ignore: (void), static_cast<void>, Q_UNUSED,
#     [[maybe_unused]] and std::ignore
#   slot-drop: a [[nodiscard]] member given by its address (&Class::name)
#     to a signal, a timer or invokeMethod
#   virtual-drop: a [[nodiscard]] virtual member called as a statement of
#     its own
check_lines() {
  local index=$1 members virtuals returns
  members=$(awk -v kind=nodiscard "$NDCLASSES_AWK" <<<"$index")
  virtuals=$(awk -v kind=ndvirtual "$NDCLASSES_AWK" <<<"$index")
  # The names each function's return type is made of.
  returns=$(awk '$1 == "returns" { $1 = ""; print }' <<<"$index")
  cxx_files "${KORVAN_TREE_DIRS[@]}" |
  xargs -0 -r awk -v members="$members" -v virtuals="$virtuals" -v returns="$returns" "$CODE_AWK"'
    BEGIN {
      n = split(members, rows, "\n")
      for (i = 1; i <= n; i++) { k = split(rows[i], w, " "); for (j = 2; j <= k; j++) member[w[1], w[j]] = 1 }
      n = split(virtuals, rows, "\n")
      for (i = 1; i <= n; i++) {
        k = split(rows[i], w, " ")
        nd[w[1]] = 1
        for (j = 2; j <= k; j++) { ofname[w[1], w[j]] = 1; if (w[j] != "*") words[w[1]] = words[w[1]] "|" w[j] }
        if (words[w[1]] != "") words[w[1]] = "(^|[^A-Za-z0-9_])(" substr(words[w[1]], 2) ")([^A-Za-z0-9_]|$)"
      }
      n = split(returns, rows, "\n")
      for (i = 1; i <= n; i++) { k = split(rows[i], w, " "); for (j = 2; j <= k; j++) gives[w[1]] = gives[w[1]] " " w[j] }
    }

    # --- void-cast, std-ignore ---------------------------------------------------
    function drops(i, c,   reason) {
      if (text_of[i] ~ /(#[ \t]*pragma[ \t]+|_Pragma[ \t]*\([ \t]*"[ \t]*)(GCC|clang)[ \t]+diagnostic[ \t]+(ignored|warning)[ \t]+\\?"-W(unused-result|unused-variable|unused-but-set-variable|unused|all|extra|pedantic|everything)\\?"/)
        printf "%s:%d: pragma: %s\n", file, i, text_of[i]
      reason = commented_of[i] || prevcomment
      if (c ~ /std::ignore *=/)
        printf "%s:%d: std-ignore: %s\n", file, i, text_of[i]
      if (!reason && (voidcast(c) || c ~ /static_cast *< *void *>/ || c ~ /(^|[^A-Za-z0-9_])Q_UNUSED *\(/ || c ~ /\[\[ *maybe_unused *\]\]/))
        printf "%s:%d: void-cast: %s\n", file, i, text_of[i]
      prevcomment = (c ~ /^[ \t]*$/ && commented_of[i])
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

    # --- slot-drop ---------------------------------------------------------------
    function slots(i, t,   f, cl) {
      if (t ~ /(connect|singleShot|invokeMethod)[ \t]*\(/) open = 4
      if (open <= 0) return
      while (match(t, /&[A-Za-z_][A-Za-z0-9_]*::[A-Za-z_][A-Za-z0-9_]*/)) {
        f = substr(t, RSTART + 1, RLENGTH - 1); t = substr(t, RSTART + RLENGTH)
        cl = f; sub(/::.*/, "", cl); sub(/.*::/, "", f)
        if (((f, "*") in member || (f, cl) in member) && t !~ /^ *\(/)
          printf "%s:%d: slot-drop: %s\n", file, i, text_of[i]
      }
      if (text_of[i] ~ /\) *; *$/) open = 0; else open--
    }

    # --- virtual-drop ------------------------------------------------------------
    # The object of a call is of one of the classes of name: it is declared
    # so in the file or in the header of the same name, or a function that
    # returns one gives it.
    function ofclass(name, object,   last, f, k, i, part) {
      if ((name, "*") in ofname) return 1
      if (!match(object, /[A-Za-z_][A-Za-z0-9_]*(\([^()]*\))? *$/)) return 0
      last = substr(object, RSTART); sub(/ +$/, "", last)
      if (last ~ /\)$/) {
        f = last; sub(/\(.*/, "", f)
        k = split(gives[f], part, " ")
        for (i = 1; i <= k; i++) if ((name, part[i]) in ofname) return 1
        return 0
      }
      if (!paired) pairup()
      for (i = 1; i <= nlines; i++) if (declares(code_of[i], words[name], last)) return 1
      for (i = 1; i <= npair; i++) if (declares(pairlines[i], words[name], last)) return 1
      return 0
    }
    function pairup(   pair, l, state) {
      paired = 1; npair = 0
      if (file !~ /\.(cpp|cc|cxx)$/) return
      pair = file; sub(/\.(cpp|cc|cxx)$/, ".h", pair)
      state = code_state; code_file()
      while ((getline l < pair) > 0) pairlines[++npair] = code(l)
      close(pair); code_state = state
    }
    # A class of the name, then the object as the name the line declares
    # (no call, value or end of statement between them).
    function declares(t, re, object,   rest) {
      while (match(t, re)) {
        rest = substr(t, RSTART + RLENGTH - 1)
        t = rest
        if (match(rest, "^[^;(){}=]*[^A-Za-z0-9_]" object " *([;=,)({[]|$)")) return 1
      }
      return 0
    }
    function virtualcalls(i, c,   t, used, call, before, name, opens, closes, object) {
      t = c; used = 0
      while (match(t, /(->|\.) *[A-Za-z_][A-Za-z0-9_]* *\(/)) {
        call = substr(t, RSTART, RLENGTH); before = substr(c, 1, used + RSTART - 1)
        used += RSTART + RLENGTH - 1; t = substr(t, RSTART + RLENGTH)
        name = call; sub(/^(->|\.) */, "", name); sub(/ *\($/, "", name)
        if (!(name in nd)) continue
        # What stands before the object: a statement starts there when it is
        # nothing, ; { } else, or the ) that closes an if, while or for
        # condition (not a (void) cast).
        object = before
        sub(/[A-Za-z_][A-Za-z0-9_]*(\([^()]*\))?( *(->|\.) *[A-Za-z_][A-Za-z0-9_]*(\([^()]*\))?)* *$/, "", before)
        object = substr(object, length(before) + 1)
        sub(/[ \t]+$/, "", before)
        if (before ~ /\( *void *\)$/) continue
        opens = gsub(/\(/, "(", before); closes = gsub(/\)/, ")", before)
        if ((before == "" || before ~ /[;{}]$/ || before ~ /(^|[^A-Za-z0-9_])else$/ ||
             (before ~ /\)$/ && opens == closes && before ~ /(^|[^A-Za-z0-9_])(if|while|for) *\(/)) && ofclass(name, object)) {
          printf "%s:%d: virtual-drop: %s\n", file, i, text_of[i]
          return
        }
      }
    }

    # A file is judged once it has been read whole (a member is declared
    # after its first use as often as before).
    function judgefile(   i) {
      prevcomment = 0; open = 0; paired = 0
      for (i = 1; i <= nlines; i++) {
        drops(i, code_of[i])
        slots(i, code_of[i])
        virtualcalls(i, code_of[i])
      }
      nlines = 0
    }
    FNR == 1 { if (nlines) judgefile(); file = FILENAME; code_file() }
    { code_of[++nlines] = code($0); commented_of[nlines] = commented; text_of[nlines] = $0 }
    END { if (nlines) judgefile() }
  '
}

check_tree() {
  local root=$1 found index
  cd "$root"
  index=$(declared)
  found=$( (check_declarations; check_lines "$index") )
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
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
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
    FourBitBackEnd* backend();
};
// A port whose write says whether it went, a log whose write says nothing,
// one derived port, and what gives a port.
class Port {
public:
    [[nodiscard]] virtual qint64 write(const QByteArray& bytes) = 0;
};
class TtyLike : public Port { public: qint64 write(const QByteArray& bytes) override; };
class Log { public: void write(const char* text); };
class Link { public: std::shared_ptr<Port> port() const; Log& log(); };
EOF
  cat > "$tmp/emudesk/shell/sender.h" <<'EOF'
class Sender {
    void send();
    Port* m_port = nullptr;
    Log m_log;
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
    // A write of another class, by its object or by what gives it.
    Log log;
    log.write("x");
    link.log().write("y");
    if (port->write(bytes) != bytes.size())
        return;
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
    'emudesk/shell/planted.cpp|pragma|#pragma GCC diagnostic ignored "-Wunused-result"'
    'tests/shared/planted.cpp|pragma|_Pragma("clang diagnostic warning \"-Wunused-variable\"") void f();'
    'emudesk/shell/planted.cpp|virtual-drop|void f(Port* port) { port->write(bytes); }'
    'emudesk/shell/planted.cpp|virtual-drop|void f(Link& link) {
    const std::shared_ptr<Port> port = link.port();
    port->write(bytes);
}'
    'emudesk/shell/planted.cpp|virtual-drop|void f(Link& link) { link.port()->write(bytes); }'
    'tests/shared/planted.cpp|virtual-drop|void f() { TtyLike tty; tty.write(bytes); }'
    'emudesk/shell/sender.cpp|virtual-drop|void Sender::send()
{
    m_log.write("sent");
    m_port->write(bytes);
}'
  )
  # Every form at once, each in a file of its own (a "planted" file by its
  # number): one run finds each in its file, as what it is.
  local form file kind text n=0
  for form in "${forms[@]}"; do
    file=${form%%|*}; text=${form#*|}; text=${text#*|}; n=$((n + 1))
    file=${file/planted/planted$n}
    printf '%s\n' "$text" > "$tmp/$file"
  done
  if out=$(cd / && check_tree "$tmp" 2>&1); then
    echo "self-test: none of the planted forms was found" >&2
    return 1
  fi
  n=0
  for form in "${forms[@]}"; do
    file=${form%%|*}; text=${form#*|}; kind=${text%%|*}; text=${text#*|}; n=$((n + 1))
    file=${file/planted/planted$n}
    if ! awk -v at="$file:" -v kind=": $kind: " 'index($0, at) == 1 && index($0, kind) { found = 1 } END { exit !found }' <<<"$out"; then
      echo "self-test: not found as $kind in $file: $text" >&2
      echo "$out" >&2
      return 1
    fi
  done
  echo "self-test: each of ${#forms[@]} planted forms found"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check_tree "${1:-$(dirname "$0")/..}"
fi
