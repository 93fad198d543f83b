#pragma once
// An outside reader of the Intel HEX files the suite writes: binutils'
// objcopy, which refuses a record whose checksum does not match its bytes
// ("bad checksum in Intel Hex file"). A test hands it a file the suite wrote
// and compares its bytes with what the suite's own reader (shared/
// hexrecord.h) takes out of the same file.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvan::test {

// objcopy -I ihex -O binary --gap-fill=0 on the file: the bytes from the
// lowest data address to the highest, 00 in the gaps. False with objcopy's
// words when it refuses the file or cannot be run.
bool objcopyBinary(const QString& hexPath, QByteArray& bytes, QString& error);

// The same bytes by the suite's reader: every record read with its checksum
// checked, data records laid out from the lowest address (extended address
// records taken), 00 in the gaps.
bool suiteBinary(const QStringList& lines, QByteArray& bytes, QString& error);

// Empty when objcopy reads the file and gives the bytes the suite's reader
// gives; else what differs (for QVERIFY2).
QString outsideReaderDisagrees(const QString& hexPath);

} // namespace korvan::test
