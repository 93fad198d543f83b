#!/usr/bin/env bash
# Keeps every file the programs read or write on the file layer
# (shared/textfile.*): the one reader, which takes only regular files, and
# the one writer, which never writes through a symbolic link and keeps a
# path a data file names inside its folders.
#
# It reads the compiled product, not its text: the file calls each object
# file references (nm), however the source spells them (a member opened in
# an initialiser list, std::make_unique<QFile>, open(2) with its flags in a
# variable, a source ending in .cc, code in an .inl ...). An object outside
# the file layer that references one of these is refused:
#
#   qfile-named     a QFile given a file name (constructor, setFileName): it
#                   would be opened by its own open(); the file layer opens a
#                   nameless QFile (openRegularFile)
#   qfile-open      QFile::open: a QFile opened by its own name
#   qsavefile       QSaveFile: follows a link at the name
#   qtemporaryfile  QTemporaryFile: the file layer's ScratchFile makes one
#   qfile-change    QFile's copy, rename, remove, link, resize, setPermissions
#                   (they follow links and replace files in place)
#   qdir-change     QDir's remove, rename, mkdir, mkpath, rmdir, rmpath,
#                   removeRecursively
#   stream          std::ofstream, std::ifstream, std::fstream, std::filebuf
#   stdio           fopen, freopen, fdopen, tmpfile
#   posix-open      open(2), openat(2), creat(2), mkstemp(3)
#   posix-change    rename, unlink, remove, link, symlink, mkdir, rmdir,
#                   truncate
#   filesystem      std::filesystem's copy, rename, remove, create_directory,
#                   create_symlink, resize_file, permissions ...
#   settings        QSettings: writes its file itself
#   image-file      QImage, QPixmap and QPicture's save and load by name,
#                   QImageWriter, QImageReader on a name
#   database        setDatabaseName: the database opens its file itself
#   printer-file    setOutputFileName, QPdfWriter on a name: the printer
#                   writes a file
#   process-file    QProcess's setStandard...File: the process writes a file
#
# Each place that must still make such a call itself is listed below with
# its reason; a listed place that no longer makes it is refused too, so the
# list stays the list of what is left.
#
# Usage: check-file-access.sh OBJECTS      OBJECTS lists "folder|object file"
#                                          a line (the build writes it)
#        check-file-access.sh --self-test PLANTED
#                                          the planted forms (compiled from
#                                          tests/scripts/fileaccess) are each
#                                          found
set -euo pipefail

# The file layer itself.
LAYER="shared/textfile.cpp"

# source|kind|why
EXCEPTIONS=$(cat <<'EOF'
link/ttyport.cpp|posix-open|the serial port is a device, opened as one (the link's port, not a file)
emudesk/sfrtables/gridtable.cpp|database|the register tables' database is written in place by the database; databaseRefusal() and a ScratchFile come first
sheets/family/confirmtable.cpp|database|the confirmation tables are written in place by the database; databaseRefusal() comes first for a writable table
shared/forms/printjob.cpp|printer-file|the printer writes the ScratchFile the file layer made, which the file layer then puts in place
emudesk/asm4/asmprocess.cpp|process-file|the outside assembler's output goes to the null device
shared/messagebus.cpp|posix-open|the bus folder is opened as a path (O_PATH), never read, to name a socket in a folder too long for a socket address
shared/messagebus.cpp|posix-change|the bus makes its own private folder (mode 0700) and removes the sockets of programs that ended
tools/boardsim/simserver.cpp|posix-change|the simulated board removes a stale socket at its own socket path once no board answers there
sheets/family/forms/sheetform.cpp|image-file|the sheet's logo is a resource compiled into the program (":/sheets/sheetlogo.jpg"), not a file
EOF
)

# kind|extended regular expression over a demangled symbol name
PATTERNS=$(cat <<'EOF'
qfile-named|^QFile::(QFile\(QString const&|setFileName\()
qfile-open|^QFile::open\(
qsavefile|^QSaveFile::
qtemporaryfile|^QTemporaryFile::
qfile-change|^QFile(Device)?::(copy|rename|remove|link|resize|setPermissions|moveToTrash)\(
qdir-change|^QDir::(remove|removeRecursively|rename|mkdir|mkpath|rmdir|rmpath)\(
stream|^std::(basic_(o|i)?fstream|basic_filebuf)<
stdio|^(fopen|fopen64|freopen|freopen64|fdopen|tmpfile|tmpfile64)$
posix-open|^(open|open64|openat|openat64|creat|creat64|__open_2|__open64_2|__openat_2|__openat64_2|mkstemp|mkstemp64|mkostemp|mkostemp64|mkstemps)$
posix-change|^(rename|renameat|renameat2|unlink|unlinkat|remove|link|linkat|symlink|symlinkat|mkdir|mkdirat|rmdir|truncate|truncate64)$
filesystem|^std::filesystem::(copy|copy_file|copy_symlink|create_directory|create_directories|create_directory_symlink|create_hard_link|create_symlink|permissions|remove|remove_all|rename|resize_file)\(
settings|^QSettings::QSettings\(
image-file|^(QImage|QPixmap|QPicture)::(save|load)\(|^QImageWriter::|^QImageReader::QImageReader\(QString|^(QImage::QImage|QPixmap::QPixmap)\(QString
database|^QSqlDatabase::setDatabaseName\(
printer-file|^QPrinter::setOutputFileName\(|^QPdfWriter::QPdfWriter\(QString
process-file|^QProcess::setStandard(Input|Output|Error)File\(
EOF
)

# scan LIST: "source|kind|symbol" for every raw file call the listed objects
# make, the source named by its folder and its object's name (or by the name
# a third field of the line gives).
scan() {
  local list=$1
  local objects=()
  local folder object name
  while IFS='|' read -r folder object name; do
    [ -n "$object" ] || continue
    if [ ! -f "$object" ]; then
      echo "check-file-access: $object (listed in $list) is not built" >&2
      return 2
    fi
    objects+=("$object")
  done < "$list"
  [ ${#objects[@]} -gt 0 ] || { echo "check-file-access: $list lists no object" >&2; return 2; }
  # One nm for every object (xargs splits a very long list); -A names the
  # object on each line: "<object>: U <symbol>".
  printf '%s\0' "${objects[@]}" | xargs -0 nm -A -C --undefined-only 2>/dev/null |
    awk -v patterns="$PATTERNS" -v list="$list" '
      BEGIN {
        n = split(patterns, lines, "\n")
        for (i = 1; i <= n; ++i) {
          if (lines[i] == "") continue
          bar = index(lines[i], "|")
          kinds[++k] = substr(lines[i], 1, bar - 1)
          res[k] = substr(lines[i], bar + 1)
        }
        # The source of each object: its folder and the name the build gave
        # the object ("<folder>/CMakeFiles/<target>.dir/<source>.o"). An
        # object of a batch of sources (of a unity build,
        # "Unity/unity_<n>_cxx.cxx.o") is named by the sources its batch
        # file includes: it matches no listed source, so a call there is
        # refused (a listed source compiles alone: cmake/Korvan.cmake).
        while ((getline line < list) > 0) {
          if (split(line, field, "|") < 2) continue
          o = field[2]
          s = field[3]
          if (s == "") {
            s = o
            sub(/^.*\/CMakeFiles\/[^\/]*\.dir\//, "", s)
            sub(/^(\.\/)+/, "", s)
            sub(/\.o$/, "", s)
            if (s ~ /^Unity\/unity_[0-9]+_cxx\.cxx$/) {
              batch = o
              sub(/\.o$/, "", batch)
              members = ""
              while ((getline member < batch) > 0) {
                if (member !~ /^#include "/) continue
                sub(/^#include "/, "", member)
                sub(/".*$/, "", member)
                sub(/^.*\//, "", member)
                members = members (members == "" ? "" : ", ") member
              }
              close(batch)
              s = s " (the batch of " members ")"
            }
          }
          source[o] = field[1] "/" s
        }
      }
      {
        at = index($0, ": ")
        if (at == 0) next
        o = substr($0, 1, at - 1)
        rest = substr($0, at + 2)
        sub(/^ *U /, "", rest)
        for (i = 1; i <= k; ++i)
          if (rest ~ res[i])
            print source[o] "|" kinds[i] "|" rest
      }' | sort -u
}

# check LIST STRICT: every raw file call outside the layer and the
# exceptions; with STRICT, an exception that matches nothing too.
check() {
  local list=$1 strict=$2
  local found
  found=$(scan "$list") || return 2
  printf '%s\n' "$found" | awk -F'|' -v layer="$LAYER" -v exceptions="$EXCEPTIONS" -v strict="$strict" '
    BEGIN {
      n = split(exceptions, lines, "\n")
      for (i = 1; i <= n; ++i) {
        if (split(lines[i], e, "|") < 2) continue
        listed[e[1] "|" e[2]] = 1
        order[++count] = e[1] "|" e[2]
      }
    }
    $1 == "" || $1 == layer { next }
    ($1 "|" $2) in listed { used[$1 "|" $2] = 1; next }
    {
      symbol = $0
      sub(/^[^|]*\|[^|]*\|/, "", symbol)
      printf "%s: %s: calls %s itself; use the file layer (shared/textfile.h)\n", $1, $2, symbol
      bad = 1
    }
    END {
      if (strict == 1)
        for (i = 1; i <= count; ++i)
          if (!(order[i] in used)) {
            split(order[i], e, "|")
            printf "%s: %s: listed as an exception, but nothing there needs it any more\n", e[1], e[2]
            bad = 1
          }
      exit bad
    }'
}

if [ "${1:-}" = "--self-test" ]; then
  planted=${2:?usage: check-file-access.sh --self-test PLANTED}
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # object SOURCE: the planted object compiled from SOURCE.
  object() {
    local o
    o=$(awk -F'|' -v s="/$1.o" 'index($2, s) && substr($2, length($2) - length(s) + 1) == s { print $2 }' "$planted")
    [ -n "$o" ] || { echo "self-test: $1 was not compiled" >&2; exit 1; }
    printf '%s\n' "$o"
  }
  # as FOLDER SOURCE FILE: a list in which the planted SOURCE stands as
  # the object of FOLDER/FILE.
  as() {
    printf '%s|%s|%s\n' "$1" "$(object "$2")" "$3" > "$tmp/list"
  }
  must_pass() {
    local out
    if ! out=$(check "$tmp/list" 0); then
      echo "$out" >&2
      echo "self-test: $1 was refused" >&2; exit 1
    fi
  }
  # Every planted object, each a source of the IDE, checked in one go.
  awk -F'|' '{ print "emudesk/shell|" $2 }' "$planted" > "$tmp/all"
  if check "$tmp/all" 0 > "$tmp/found"; then
    echo "self-test: no planted file call was found" >&2; exit 1
  fi
  # refused SOURCE KIND WHAT: the planted SOURCE is refused, for KIND.
  refused() {
    object "$1" > /dev/null
    if ! grep -q "^emudesk/shell/scripts/fileaccess/$1: $2: " "$tmp/found"; then
      cat "$tmp/found" >&2
      echo "self-test: $3 ($1) was not found as $2" >&2; exit 1
    fi
  }
  if grep -q "fileaccess/clean.cpp:" "$tmp/found"; then
    cat "$tmp/found" >&2
    echo "self-test: a source that goes through the file layer was refused" >&2; exit 1
  fi
  refused qfile_member.cpp qfile-named "a QFile member opened in a constructor's initialiser list"
  refused qfile_unique.cpp qfile-named "std::make_unique<QFile>"
  refused qfile_named.cpp qfile-named "a QFile opened on a path"
  refused qfile_named.cpp qfile-open "a QFile opened by its own name"
  refused open_flags.cpp posix-open "open(2) with its flags in a variable"
  refused qfile_copy.cpp qfile-change "src.copy(to)"
  refused qfile_remove.cpp qfile-change "QFile::remove"
  refused permissions.cpp qfile-change "a permission change through a link"
  refused qdir_remove.cpp qdir-change "QDir::remove"
  refused qdir_mkpath.cpp qdir-change "QDir::mkpath"
  refused qsettings_path.cpp settings "QSettings on a path"
  refused qimage_save.cpp image-file "QImage::save"
  refused fs_copy.cpp filesystem "std::filesystem::copy"
  refused fs_remove.cpp filesystem "std::filesystem::remove"
  refused ending.cc stdio "an fopen in a source ending in .cc"
  refused ending.cxx stream "a std::ofstream in a source ending in .cxx"
  refused inl.cpp posix-change "a rename in an .inl"
  refused qsavefile.cpp qsavefile "a QSaveFile"
  refused qtemporaryfile.cpp qtemporaryfile "a QTemporaryFile"
  refused ifstream.cpp stream "a std::ifstream"
  refused database.cpp database "a database opened outside the listed places"
  refused process_file.cpp process-file "a process writing a file"
  # The file layer itself makes its calls.
  as shared qfile_named.cpp textfile.cpp
  must_pass "the file layer's own calls"
  # A listed exception covers its own source and kind only.
  as link open_flags.cpp ttyport.cpp
  must_pass "the serial port's listed open"
  as link qfile_named.cpp ttyport.cpp
  if check "$tmp/list" 0 > /dev/null; then
    echo "self-test: another kind of call in a listed source was not found" >&2; exit 1
  fi
  # A listed exception that nothing needs any more is refused.
  printf 'emudesk/shell|%s\n' "$(object clean.cpp)" > "$tmp/list"
  if out=$(check "$tmp/list" 1) || ! printf '%s\n' "$out" | grep -q "link/ttyport.cpp: posix-open: listed as an exception"; then
    echo "self-test: an exception that nothing needs was not found" >&2; exit 1
  fi
  echo "self-test: every planted file call is found"
  exit 0
fi

list=${1:?usage: check-file-access.sh OBJECTS}
if check "$list" 1; then
  echo "file access: every file goes through the file layer"
else
  echo "file access: the objects above call files outside the file layer" >&2
  exit 1
fi
