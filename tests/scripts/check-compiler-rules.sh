#!/usr/bin/env bash
# The rules the compiler holds (cmake/rules/korvanrules.cpp), proved on
# planted sources: each way of breaking a rule listed below, compiled alone
# with the plugin in a folder that stands for the suite, must fail with the
# rule's message; each clean source beside them must compile.
#
# Usage: check-compiler-rules.sh COMPILER PLUGIN
set -euo pipefail
cxx=$1
plugin=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
suite=$tmp/suite
library=$tmp/library
mkdir -p "$suite/shared" "$suite/tests" "$library"
warnings=(-Wall -Wextra -Wpedantic -Wno-unused-parameter -Werror=unused-result -Werror=unused-variable
  -Werror=unused-but-set-variable)
rules=(-fplugin="$plugin" -fplugin-arg-korvanrules-root="$suite" -fplugin-arg-korvanrules-build="$suite/build"
  -fplugin-arg-korvanrules-product=shared)

# What the planted sources use: the product's declarations and a library's.
cat > "$suite/shared/decls.h" <<'EOF'
#pragma once
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
[[nodiscard]] bool save(int);
[[nodiscard]] int count(int);
bool open(int);
struct Reading { int value; };
Reading readOnce();
using ReadingAlias = Reading;
ReadingAlias readAlias();
std::optional<int> find(int);
enum Answer { Yes, No };
Answer ask();
enum class [[nodiscard]] Outcome { Done, Failed };
Outcome run();
struct Chain { Chain& add(int); };
struct [[nodiscard]] Loaded { bool ok; int count; };
struct State { bool ok = false; void refresh(); };
void report(const State&);
Loaded load(int);
void tell();
template <class T> void sink(T) {}
template <class T> void keep(const T& v) { if (!v) tell(); }
inline void quiet(bool ok) { (void)ok; }
#include <library.h>
EOF
cat > "$library/library.h" <<'EOF'
#pragma once
#include <algorithm>
bool libraryCall();
// A text of the library's, as Qt's QString is.
class QString {
public:
    long size() const;
    long length() const;
    void chop(long);
    QString chopped(long) const;
    QString left(long) const;
    QString mid(long, long = -1) const;
    void truncate(long);
};
#define LIBRARY_QUIET _Pragma("clang diagnostic ignored \"-Wunused-result\"")
#define LIBRARY_OWN_LINES _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wunused-result\"") \
    int libraryLine(); _Pragma("clang diagnostic pop")
EOF

# compile FILE [FLAGS...]: the compiler's verdict on FILE, as the suite
# compiles it; what it says goes to $tmp/said.
compile() {
  local file=$1
  shift
  (cd "$suite" && "$cxx" -std=c++20 -fsyntax-only -isystem "$library" "${warnings[@]}" "${rules[@]}" "$@" "$file") \
    >"$tmp/said" 2>&1
}

# refused WHAT MESSAGE FILE [FLAGS...]
refused() {
  local what=$1 message=$2
  shift 2
  if compile "$@"; then
    echo "self-test: not refused: $what" >&2
    return 1
  fi
  if ! grep -qF -- "$message" "$tmp/said"; then
    echo "self-test: $what was refused, but not with \"$message\":" >&2
    cat "$tmp/said" >&2
    return 1
  fi
}
passes() {
  local what=$1
  shift
  if ! compile "$@"; then
    echo "self-test: refused: $what" >&2
    cat "$tmp/said" >&2
    return 1
  fi
}

# source NAME BODY: a product source using decls.h, BODY inside a function
# ("\n" in BODY a new line).
source() {
  printf '#include "decls.h"\nvoid body(bool c, Chain& chain, bool (*pointer)(int))\n{\n%s\n}\n' "${2//\\n/$'\n'}" \
    > "$suite/shared/$1.cpp"
  echo "shared/$1.cpp"
}

dropped="is dropped: act on it"
count=0
while IFS='|' read -r what message body; do
  [ -n "$what" ] || continue
  refused "$what" "$message" "$(source planted "$body")"
  count=$((count + 1))
done <<EOF
a product function's bool|$dropped|    open(1);
a lambda that returns the result|$dropped|    auto again = [] { return save(2); };    again();
a std::function that returns the result|$dropped|    std::function<bool()> again = [] { return save(3); };    again();
a result struct of the product|$dropped|    readOnce();
a result struct through an alias|$dropped|    readAlias();
an optional|$dropped|    find(4);
a macro|$dropped|#define OPEN(x) open(x)\n    OPEN(5);
a ternary|$dropped|    c ? open(6) : open(7);
a comma|$dropped|    open(8), open(9);
a function pointer|$dropped|    pointer(10);
a result type of the product that says so (the compiler itself)|ignoring return value|    auto again = [] { return run(); };    again();
an overwritten result|is stored over before it is read|    bool ok = save(11);    ok = save(12);    if (!ok) return;
an overwritten optional|is stored over before it is read|    auto at = find(13);    at = find(14);    if (!at) return;
a pragma|a diagnostic pragma|\n#pragma GCC diagnostic ignored "-Wunused-result"
a pragma of clang|a diagnostic pragma|\n#pragma clang diagnostic ignored "-Wunused-variable"
_Pragma|a diagnostic pragma|    _Pragma("GCC diagnostic ignored \"-Wunused-result\"")
a macro of the product with _Pragma|a diagnostic pragma|#define QUIET _Pragma("GCC diagnostic warning \"-Wunused-result\"")\n    QUIET
a library's macro that turns a warning off|a diagnostic pragma|    LIBRARY_QUIET
a name chopped by four|a text cut by four characters|    QString name;    name.chop(4);
a name chopped by four into a copy|a text cut by four characters|    QString name;    (void)name.chopped(4);
a name's left part but four|a text cut by four characters|    QString name;    (void)name.left(name.size() - 4);
the same through std::max|a text cut by four characters|    QString name;    (void)name.left(std::max<long>(0, name.size() - 4));
the same through a cast|a text cut by four characters|    QString name;    (void)name.left(std::max(0, int(name.size()) - 4));
a name's mid from 0 but four|a text cut by four characters|    QString name;    (void)name.mid(0, name.length() - 4);
a name truncated by four|a text cut by four characters|    QString name;    name.truncate(name.size() - 4);
EOF

# What passes: the results read, chaining, a drop said aloud, a library's
# bool, an answer, a library's macro that keeps its own lines quiet, a cut
# by a named count or by another one.
passes "results read" "$(source clean '    if (!open(1) || !save(2) || !find(3)) return;
    auto again = [] { return save(4); };
    if (!again()) return;
    const Reading r = readOnce();
    if (r.value) return;
    chain.add(1).add(2);
    (void)open(5);
    libraryCall();
    ask();
    bool ok = save(6);
    if (!ok) return;
    ok = save(7);
    if (!ok) return;
    QString name, suffix;
    name.chop(1);
    name.chop(suffix.size());
    (void)name.left(4);
    (void)name.mid(1, name.size() - 4);
    (void)name.left(name.size() - 1);')"
cat > "$suite/shared/libraryown.cpp" <<'EOF'
#include "decls.h"
LIBRARY_OWN_LINES
EOF
passes "a library's macro that keeps its own lines quiet" shared/libraryown.cpp
# Tests, benchmarks and fuzz targets keep the compiler's rules only.
printf '#include "../shared/decls.h"\nvoid f() { open(1); QString name; name.chop(4); }\n' > "$suite/tests/test.cpp"
passes "a test's drop of a bool, and its cut by four" tests/test.cpp
count=$((count + 2))

# The rule of results across a function's flow, and the other ways a
# result goes nowhere: each form on a line of its own (in a function of its
# own, or at file scope after "@") of one source, every line refused with its
# message. (One source holds them all: the flow is judged only in a source
# the compiler has no other error in, so none of these gives one.)
over="is stored over before it is read"
loop="the loop's next pass stores over it"
never="is never read"
nowhere="that value goes nowhere"
emptyif="the if it decides does nothing either way"
sunk="which never reads that parameter"
forms=()
while IFS='|' read -r what message body; do
  [ -n "$what" ] && forms+=("$what|$message|$body")
done <<EOF
a result stored over in a loop (only the last pass acted on)|$loop|bool ok = true; for (int i = 0; i < 3; ++i) ok = save(i); if (!ok) return;
a result stored over on one branch|$over|bool ok = save(1); if (c) ok = save(2); if (!ok) return;
a result stored over by a plain value|$over|bool ok = save(1); ok = true; if (!ok) return;
an optional stored over on one branch|$over|auto at = find(1); if (c) at = find(2); if (!at) return;
a member stored over|$over|@struct Twice { bool m_ok = false; void f() { m_ok = save(1); m_ok = save(2); } };
a member stored over in a loop|$loop|@struct Passes { bool m_ok = false; void f() { for (int i = 0; i < 3; ++i) m_ok = save(i); } };
a structured binding stored over|$over|auto [ok, n] = load(1); ok = save(2); if (!ok || n) return;
a structured binding never read|$never|auto [ok, n] = load(1); if (n) return;
a structured binding of a loop's pass never read|$never|for (int i = 0; i < 3; ++i) { auto [ok, n] = load(i); if (n) return; }
a result stored over through a reference|$over|bool ok = false; bool& r = ok; r = save(1); r = save(2); if (!ok) return;
a result stored over through a reference parameter|$over|@void outTwice(bool& out) { out = save(1); out = save(2); }
a [[nodiscard]] int stored over|$over|int n = count(1); n = count(2); if (n) return;
a [[nodiscard]] int stored over in a loop|$loop|int n = 0; for (int i = 0; i < 3; ++i) n = count(i); if (n) return;
a kept [[nodiscard]] int handed to a template that drops it|$never|const int n = count(1); sink(n);
a result stored over by std::exchange|$over|bool ok = save(1); std::exchange(ok, save(2)); if (!ok) return;
a result stored by std::exchange never read|$never|bool ok = save(1); if (!std::exchange(ok, save(2))) return;
a member stored over through a reference|$over|@void memberTwice(State& s) { s.ok = save(1); s.ok = save(2); }
a member stored over through a pointer|$over|@void pointerTwice(State* s) { s->ok = save(1); s->ok = save(2); }
a member of a local object stored over|$over|State st; st.ok = save(1); st.ok = save(2); if (!st.ok) return;
a member of a member stored over|$over|@struct Holder { State m_state; void f() { m_state.ok = save(1); m_state.ok = save(2); } };
a member through a reference stored over in a loop|$loop|@void memberPasses(State& s) { for (int i = 0; i < 3; ++i) s.ok = save(i); }
[[maybe_unused]]|$never|[[maybe_unused]] const bool ok = save(1);
a stored result only named|$never|const bool ok = save(1); ok;
a stored result tested by an if that does nothing|$never|const bool ok = save(1); if (ok) {}
a stored result handed to a template that drops it|$never|const bool ok = save(1); sink(ok);
a negated result as a statement|$nowhere|!open(1);
a compared result as a statement|$nowhere|open(1) == c;
a negated [[nodiscard]] int as a statement|$nowhere|!count(1);
a result or-ed with true|$nowhere|open(1) || true;
a result and-ed with false|$nowhere|open(1) && false;
a cast to bool|$nowhere|static_cast<bool>(open(1));
a negated optional|$nowhere|!find(1);
if (call) {}|$emptyif|if (open(1)) {}
if (!call) ;|$emptyif|if (!save(1)) ;
an if and an else that do nothing|$emptyif|if (run() == Outcome::Failed) {} else {}
std::ignore|$sunk|std::ignore = save(1);
a template that drops its parameter|$sunk|sink(save(1));
a template that drops a [[nodiscard]] int|$sunk|sink(count(1));
a function that casts its parameter to void|$sunk|quiet(open(1));
a lambda that drops its parameter|$sunk|[](bool) {}(open(1));
EOF
{
  echo '#include "decls.h"'
  i=0
  for form in "${forms[@]}"; do
    body=${form#*|}
    body=${body#*|}
    if [ "${body:0:1}" = @ ]; then
      echo "${body:1}"
    else
      echo "void form$i(bool c) { $body }"
    fi
    i=$((i + 1))
  done
} > "$suite/shared/flow.cpp"
if compile shared/flow.cpp -ferror-limit=0; then
  echo "self-test: the source of the flow's forms compiled" >&2
  exit 1
fi
line=2
for form in "${forms[@]}"; do
  what=${form%%|*}
  message=${form#*|}
  message=${message%%|*}
  if ! grep -F "shared/flow.cpp:$line:" "$tmp/said" | grep -F "error:" | grep -qF -- "$message"; then
    echo "self-test: not refused: $what (line $line: $(sed -n "${line}p" "$suite/shared/flow.cpp")), or not with \"$message\":" >&2
    cat "$tmp/said" >&2
    exit 1
  fi
  line=$((line + 1))
  count=$((count + 1))
done

# What the flow allows: a result read where it is needed, each pass's
# result acted on, a condition that needs only part of what it names, a
# member a function of its own object may read, a value that lives on
# behind a reference, a plain struct kept and replaced.
cat > "$suite/shared/flowclean.cpp" <<'EOF'
#include "decls.h"
void clean(bool c, bool& out)
{
    const bool kept = save(1);
    if (c) {
        if (!kept)
            return;
    }
    for (int i = 0; i < 3; ++i) {
        const bool ok = save(i);
        if (!ok)
            break;
    }
    bool all = true;
    for (int i = 0; i < 3 && all; ++i)
        all = save(i);
    if (!all)
        return;
    bool sum = save(1);
    sum = save(2) && sum;
    sum &= save(3);
    if (!sum)
        return;
    const bool a = save(4);
    const bool b = save(5);
    if (!a || !b)
        return;
    bool ok;
    if (!(ok = save(6)))
        return;
    if (open(7)) {
    } else {
        tell();
    }
    while (!save(8)) {
    }
    keep(save(9));
    open(10) || (tell(), true);
    out = save(11);
    Reading r = readOnce();
    if (c)
        r = Reading{};
    if (r.value)
        return;
    auto [done, n] = load(12);
    if (!done || n)
        return;
}
void counted(bool c)
{
    int n = count(1);
    if (n)
        return;
    n = count(2);
    if (n > 1 || c)
        return;
    bool ok = save(1);
    if (!std::exchange(ok, save(2)))
        return;
    if (!ok)
        return;
}
void through(State& s, State& other, State* p, State* q)
{
    s.ok = save(1);
    if (!s.ok)
        return;
    s.ok = save(3);
    report(s);
    s.ok = save(4);
    s.refresh();
    s.ok = save(5);
    if (!other.ok)
        tell();
    s.ok = save(6);
    p->ok = save(7);
    p = q;
    p->ok = save(8);
    State own;
    own.ok = save(9);
    if (!own.ok)
        return;
}
void lastStores(State& s, State* p)
{
    s.ok = save(1);
    p->ok = save(2);
}
struct Member {
    bool m_ok = false;
    void refresh();
    void f()
    {
        m_ok = save(1);
        refresh();
        m_ok = save(2);
    }
};
EOF
passes "what the flow allows" shared/flowclean.cpp
count=$((count + 1))

# The suite's lines taken for a system header, where no warning is given.
printf '#pragma once\n#pragma GCC system_header\nint quiet();\n' > "$suite/shared/systemheader.h"
printf '#include "systemheader.h"\n' > "$suite/shared/system.cpp"
refused "#pragma GCC system_header" "taken for a system header" shared/system.cpp
printf '# 1 "/usr/include/stdio.h" 3\nint quiet();\n' > "$suite/shared/marker.cpp"
refused "a line marker" "taken for a system header" shared/marker.cpp
printf '#pragma once\nint quiet();\n' > "$suite/shared/plain.h"
printf '#include <plain.h>\n' > "$suite/shared/isystem.cpp"
refused "-isystem of the suite's folder" "taken for a system header" shared/isystem.cpp -isystem "$suite/shared"
count=$((count + 3))

# The command line that turns the suite's warnings off, however it is given.
printf 'int f();\n' > "$suite/shared/line.cpp"
refused "-w" "the suite's warnings are off for this compile" shared/line.cpp -w
refused "-Wno-error=unused-result" "the suite's warnings are off for this compile" shared/line.cpp -Wno-error=unused-result
refused "-Wno-extra" "the suite's warnings are off for this compile" shared/line.cpp -Wno-extra
printf -- '-w\n' > "$tmp/options"
refused "an @file that holds -w" "the suite's warnings are off for this compile" shared/line.cpp "@$tmp/options"
refused "-Xclang -w" "the suite's warnings are off for this compile" shared/line.cpp -Xclang -w
count=$((count + 5))

# Each product file compiles on its own: what it uses is declared in a file
# its own #include lines reach, never only in the precompiled header or in a
# source before it in its batch. Each way is planted in a batch (or behind a
# precompiled header), must be refused there, and is proved a real fault by
# the compiler refusing the file compiled alone, without the plugin.
alone="does not reach through its own #include lines"
mkdir -p "$suite/shared/alone"
cat > "$suite/shared/alone/names.h" <<'HEADER'
#pragma once
namespace names {
int helper(int);
inline const int limit = 3;
namespace texts { inline const char* const greeting = "hello"; }
}
#define NAMES_TWICE(x) ((x) * 2)
HEADER
printf '#pragma once\nclass Whole;\nint measure(const Whole&);\n' > "$suite/shared/alone/fwd.h"
printf '#pragma once\nclass Whole { public: int n = 0; };\n' > "$suite/shared/alone/whole.h"
# alonecheck FILE: FILE compiled alone, as the suite's warnings have it but
# without the plugin; fails when it does not compile.
alonecheck() {
  (cd "$suite" && "$cxx" -std=c++20 -fsyntax-only -isystem "$library" "${warnings[@]}" "$1") >"$tmp/alonesaid" 2>&1
}
# batch_alone WHAT FIRST SECOND: two sources of a batch; the second uses
# what only the first brings in.
batch_alone() {
  printf '%s\n' "$2" > "$suite/shared/alone/first.cpp"
  printf '%s\n' "$3" > "$suite/shared/alone/second.cpp"
  printf '#include "first.cpp"\n#include "second.cpp"\n' > "$suite/shared/alone/unity.cxx"
  refused "$1" "$alone" shared/alone/unity.cxx
  if ! grep -F "$alone" "$tmp/said" | grep -qF "shared/alone/second.cpp:"; then
    echo "self-test: $1 was refused, but not in the second source:" >&2
    cat "$tmp/said" >&2
    exit 1
  fi
  if alonecheck shared/alone/second.cpp; then
    echo "self-test: planted wrong: the second source of \"$1\" compiles alone" >&2
    exit 1
  fi
  count=$((count + 1))
}
batch_alone "a function declared only in what the first source includes" \
  '#include "names.h"' 'int second() { return names::helper(1); }'
batch_alone "a namespace named only in what the first source includes" \
  '#include "names.h"' 'const char* second() { return names::texts::greeting; }'
batch_alone "a name let in by the first source's using-directive" \
  '#include "names.h"
using namespace names;' '#include "names.h"
int second() { return helper(limit); }'
batch_alone "a name let in by the first source's using-declaration" \
  '#include "names.h"
using names::helper;' '#include "names.h"
int second() { return helper(2); }'
batch_alone "a helper the first source keeps to itself" \
  'static int twice(int v) { return v * 2; }
int first() { return twice(1); }' 'int second() { return twice(2); }'
batch_alone "a macro the first source defines" \
  '#define LOCAL_LIMIT 4' 'int second() { return LOCAL_LIMIT; }'
batch_alone "a macro of what the first source includes" \
  '#include "names.h"' 'int second() { return NAMES_TWICE(2); }'
batch_alone "a class needed whole that it only declares" \
  '#include "whole.h"' '#include "fwd.h"
int second() { Whole w; return w.n; }'
batch_alone "a class's member reached through what the first source includes" \
  '#include "whole.h"' '#include "fwd.h"
int measure(const Whole& w) { return w.n; }'
batch_alone "a using-directive for a namespace only the first source includes" \
  '#include "names.h"' 'using namespace names;
int second() { return 0; }'
batch_alone "a using-declaration of a name only the first source includes" \
  '#include "names.h"' 'using names::helper;
int second() { return 0; }'
batch_alone "a use in a range for's range" \
  '#include "names.h"' '#include <initializer_list>
int second() { int n = 0; for (int v : {names::limit}) n += v; return n; }'
batch_alone "a use inside a lambda" \
  '#include "names.h"' 'int second() { return [] { return names::limit; }(); }'
batch_alone "a library's class the first source includes" \
  '#include <string>' 'unsigned long second() { return std::string("x").size(); }'
# A header that compiles only after what its includer included first.
printf '#pragma once\ninline std::string loose() { return "x"; }\n' > "$suite/shared/alone/loose.h"
printf '#include <string>\n#include "loose.h"\nstd::string useLoose() { return loose(); }\n' > "$suite/shared/alone/includer.cpp"
refused "a header that uses what its includer included before it" "$alone" shared/alone/includer.cpp
printf '#include "loose.h"\n' > "$suite/shared/alone/looseonly.cpp"
if alonecheck shared/alone/looseonly.cpp; then
  echo "self-test: planted wrong: the loose header compiles alone" >&2
  exit 1
fi
count=$((count + 1))
# Behind a precompiled header (the build's: its compile notes the
# #include lines it met beside it, for the compiles that use it; a line
# under an #if that does not hold is no include).
printf '#pragma once\n#include <string>\n#include <vector>\n#include <map>\n#include <cond.h>\n' > "$suite/shared/alone/pch.h"
printf '#pragma once\n#if 0\n#include <map>\n#endif\n#include <string>\n' > "$library/cond.h"
(cd "$suite" && "$cxx" -std=c++20 -x c++-header -isystem "$library" "${warnings[@]}" "${rules[@]}" \
  -Xclang -emit-pch -o "$tmp/pch.h.pch" shared/alone/pch.h) || { echo "self-test: the precompiled header was not made" >&2; exit 1; }
printf 'unsigned long behind() { return std::string("x").size(); }\n' > "$suite/shared/alone/behind.cpp"
refused "a library's class only the precompiled header includes" "$alone" shared/alone/behind.cpp \
  -Xclang -include-pch -Xclang "$tmp/pch.h.pch"
printf '#include <cond.h>\nunsigned long notIncluded() { return std::map<int, int>().size(); }\n' > "$suite/shared/alone/behindif.cpp"
refused "a library's class its include names only under an #if that does not hold" "$alone" shared/alone/behindif.cpp \
  -Xclang -include-pch -Xclang "$tmp/pch.h.pch"
for behind in behind behindif; do
  if alonecheck "shared/alone/$behind.cpp"; then
    echo "self-test: planted wrong: $behind.cpp, behind the precompiled header, compiles alone" >&2
    exit 1
  fi
done
printf '#include <vector>\nunsigned long uses() { return std::vector<int>(2).size(); }\n' > "$suite/shared/alone/ownvector.cpp"
passes "a source that includes the library's class the precompiled header holds" shared/alone/ownvector.cpp \
  -Xclang -include-pch -Xclang "$tmp/pch.h.pch"
count=$((count + 3))
# What compiles alone passes in a batch: its own includes, its own
# using-directive, a class only pointed to, a friend class it declares
# (which the source before it defines), a qualified name, a function found
# by its argument's namespace, a default argument of what it includes (judged
# where it is written), a template of what it includes made for its own
# lambda (judged as the template).
cat > "$suite/shared/alone/adl.h" <<'HEADER'
#pragma once
namespace adl {
inline int extra() { return 1; }
struct Box { int v = 0; };
inline int open(const Box& b, int more = extra()) { return b.v + more; }
template <class F> int callCopy(F f) { F g = f; return g(); }
}
HEADER
cat > "$suite/shared/alone/cleanfirst.cpp" <<'SOURCE'
#include "names.h"
#include "whole.h"
#include <string>
using namespace names;
class Keeper { public: int k = 0; };
int cleanFirst() { Whole w; return helper(limit) + w.n + NAMES_TWICE(1) + int(std::string("ab").size()); }
SOURCE
cat > "$suite/shared/alone/cleansecond.cpp" <<'SOURCE'
#include "fwd.h"
#include "names.h"
#include "adl.h"
class Holder { friend class Keeper; Whole* whole = nullptr; };
using names::helper;
int cleanSecond(Whole* w, const adl::Box& box)
{
    return (w ? 1 : 0) + helper(names::limit) + open(box) + [] { return names::limit; }()
        + adl::callCopy([] { return 2; });
}
SOURCE
printf '#include "cleanfirst.cpp"\n#include "cleansecond.cpp"\n' > "$suite/shared/alone/cleanunity.cxx"
passes "sources that compile alone, in a batch" shared/alone/cleanunity.cxx
for clean in cleanfirst cleansecond; do
  if ! alonecheck "shared/alone/$clean.cpp"; then
    echo "self-test: planted wrong: $clean.cpp does not compile alone:" >&2
    cat "$tmp/alonesaid" >&2
    exit 1
  fi
done
count=$((count + 1))

# Two sources of one batch that keep a helper of one name to themselves.
batch() {
  printf '%s\n' "$2" > "$suite/shared/a.cpp"
  printf '%s\n' "$3" > "$suite/shared/b.cpp"
  printf '#include "%s/shared/a.cpp"\n#include "%s/shared/b.cpp"\n' "$suite" "$suite" > "$suite/shared/unity.cxx"
  refused "$1" "compiled in one batch the two meet" shared/unity.cxx
  count=$((count + 1))
}
batch "namespace{" 'namespace{ int hex4(unsigned short v) { return v; } }
int a() { return hex4(1); }' 'namespace { int hex4(unsigned v) { return int(v); } }
int b() { return hex4(2u); }'
batch "a one-line template" 'namespace { template <typename T> T twice(T v) { return v + v; } }
int a() { return twice(1); }' 'namespace { double twice(double v) { return v * 2; } }
double b() { return twice(2.0); }'
batch "[[nodiscard]] static" '[[nodiscard]] static bool ready(int v) { return v > 0; }
bool a() { return ready(1); }' 'static bool ready(long v) { return v > 1; }
bool b() { return ready(2L); }'
batch "an indented helper" 'namespace korvan {
    namespace {
        int width(short v) { return v; }
    }
    int a() { return width(1); }
}' 'namespace korvan {
static int width(long v) { return int(v); }
int b() { return width(2L); }
}'
batch "inline static" 'inline static int size(int v) { return v; }
int a() { return size(1); }' 'namespace { int size(long v) { return int(v); } }
int b() { return size(2L); }'
# Names in named namespaces of their own, or a member, do not meet.
printf 'namespace one { namespace { int hex4(int v) { return v; } } }\nstruct S { static int hex4(long); };\n' > "$suite/shared/a.cpp"
printf 'namespace two { namespace { int hex4(long v) { return int(v); } } }\n' > "$suite/shared/b.cpp"
passes "helpers in namespaces of their own" shared/unity.cxx

echo "self-test: each of $count planted ways found, the clean sources pass"
