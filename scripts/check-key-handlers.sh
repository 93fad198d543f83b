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
# The mouse likewise: a press, release, double click, move, wheel or right
# click handled in a form (an override, an event filter, a pop-up opened by
# hand), the keyboard coming into a control, and an event filter over the
# whole application, are made in the command doors (a press that is a door
# of a command, a pop-up on a right click), or named below with the reason
# they run no command.
#
# Usage: check-key-handlers.sh [SOURCE_DIR]    exit 1 on any key handled apart
#        check-key-handlers.sh --self-test     shows that each way is found
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/sourcewalk.sh"

# The ways a source can see a key or the mouse, in code (comments aside).
pattern='keyPressEvent|keyReleaseEvent|QKeyEvent|QEvent::(KeyPress|KeyRelease|ShortcutOverride|Shortcut)([^A-Za-z]|$)|QShortcut([^A-Za-z]|$)|QShortcutEvent'
pattern+='|mouse(Press|Release|DoubleClick|Move)Event|contextMenuEvent|wheelEvent|customContextMenuRequested'
pattern+='|QEvent::(MouseButtonPress|MouseButtonRelease|MouseButtonDblClick|MouseMove|ContextMenu|Wheel|FocusIn)([^A-Za-z]|$)'
pattern+='|(qApp|instance\(\))->installEventFilter'

# The handlers that run no command, each "file|text of its line|reason".
allowed=(
  "shared/forms/qtprompter.cpp|qApp->installEventFilter(m_nested)|watches for a box opened inside a box, to give the keyboard back where it was"
  "shared/forms/windowfit.cpp|qApp->installEventFilter(fitter)|fits each window's controls to their texts as windows are shown"
  "shared/forms/mainbars.cpp|qApp->installEventFilter(handOver)|follows which window has the keyboard, to hand it on when that window closes"
  "shared/forms/mainbars.cpp|case QEvent::FocusIn:|follows where the keyboard goes after a control that had it was shut, to give it back when the control opens again"
  "rigdesk/shell/forms/tpicselecttop.cpp|qApp->installEventFilter(new FocusInView(scroll))|scrolls the chip selection page to the control the keys bring the keyboard to"
  "rigdesk/shell/forms/tpicselecttop.cpp|if (event->type() != QEvent::FocusIn|the keyboard coming into a control of the page by keys scrolls it into view; a mouse press scrolls nothing"
  "chip/lcdgraph/forms/lcdgraphwindow.cpp|void mousePressEvent(QMouseEvent* e) override|draws on the LCD picture under the mouse: the picture is edited, as a text is typed"
  "chip/lcdgraph/forms/lcdgraphwindow.cpp|void mouseMoveEvent(QMouseEvent* e) override|draws on the LCD picture under the mouse"
  "chip/lcdgraph/forms/lcdgraphwindow.cpp|void mouseReleaseEvent(QMouseEvent*) override|ends a stroke on the LCD picture"
  "emudesk/debugwin/forms/tpprogram.cpp|if (event->type() == QEvent::Wheel) {|a wheel turned over the editor or the listing gives it the keyboard"
  "emudesk/debugwin/forms/cwindows.cpp|event->type() == QEvent::MouseButtonRelease)|the C program box keeps only its stop line selected: a click there selects nothing"
  "emudesk/targetemu/forms/tkeypad.cpp|const bool down = event->type() == QEvent::MouseButtonPress|the target's keypad: a key held down under the mouse is the board's input, as its own keys are"
  "emudesk/targetemu/forms/tkeypad.cpp|const bool up = event->type() == QEvent::MouseButtonRelease|the target's keypad: the key let go"
  "padtuner/forms/tpmain.cpp|qApp->installEventFilter(this)|sees the keyboard come into a key's option box (below)"
  "padtuner/forms/tpmain.cpp|if (event->type() == QEvent::FocusIn) {|the keyboard coming into a key's option box moves the key pointer to that key"
)

check_tree() {
  local root=$1
  cd "$root"
  local found
  found=$(cxx_files "${KORVAN_PRODUCT_DIRS[@]}" |
          awk -v RS='\0' '$0 != "shared/forms/commanddoors.cpp" && $0 != "shared/forms/commanddoors.h" { printf "%s%c", $0, 0 }' |
          xargs -0 -r awk -v pat="$pattern" -v allowed="$(printf '%s\n' "${allowed[@]}")" "$CODE_AWK"'
            BEGIN {
              n = split(allowed, rows, "\n")
              for (i = 1; i <= n; i++) {
                if (rows[i] == "") continue
                split(rows[i], f, "|")
                files[i] = f[1]; texts[i] = f[2]
              }
            }
            FNR == 1 { code_file() }
            code($0) ~ pat {
              for (i in files)
                if (files[i] == FILENAME && index($0, texts[i]) > 0) next
              print FILENAME ":" FNR ": " $0
            }')
  report_found "Keys or the mouse handled apart from the command doors (make each the key of a command, a door
of shared/forms/commanddoors, or name it with its reason in $(basename "$0")):" "$found"
}

self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/emudesk/forms" "$tmp/shared/forms"
  # The door helpers may handle keys; a comment that names a handler is no
  # handler.
  printf 'void f(QKeyEvent* e);\n' > "$tmp/shared/forms/commanddoors.cpp"
  printf '// no keyPressEvent here\n/* nor a\n   QKeyEvent */ const char* t = "QShortcut";\n' > "$tmp/emudesk/forms/clean.cpp"
  (cd / && check_tree "$tmp") || { echo "self-test: a clean tree was refused" >&2; return 1; }
  must_refuse_each emudesk/forms/planted.cpp \
    'void keyPressEvent(QKeyEvent* e) override;' \
    'void keyReleaseEvent(QKeyEvent* e) override;' \
    'if (event->type() == QEvent::KeyPress) save();' \
    'if (event->type() == QEvent::ShortcutOverride) event->accept();' \
    'auto* k = static_cast<QKeyEvent*>(event);' \
    'new QShortcut(QKeySequence(Qt::Key_F2), this);' \
    'bool event(QShortcutEvent* e);' \
    'void mouseReleaseEvent(QMouseEvent* e) override;' \
    'void mouseDoubleClickEvent(QMouseEvent* e) override;' \
    'if (event->type() == QEvent::MouseButtonDblClick) save();' \
    'void contextMenuEvent(QContextMenuEvent* e) override;' \
    'connect(w, &QWidget::customContextMenuRequested, this, &F::showMenu);' \
    'qApp->installEventFilter(this);' \
    'if (event->type() == QEvent::FocusIn) save();'
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check_tree "${1:-$(dirname "$0")/..}"
fi
