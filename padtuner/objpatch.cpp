#include "padtuner/objpatch.h"

#include "padtuner/hexfields.h"

namespace padtuner {

int datawordcount(const QString& data)
{
    int k = 0;
    while (8 + 6 * k < data.size())
        ++k;
    return k;
}

int dataline(const QString& data)
{
    return hextowordupper(chars(data, 2, 4)) / 8 + 1;
}

bool patchdata(QStringList& lines, const QString& data, bool aligned)
{
    // An address that is not four upper-case hex digits would read as some
    // other address and overwrite a line the option does not own.
    if (!upperhexfield(data, 2, 4))
        return false;
    const int address = hextowordupper(chars(data, 2, 4));
    const int index = address / 8 + 1;
    if (index >= lines.size())
        return false;
    const int k = datawordcount(data);
    if (k == 8) {
        lines[index] = data;
        return true;
    }
    QString line = lines.at(index);
    const int first = aligned ? 8 : (address % 8) * 6 + 8;
    for (int j = 0; j < k; ++j)
        line = writetext(line, first + 6 * j, chars(data, 8 + 6 * j, 4));
    lines[index] = line;
    return true;
}

} // namespace padtuner
