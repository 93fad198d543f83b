#!/usr/bin/env bash
# Keeps the floors of the source tree apart: a folder may include its own
# files and the floors below it, never a program's folder beside or above it.
#
#   shared/                          ground: only shared/
#   link/                            shared/, link/
#   chip/                            shared/, link/, chip/
#   emudesk/ rigdesk/ sheets/ padtuner/
#                                    itself, shared/, link/, chip/
#   tools/boardsim/                  itself, shared/, and of link/ only the
#                                    port and wire layer (the board parses
#                                    and answers frames with its own code,
#                                    never with the programs' frame builders)
#   tools/demogen/                   itself, shared/, chip/ (the demo's chip
#                                    files are made as the programs make them)
#   tools/<other>/                   itself, shared/
#
# An allowed entry is a folder (every file under it) or one header.
#
# Inside a program the same holds between its folders; these crossings are
# refused:
#   emudesk/asm4/, emudesk/asm8/     the other assembler, or emudesk/assembler/
#                                    (the Assembler menu and what both
#                                    assemblers' windows share, above both)
#   emudesk/asmbase/                 emudesk/asm4/, asm8/, assembler/ (what
#                                    both assemblers' cores share, below both)
#   emudesk/state/                   emudesk/debugwin/, assembler/ (the
#                                    windows that read the state)
#   emudesk/* but shell/ and app/    emudesk/shell/ (the shell is the top floor)
#   rigdesk/state/                   rigdesk/transfer/, builders/, shell/
#   rigdesk/transfer/, builders/     rigdesk/shell/ (the program's wiring)
#
# Usage: check-include-floors.sh [SOURCE_DIR]     exit 1 on any crossing
#        check-include-floors.sh --self-test      shows that a crossing is found
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/sourcewalk.sh"

# One pass over every include line of the tree; awk knows the floors.
check_tree() {
  local root=$1
  cd "$root"
  cxx_files "${KORVAN_PRODUCT_DIRS[@]}" |
  xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk '
    function allowed(file,   t) {
      if (file ~ /^shared\//) return "shared"
      if (file ~ /^link\//) return "shared link"
      if (file ~ /^chip\//) return "shared link chip"
      if (file ~ /^(emudesk|rigdesk|sheets|padtuner)\//) { split(file, t, "/"); return t[1] " shared link chip" }
      if (file ~ /^tools\/boardsim\//) return "tools/boardsim shared " boardlink
      if (file ~ /^tools\/demogen\//) return "tools/demogen shared chip"
      if (file ~ /^tools\//) { split(file, t, "/"); return "tools/" t[2] " shared" }
      return ""
    }
    # The inner floors of the programs: FROM|EXCEPT|REFUSED, each a list of
    # folders; a file under a FROM folder and under no EXCEPT folder may not
    # include a file under a REFUSED folder.
    function refused(file, target,   k, part) {
      for (k = 1; k <= ninner; k++) {
        split(inner[k], part, "|")
        if (!under(file, part[1]) || under(file, part[2])) continue
        if (under(target, part[3])) return 1
      }
      return 0
    }
    function under(path, folders,   l, i, n) {
      n = split(folders, l, " ")
      for (i = 1; i <= n; i++) if (index(path, l[i] "/") == 1) return 1
      return 0
    }
    BEGIN { boardlink = "link/serialport.h link/ttyport.h link/linepeer.h link/simwire.h link/simsocketport.h"
            split("shared link chip emudesk rigdesk sheets padtuner tools tests bench demo", r, " ");
            for (i in r) roots[r[i]] = 1; bad = 0
            ninner = split("emudesk/asm4||emudesk/asm8 emudesk/assembler;" \
                           "emudesk/asm8||emudesk/asm4 emudesk/assembler;" \
                           "emudesk/asmbase||emudesk/asm4 emudesk/asm8 emudesk/assembler;" \
                           "emudesk/state||emudesk/debugwin emudesk/assembler;" \
                           "emudesk|emudesk/shell emudesk/app|emudesk/shell;" \
                           "rigdesk/state||rigdesk/transfer rigdesk/builders rigdesk/shell;" \
                           "rigdesk/transfer rigdesk/builders||rigdesk/shell", inner, ";") }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2); lineno = rest; sub(/:.*/, "", lineno)
      target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      if (index(target, "/") == 0) next
      first = target; sub(/\/.*/, "", first)
      if (!(first in roots)) next
      a = allowed(file); if (a == "") next
      n = split(a, al, " "); ok = 0
      for (i = 1; i <= n; i++) {
        if (al[i] ~ /\.h$/) { if (target == al[i]) ok = 1 }
        else if (index(target, al[i] "/") == 1) ok = 1
      }
      if (!ok) { printf "%s:%s: includes \"%s\" (allowed: %s)\n", file, lineno, target, a; bad = 1 }
      else if (refused(file, target)) { printf "%s:%s: includes \"%s\" (a floor of its program above or beside it)\n", file, lineno, target; bad = 1 }
    }
    END { exit bad }'
}

if [ "${1:-}" = "--self-test" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # refused FILE INCLUDE WHAT: FILE holding only that include is found,
  # then taken away again.
  refused() {
    mkdir -p "$(dirname "$tmp/$1")"
    printf '#include "%s"\n' "$2" > "$tmp/$1"
    must_refuse "$3"
    rm "$tmp/$1"
  }
  mkdir -p "$tmp/emudesk/icelink" "$tmp/rigdesk/transfer" "$tmp/link" "$tmp/shared"
  printf '#include "link/frames.h"\n#include "shared/hextext.h"\n' > "$tmp/emudesk/icelink/a.cpp"
  printf '#include "shared/hextext.h"\n' > "$tmp/link/frames.h"
  must_pass "a clean tree"
  refused rigdesk/transfer/b.cpp emudesk/icelink/a.h "rigdesk including emudesk"
  refused link/c.cpp emudesk/icelink/a.h "link including emudesk"
  mkdir -p "$tmp/tools/boardsim"
  printf '#include "link/simwire.h"\n#include "link/linepeer.h"\n' > "$tmp/tools/boardsim/d.cpp"
  must_pass "the board using the port and wire layer"
  refused tools/boardsim/e.cpp link/frames.h "the board including the frame builders"
  mkdir -p "$tmp/tools/demogen"
  printf '#include "chip/maskoption/maskbytes.h"\n' > "$tmp/tools/demogen/w.cpp"
  must_pass "the demo generator building the chips' files"
  refused tools/tasm/x.cpp chip/maskoption/maskbytes.h "another tool including chip/"
  refused tools/demogen/y.cpp rigdesk/builders/maskbuilder.h "the demo generator including a program"
  # The programs' inner floors: each folder including what lies below it.
  mkdir -p "$tmp/emudesk/assembler/forms" "$tmp/emudesk/asm8" "$tmp/emudesk/state" "$tmp/emudesk/shell/forms" \
           "$tmp/rigdesk/state" "$tmp/rigdesk/builders" "$tmp/rigdesk/shell"
  printf '#include "emudesk/asm4/backend4.h"\n#include "emudesk/asm8/backend8.h"\n#include "emudesk/state/emudeskstate.h"\n#include "emudesk/debugwin/forms/tpprogram.h"\n' \
    > "$tmp/emudesk/assembler/forms/f.cpp"
  printf '#include "emudesk/asmbase/hexrecords.h"\n' > "$tmp/emudesk/asm8/g.cpp"
  printf '#include "emudesk/icelink/runcontrol.h"\n' > "$tmp/emudesk/state/h.cpp"
  printf '#include "emudesk/assembler/forms/assemblermenu.h"\n#include "emudesk/shell/startup.h"\n' \
    > "$tmp/emudesk/shell/forms/i.cpp"
  printf '#include "rigdesk/state/shellcontext.h"\n' > "$tmp/rigdesk/transfer/j.cpp"
  printf '#include "rigdesk/state/rigdeskstate.h"\n' > "$tmp/rigdesk/builders/k.cpp"
  printf '#include "rigdesk/builders/maskoptionhook.h"\n#include "rigdesk/transfer/transfercontroller.h"\n' \
    > "$tmp/rigdesk/shell/l.cpp"
  must_pass "each program's folders including the floors below them"
  refused emudesk/asm4/m.cpp emudesk/asm8/backend8.h "the 4-bit assembler including the 8-bit one"
  refused emudesk/asm8/forms/n.cpp emudesk/asm4/forms/o.h "the 8-bit assembler including the 4-bit one"
  refused emudesk/asm4/p.cpp emudesk/assembler/forms/backendsteps.h "an assembler including the Assembler menu's folder"
  refused emudesk/asmbase/q.cpp emudesk/asm4/backend4.h "what both assemblers share including one of them"
  refused emudesk/debugwin/r.h emudesk/shell/startup.h "a folder below emudesk's shell including it"
  refused emudesk/assembler/forms/s.cpp emudesk/shell/emudeskstate.h "the Assembler menu including emudesk's shell"
  refused emudesk/state/t.h emudesk/debugwin/breakpoints.h "emudesk's state including a window that reads it"
  refused rigdesk/state/u.h rigdesk/builders/maskbuilder.h "rigdesk's state including builders/"
  refused rigdesk/state/v.h rigdesk/transfer/transferworker.h "rigdesk's state including transfer/"
  refused rigdesk/state/w.h rigdesk/shell/rigdeskshell.h "rigdesk's state including the shell"
  refused rigdesk/transfer/forms/x.cpp rigdesk/shell/forms/radiogroup.h "rigdesk's transfers including the shell"
  refused rigdesk/builders/y.cpp rigdesk/shell/chipkeys.h "rigdesk's builders including the shell"
  echo "self-test: crossings are found"
  exit 0
fi

if check_tree "${1:-$(cd "$(dirname "$0")/.." && pwd)}"; then
  echo "include floors: clean"
else
  echo "include floors: the lines above cross a floor" >&2
  exit 1
fi
