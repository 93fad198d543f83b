#!/usr/bin/env bash
# Every key a program handles is made in one place, the command doors
# (shared/forms/commanddoors.cpp): a command's key, or one of the few keys of
# a control that stand for a click on a line. A form that handles a key
# itself (a keyPressEvent or keyReleaseEvent, a key press in an event filter
# or in event(), a ShortcutOverride, a QShortcut) fails here. The door check
# on the built windows (tests/support/doorcheck) finds a key a control takes;
# this check also finds a handler that runs and lets the key go on, which no
# look at the built program can see.
#
# Usage: check-key-handlers.sh [SOURCE_DIR]    exit 1 on any key handled apart
#        check-key-handlers.sh --self-test     shows that each way is found
set -euo pipefail

# The ways a source can see a key, in code (comments aside).
pattern='keyPressEvent|keyReleaseEvent|QKeyEvent|QEvent::(KeyPress|KeyRelease|ShortcutOverride|Shortcut)([^A-Za-z]|$)|QShortcut([^A-Za-z]|$)|QShortcutEvent'

check_tree() {
  local root=$1
  cd "$root"
  local dirs=()
  for d in shared link chip emudesk rigdesk sheets padtuner tools; do
    [ -d "$d" ] && dirs+=("$d")
  done
  [ ${#dirs[@]} -gt 0 ] || return 0
  local found
  found=$(find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) \
            ! -path 'shared/forms/commanddoors.cpp' ! -path 'shared/forms/commanddoors.h' -print0 |
          xargs -0 awk -v pat="$pattern" '
            { line = $0; sub(/\/\/.*$/, "", line) }
            line ~ pat { print FILENAME ":" FNR ": " $0 }')
  if [ -n "$found" ]; then
    echo "Keys handled apart from the command doors (make each the key of a command, or a key of" >&2
    echo "shared/forms/commanddoors):" >&2
    echo "$found" >&2
    return 1
  fi
  return 0
}

self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/emudesk/forms" "$tmp/shared/forms"
  # The door helpers may handle keys; a comment that names a handler is no
  # handler.
  printf 'void f(QKeyEvent* e);\n' > "$tmp/shared/forms/commanddoors.cpp"
  printf '// no keyPressEvent here\nint x;\n' > "$tmp/emudesk/forms/clean.cpp"
  (cd / && check_tree "$tmp") || { echo "self-test: a clean tree was refused" >&2; return 1; }
  local ways=(
    'void keyPressEvent(QKeyEvent* e) override;'
    'void keyReleaseEvent(QKeyEvent* e) override;'
    'if (event->type() == QEvent::KeyPress) save();'
    'if (event->type() == QEvent::ShortcutOverride) event->accept();'
    'auto* k = static_cast<QKeyEvent*>(event);'
    'new QShortcut(QKeySequence(Qt::Key_F2), this);'
    'bool event(QShortcutEvent* e);'
  )
  local way
  for way in "${ways[@]}"; do
    printf '%s\n' "$way" > "$tmp/emudesk/forms/planted.cpp"
    if (cd / && check_tree "$tmp") 2>/dev/null; then
      echo "self-test: not found: $way" >&2
      return 1
    fi
  done
  echo "self-test: each of ${#ways[@]} ways found"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check_tree "${1:-$(dirname "$0")/..}"
fi
