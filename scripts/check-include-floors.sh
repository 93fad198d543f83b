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
#   tools/<other>/                   itself, shared/
#
# An allowed entry is a folder (every file under it) or one header.
#
# Usage: check-include-floors.sh [SOURCE_DIR]     exit 1 on any crossing
#        check-include-floors.sh --self-test      shows that a crossing is found
set -euo pipefail

# One pass over every include line of the tree; awk knows the floors.
check_tree() {
  local root=$1
  cd "$root"
  local dirs=()
  for d in shared link chip emudesk rigdesk sheets padtuner tools; do
    [ -d "$d" ] && dirs+=("$d")
  done
  [ ${#dirs[@]} -gt 0 ] || return 0
  grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' \
       '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${dirs[@]}" |
  awk '
    function allowed(file,   t) {
      if (file ~ /^shared\//) return "shared"
      if (file ~ /^link\//) return "shared link"
      if (file ~ /^chip\//) return "shared link chip"
      if (file ~ /^(emudesk|rigdesk|sheets|padtuner)\//) { split(file, t, "/"); return t[1] " shared link chip" }
      if (file ~ /^tools\/boardsim\//) return "tools/boardsim shared " boardlink
      if (file ~ /^tools\//) { split(file, t, "/"); return "tools/" t[2] " shared" }
      return ""
    }
    BEGIN { boardlink = "link/serialport.h link/ttyport.h link/peerport.h link/linepeer.h link/simwire.h link/simsocketport.h"
            split("shared link chip emudesk rigdesk sheets padtuner tools tests bench demo", r, " ");
            for (i in r) roots[r[i]] = 1; bad = 0 }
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
    }
    END { exit bad }'
}

if [ "${1:-}" = "--self-test" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # must_pass WHAT / must_refuse WHAT: the tree as it stands now.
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
  mkdir -p "$tmp/emudesk/icelink" "$tmp/rigdesk/transfer" "$tmp/link" "$tmp/shared"
  printf '#include "link/frames.h"\n#include "shared/hextext.h"\n' > "$tmp/emudesk/icelink/a.cpp"
  printf '#include "shared/hextext.h"\n' > "$tmp/link/frames.h"
  must_pass "a clean tree"
  printf '#include "emudesk/icelink/a.h"\n' > "$tmp/rigdesk/transfer/b.cpp"
  must_refuse "rigdesk including emudesk"
  rm "$tmp/rigdesk/transfer/b.cpp"
  printf '#include "emudesk/icelink/a.h"\n' > "$tmp/link/c.cpp"
  must_refuse "link including emudesk"
  rm "$tmp/link/c.cpp"
  mkdir -p "$tmp/tools/boardsim"
  printf '#include "link/simwire.h"\n#include "link/peerport.h"\n' > "$tmp/tools/boardsim/d.cpp"
  must_pass "the board using the port and wire layer"
  printf '#include "link/frames.h"\n' > "$tmp/tools/boardsim/e.cpp"
  must_refuse "the board including the frame builders"
  echo "self-test: crossings are found"
  exit 0
fi

if check_tree "${1:-$(cd "$(dirname "$0")/.." && pwd)}"; then
  echo "include floors: clean"
else
  echo "include floors: the lines above cross a floor" >&2
  exit 1
fi
