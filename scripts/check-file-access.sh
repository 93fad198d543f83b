#!/usr/bin/env bash
# Keeps every file the programs read or write on the file layer
# (shared/textfile.*): the one reader, which takes only regular files, and
# the one writer, which never writes through a symbolic link and keeps a
# path a data file names inside its folders. Product code outside the file
# layer that opens a file itself is refused:
#
#   qfile-named     a QFile given a file name (QFile f(path), new QFile(path),
#                   setFileName): it would be opened by its own open(); the
#                   file layer opens a nameless QFile (openRegularFile)
#   qsavefile       QSaveFile: follows a link at the name
#   qtemporaryfile  QTemporaryFile: the file layer's ScratchFile makes one
#   qfile-copy      QFile::copy, QFile::setPermissions (both follow links)
#   rename          QFile::rename, rename(2): the file layer puts files in place
#   stream          std::ofstream, std::ifstream, std::fstream
#   stdio           fopen, freopen, fdopen
#   posix-open      open(2), openat(2), creat(2)
#   database        setDatabaseName: the database opens its file itself
#   printer-file    setOutputFileName, QPdfWriter: the printer writes a file
#   process-file    QProcess's setStandard...File: the process writes a file
#
# Each place that must still open a file itself is listed below with its
# reason; an entry that no longer matches anything is refused too, so the
# list stays the list of what is left.
#
# Usage: check-file-access.sh [SOURCE_DIR]     exit 1 on any raw file access
#        check-file-access.sh --self-test      shows that a raw write is found
set -euo pipefail

# The file layer itself.
LAYER="shared/textfile.cpp"

# file|kind|why
EXCEPTIONS=$(cat <<'EOF'
link/ttyport.cpp|posix-open|the serial port is a device, opened as one (the link's port, not a file)
emudesk/sfrtables/gridtable.cpp|database|the register tables' database is written in place by the database; databaseRefusal() and a ScratchFile come first
sheets/family/confirmtable.cpp|database|the confirmation tables are written in place by the database; databaseRefusal() comes first for a writable table
shared/forms/printjob.cpp|printer-file|the printer writes the ScratchFile the file layer made, which the file layer then puts in place
emudesk/asm4/asmprocess.cpp|process-file|the outside assembler's output goes to the null device
EOF
)

# kind|extended regular expression
PATTERNS=$(cat <<'EOF'
qfile-named|(\bQFile[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[({][^)}]|\bQFile[[:space:]]*\([^)]|new[[:space:]]+QFile\b|\.setFileName[[:space:]]*\()
qsavefile|\bQSaveFile\b
qtemporaryfile|\bQTemporaryFile\b
qfile-copy|(QFile::copy|QFile::setPermissions|\.setPermissions[[:space:]]*\()
rename|(QFile::rename|QDir[^;]*\.rename[[:space:]]*\(|(::|std::|[^A-Za-z0-9_.>])rename[[:space:]]*\()
stream|\b(std::)?(o|i)?fstream\b
stdio|\b(fopen|freopen|fdopen)[[:space:]]*\(
posix-open|((::|[^A-Za-z0-9_.>:])open(at)?[[:space:]]*\([^;]*O_(RDONLY|WRONLY|RDWR|CREAT)|\bcreat[[:space:]]*\()
database|setDatabaseName[[:space:]]*\(
printer-file|(setOutputFileName[[:space:]]*\(|\bQPdfWriter\b)
process-file|setStandard(Input|Output|Error)File[[:space:]]*\(
EOF
)

# check_tree ROOT STRICT: every raw file access outside the layer and the
# exceptions; with STRICT, an exception that matches nothing too.
check_tree() {
  local root=$1 strict=$2
  cd "$root"
  local dirs=()
  for d in shared link chip emudesk rigdesk sheets padtuner tools; do
    [ -d "$d" ] && dirs+=("$d")
  done
  [ ${#dirs[@]} -gt 0 ] || return 0
  local bad=0 hits kind regex
  local used=""
  while IFS='|' read -r kind regex; do
    [ -n "$kind" ] || continue
    hits=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' "$regex" "${dirs[@]}" || true)
    while IFS= read -r hit; do
      [ -n "$hit" ] || continue
      local file=${hit%%:*}
      local rest=${hit#*:}
      local code=${rest#*:}
      # A comment line says a name, it does not open a file.
      if [[ "$code" =~ ^[[:space:]]*// ]]; then continue; fi
      [ "$file" = "$LAYER" ] && continue
      if printf '%s\n' "$EXCEPTIONS" | awk -F'|' -v f="$file" -v k="$kind" '$1 == f && $2 == k { found = 1 } END { exit !found }'; then
        used="$used$file|$kind"$'\n'
        continue
      fi
      printf '%s: %s: opens a file itself (%s); use the file layer (shared/textfile.h)\n' "${hit%%:*}:${rest%%:*}" "$kind" \
        "$(printf '%s' "$code" | sed 's/^[[:space:]]*//' | cut -c1-80)"
      bad=1
    done <<< "$hits"
  done <<< "$PATTERNS"
  if [ "$strict" = 1 ]; then
    while IFS='|' read -r file kind why; do
      [ -n "$file" ] || continue
      if ! printf '%s' "$used" | grep -qxF "$file|$kind"; then
        printf '%s: %s: listed as an exception, but nothing there needs it any more\n' "$file" "$kind"
        bad=1
      fi
    done <<< "$EXCEPTIONS"
  fi
  return $bad
}

if [ "${1:-}" = "--self-test" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  must_pass() {
    local out
    if ! out=$(check_tree "$tmp" 0); then
      echo "$out" >&2
      echo "self-test: $1 was refused" >&2; exit 1
    fi
  }
  # refused FILE LINE WHAT: FILE holding only that line is found, then taken
  # away again.
  refused() {
    mkdir -p "$(dirname "$tmp/$1")"
    printf '%s\n' "$2" > "$tmp/$1"
    local out
    if out=$(check_tree "$tmp" 0); then
      echo "self-test: $3 was not found" >&2; exit 1
    fi
    echo "$out"
    rm "$tmp/$1"
  }
  mkdir -p "$tmp/shared" "$tmp/emudesk/shell" "$tmp/rigdesk/builders"
  cat > "$tmp/emudesk/shell/clean.cpp" <<'EOF'
// A QFile f(path) in a comment opens nothing.
bool save(const QString& path, const QStringList& lines, QString* error)
{
    QFile f;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QFile::remove(path + ".bak");
    return korvan::openRegularFile(f, path, error) && korvan::writeTextLines(path, lines, error);
}
EOF
  printf 'int fd = ::open(name, O_RDONLY | O_NONBLOCK);\nQSaveFile f(path);\n' > "$tmp/shared/textfile.cpp"
  must_pass "a tree that goes through the file layer"
  refused rigdesk/builders/a.cpp '    QFile out(korvan::localPath(path));' "a QFile opened on a path"
  refused rigdesk/builders/b.cpp '    QFile out(path); out.open(QIODevice::WriteOnly); out.write(bytes);' "a raw QFile write"
  refused rigdesk/builders/c.cpp '    auto* f = new QFile(path);' "a QFile made with new"
  refused emudesk/shell/d.cpp '    QSaveFile save(path);' "a QSaveFile"
  refused emudesk/shell/e.cpp '    QTemporaryFile temp(path + ".XXXXXX");' "a QTemporaryFile"
  refused emudesk/shell/f.cpp '    std::ofstream out(name);' "a std::ofstream"
  refused emudesk/shell/g.cpp '    std::ifstream in(name);' "a std::ifstream"
  refused emudesk/shell/h.cpp '    FILE* f = fopen(name, "w");' "an fopen"
  refused emudesk/shell/i.cpp '    const int fd = ::open(name, O_WRONLY | O_CREAT, 0644);' "an open(2)"
  refused emudesk/shell/j.cpp '    QFile::copy(from, to);' "a QFile::copy"
  refused emudesk/shell/k.cpp '    QFile::setPermissions(to, QFile::permissions(from));' "a permission change through a link"
  refused emudesk/shell/l.cpp '    std::rename(temp.constData(), name.constData());' "a rename outside the layer"
  refused emudesk/shell/m.cpp '    db.setDatabaseName(path);' "a database opened outside the listed places"
  refused link/n.cpp '    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);' "an open(2) in a file not listed"
  # A listed exception covers its own file and kind only.
  mkdir -p "$tmp/link"
  printf '    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);\n' > "$tmp/link/ttyport.cpp"
  must_pass "the serial port's listed open"
  refused link/ttyport.cpp '    QFile log(path);' "another kind of access in a listed file"
  echo "self-test: raw file access is found"
  exit 0
fi

if check_tree "${1:-$(cd "$(dirname "$0")/.." && pwd)}" 1; then
  echo "file access: every file goes through the file layer"
else
  echo "file access: the lines above open files outside the file layer" >&2
  exit 1
fi
