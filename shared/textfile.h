#pragma once
// Byte-exact text files. Files are 8-bit text: read as bytes, held as
// Latin-1 strings (one character per byte, nothing re-encoded), written with
// CR LF. Saves go to a temporary file in the same folder that is renamed over
// the old one, so a reader never sees half a file and a failed save leaves
// the old file as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class QSaveFile;

namespace korvan {

// Whole file; false with a message naming the file when it is missing, is no
// regular file or cannot be read.
bool readFileBytes(const QString& path, QByteArray& out, QString* error = nullptr);

// Why a local path that names something cannot be reached, as the system
// says it ("Too many levels of symbolic links", "Permission denied"); empty
// when the path is reachable or simply not there.
QString unreachableReason(const QString& path);

// What a local path names when it is there but is no regular file, as a
// message says it ("a named pipe (FIFO), not a regular file", "a folder, not a
// file"); empty for a regular file and for a path that is not there. The
// readers below refuse such a path: a named pipe would hold the reader in its
// open until a writer came, a device would never end.
QString notRegularReason(const QString& path);

// 8-bit text and the paths in it. Text read one character a byte writes
// back the same bytes. A text that holds a character beyond one byte (a path
// from a dialog, text typed in) is written as UTF-8, the bytes the file
// system names files with on Linux, rather than losing the character.
QByteArray eightBitBytes(const QString& text);
// Bytes of a file line as text: UTF-8 when they are UTF-8 (plain ASCII
// included) and encode back to the very same bytes, otherwise one character
// a byte, as older installations wrote them (oneCharacterAByte then true).
QString fromEightBit(const QByteArray& bytes, bool* oneCharacterAByte = nullptr);
// A local path as the bytes that name it in the file system, and back.
QByteArray pathBytes(const QString& path);
QString pathFromBytes(const QByteArray& bytes);

// Lines of 8-bit text; CR LF and LF both end a line, a final line without an
// end is kept, nothing follows the last line end.
QStringList splitLines(const QByteArray& bytes);
// Each line followed by CR LF.
QByteArray joinLinesCrlf(const QStringList& lines);

// The lines of 8-bit text read from a device one at a time, split as
// splitLines() splits them, holding no more of the text than one block and
// the line being read: for files too large to hold twice.
class LineReader {
public:
    explicit LineReader(QIODevice& device) : m_device(device) {}
    // The next line, without its line end; false at the end of the text or
    // when the device could not be read (failed() then tells).
    bool next(QByteArray& line);
    bool failed() const { return m_failed; }

private:
    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

// Convenience: read a text file as lines (false when missing/unreadable).
// The file is read a block at a time, so only the lines are held whole.
bool readTextLines(const QString& path, QStringList& lines, QString* error = nullptr);

// Whether a save may go through a symbolic link. A file that a data file or
// a project folder names is saved with Refuse: a link there may point at any
// file of the user's, which the save would overwrite.
enum class Links { Follow, Refuse };
// Why a save with Links::Refuse does not write path: "path: " and
// kThroughLink, naming the symbolic link; empty when path is not a link.
QString linkRefusal(const QString& path);
inline const QString kThroughLink = QStringLiteral("it is a symbolic link, and nothing is written through a link");

// Write lines with CR LF, whole and atomically.
bool writeTextLines(const QString& path, const QStringList& lines, QString* error = nullptr,
    Links links = Links::Follow);

bool saveFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr,
    Links links = Links::Follow);
// Ends a save written through an open QSaveFile: true only when every byte
// reached the temporary file and it replaced the old one. On failure the old
// file is kept and the message names the file and why.
bool commitSaveFile(QSaveFile& file, QString* error = nullptr);

// The system's file copy, overwriting: the target is replaced whole.
bool copyFileOverwrite(const QString& from, const QString& to, QString* error = nullptr,
    Links links = Links::Follow);

// A file's last-write time as decimal text; empty when the file is missing.
// Compared between polls to notice that another program changed the file.
QString fileStamp(const QString& path);

inline QString latin1(const QByteArray& b) { return QString::fromLatin1(b); }
inline QByteArray bytes(const QString& s) { return s.toLatin1(); }

} // namespace korvan
