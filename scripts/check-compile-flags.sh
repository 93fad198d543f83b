#!/usr/bin/env bash
# Every compile command of a build has the suite's warnings in effect, as
# the compiler gets them: each command of the build's compile_commands.json
# is read flag by flag, in order, so whatever sets a flag is seen (a
# target's options, a folder's add_compile_options, a source's own
# options, CMAKE_CXX_FLAGS, a target made anywhere), and so is what comes
# after the warnings and undoes them:
#
#   -w, --no-warnings        every warning off
#   -Wno-X                   the warning X off (-Wno-unused: the unused
#                            variables too; -Wno-everything: all)
#   -Wno-error=X, -Wno-error the warning X (every one) no longer an error
#
# An option file (@FILE, from the command's folder) is read in its place,
# as the compiler reads it, and so are the option files it names. (In a
# clang build the compiler holds the warnings itself too, whatever turns
# them off: cmake/rules/korvanrules.cpp.)
#
# A command that lacks one of the warnings, or undoes one after it, is
# refused, naming its source and what is wrong. With a ninja build beside
# the file, a build that compiles more sources than the file lists (a target
# that keeps its commands out of it) is refused too.
#
# Usage: check-compile-flags.sh BUILD_DIR WARNING...   exit 1 on any finding
#        check-compile-flags.sh --self-test            shows that each form is found
#
# The build runs it (cmake/Korvan.cmake) before it compiles anything.
set -euo pipefail

# check BUILD_DIR WARNING...
check() {
  local build=$1
  shift
  local commands=$build/compile_commands.json
  if [ ! -f "$commands" ]; then
    echo "check-compile-flags: $commands is missing (CMAKE_EXPORT_COMPILE_COMMANDS)" >&2
    return 1
  fi
  local found
  found=$(awk -v warnings="$*" '
    BEGIN { nw = split(warnings, want, " ") }
    # The file as CMake writes it: one key a line.
    /^[ \t]*"command": "/ {
      line = $0
      sub(/^[ \t]*"command": "/, "", line); sub(/",?[ \t]*$/, "", line)
      gsub(/\\\\/, "\\", line); gsub(/\\"/, "\"", line)
      command = line
      ++count
    }
    /^[ \t]*"file": "/ {
      file = $0
      sub(/^[ \t]*"file": "/, "", file); sub(/",?[ \t]*$/, "", file)
    }
    /^[ \t]*"directory": "/ {
      directory = $0
      sub(/^[ \t]*"directory": "/, "", directory); sub(/",?[ \t]*$/, "", directory)
    }
    /^[ \t]*}/ && command != "" { judge(file, expand(command, directory, 0)); command = "" }

    # The command with each option file (@FILE) read in its place.
    function expand(command, directory,  depth,   n, t, i, out, path, line, text) {
      n = split(command, t, /[ \t]+/)
      out = ""
      for (i = 1; i <= n; i++) {
        if (t[i] ~ /^@./ && depth < 8) {
          path = substr(t[i], 2)
          if (path !~ /^\//) path = directory "/" path
          text = ""
          while ((getline line < path) > 0) text = text " " line
          close(path)
          out = out " " expand(text, directory, depth + 1)
        } else {
          out = out " " t[i]
        }
      }
      return out
    }
    END { print "count " count }

    # What a flag turns off of the warning w ("-Wall", "-Werror=unused-result" ...).
    function undoes(flag, w,   name, error) {
      if (flag == "-Wno-everything") return 1
      error = (w ~ /^-Werror=/)
      name = w; sub(/^-W(error=)?/, "", name)
      if (flag == "-Wno-" name) return 1
      if (!error) return 0
      if (flag == "-Wno-error" || flag == "-Wno-error=" name) return 1
      if (name ~ /^unused-(but-set-)?variable$/ && (flag == "-Wno-unused" || flag == "-Wno-error=unused")) return 1
      return 0
    }
    # The flags in order: each warning is on from the flag that sets it
    # until one that undoes it, and a later one may set it again; -w turns
    # every warning off wherever it stands.
    function judge(file, command,   n, t, i, k, on, undone, why) {
      n = split(command, t, /[ \t]+/)
      delete on; delete undone
      why = ""
      for (i = 1; i <= n && why == ""; i++) {
        if (t[i] == "-w" || t[i] == "--no-warnings") why = t[i] " turns every warning off"
        for (k = 1; k <= nw; k++) {
          if (t[i] == want[k]) { on[k] = 1; undone[k] = "" }
          else if (on[k] && undoes(t[i], want[k])) { on[k] = 0; undone[k] = t[i] }
        }
      }
      for (k = 1; why == "" && k <= nw; k++)
        if (!on[k]) why = undone[k] != "" ? undone[k] " after " want[k] " undoes it" : "lacks " want[k]
      if (why != "") print "bad " file ": " why
    }
  ' "$commands")
  local bad listed
  bad=$(sed -n 's/^bad //p' <<<"$found")
  listed=$(sed -n 's/^count //p' <<<"$found")
  # The ninja build's compile steps, against the commands listed.
  if [ -f "$build/build.ninja" ]; then
    local compiles
    compiles=$(grep -cE '^build [^:]*: CXX_COMPILER__' "$build/build.ninja" || true)
    if [ "${compiles:-0}" -gt "${listed:-0}" ]; then
      bad+=${bad:+$'\n'}"$build/build.ninja compiles $compiles sources; $commands lists ${listed:-0}: a target keeps its commands out of it"
    fi
  fi
  if [ -n "$bad" ]; then
    {
      echo "Compile commands without the suite's warnings ($*):"
      echo "$bad"
      echo "Every target builds with target_compile_options(<target> PRIVATE \${KORVAN_WARNINGS}), and nothing that"
      echo "comes after (a folder's, a source's or the build's own flags) turns them off."
    } >&2
    return 1
  fi
  return 0
}

self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  local warnings=(-Wall -Wextra -Werror=unused-result -Werror=unused-variable)
  local base="/usr/bin/c++ -DX=\\\"a b\\\" ${warnings[*]} -Wno-unused-parameter"
  # entry NAME COMMAND: a compile_commands.json entry, as CMake writes it.
  entry() {
    printf '{\n  "directory": "%s",\n  "command": "%s -o %s.o -c /s/%s.cpp",\n  "file": "/s/%s.cpp"\n},\n' "$tmp" "$2" "$1" "$1" "$1"
  }
  # Option files: one that turns every warning off, one that undoes an
  # error, and one that names another.
  printf -- '-O1\n-w\n' > "$tmp/quiet.rsp"
  printf -- '-Wno-error=unused-result -O1\n' > "$tmp/noerror.rsp"
  printf -- '-O1 @quiet.rsp\n' > "$tmp/nested.rsp"
  # What passes: the warnings, the same again or more of them, a -Wno- of
  # another warning, a later -Werror= that restores one.
  {
    echo '['
    entry plain "$base"
    entry twice "$base -Werror=unused-result -Wpedantic"
    entry other "$base -Wno-sign-compare -Wno-error=deprecated-declarations"
    entry restored "$base -Wno-unused-result -Werror=unused-result"
    echo ']'
  } > "$tmp/compile_commands.json"
  local out
  if ! out=$(check "$tmp" "${warnings[@]}" 2>&1); then
    echo "self-test: clean commands were refused:" >&2
    echo "$out" >&2
    return 1
  fi
  # Each way a dropped result can compile, as a command holds it.
  local forms=(
    "after|$base -w|-w turns every warning off"
    "folder|/usr/bin/c++ -w ${warnings[*]}|-w turns every warning off"
    "source|$base -Wno-unused-result|-Wno-unused-result after -Werror=unused-result undoes it"
    "noerror|$base -Wno-error=unused-result|-Wno-error=unused-result after -Werror=unused-result undoes it"
    "allerrors|$base -Wno-error|-Wno-error after -Werror=unused-result undoes it"
    "unused|$base -Wno-unused|-Wno-unused after -Werror=unused-variable undoes it"
    "everything|$base -Wno-everything|-Wno-everything after -Wall undoes it"
    "nowarnings|$base --no-warnings|--no-warnings turns every warning off"
    "bare|/usr/bin/c++ -O1|lacks -Wall"
    "partial|/usr/bin/c++ -Wall -Wextra|lacks -Werror=unused-result"
    "optionfile|$base @quiet.rsp|-w turns every warning off"
    "optionfileundo|$base @$tmp/noerror.rsp|-Wno-error=unused-result after -Werror=unused-result undoes it"
    "nestedoptionfile|$base @nested.rsp|-w turns every warning off"
  )
  local form name command why
  {
    echo '['
    for form in "${forms[@]}"; do
      IFS='|' read -r name command why <<<"$form"
      entry "$name" "$command"
    done
    echo ']'
  } > "$tmp/compile_commands.json"
  out=$(check "$tmp" "${warnings[@]}" 2>&1) && { echo "self-test: no form was found" >&2; return 1; }
  for form in "${forms[@]}"; do
    IFS='|' read -r name command why <<<"$form"
    if ! grep -qxF "/s/$name.cpp: $why" <<<"$out"; then
      echo "self-test: not found: $name ($why)" >&2
      echo "$out" >&2
      return 1
    fi
  done
  # A ninja build that compiles a source the file does not list.
  {
    echo '['
    entry plain "$base"
    echo ']'
  } > "$tmp/compile_commands.json"
  printf 'build a.o: CXX_COMPILER__a_Debug /s/plain.cpp\nbuild b.o: CXX_COMPILER__b_Debug /s/hidden.cpp\n' > "$tmp/build.ninja"
  if check "$tmp" "${warnings[@]}" 2>/dev/null; then
    echo "self-test: a compile step missing from the commands was not found" >&2
    return 1
  fi
  echo "self-test: each of ${#forms[@]} forms found, and a compile step missing from the commands"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  [ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR WARNING... | --self-test" >&2; exit 2; }
  check "$@"
fi
