#include "padtuner/hexfields.h"

#include "shared/hextext.h"

namespace padtuner {

QString chars(const QString& text, int first, int count)
{
    if (first < 1 || count <= 0)
        return QString();
    return text.mid(first - 1, count);
}

int hextonibble(const QString& text)
{
    return korvan::hexvalueupper(text.left(1));
}

int hextoword12(const QString& text)
{
    return korvan::hexvalueupper(text.mid(0, 1)) * 256 + korvan::hexvalueupper(text.mid(1, 1)) * 16
        + korvan::hexvalueupper(text.mid(2, 1));
}

int hextowordupper(const QString& text)
{
    return korvan::hexvalueupper(text.mid(0, 1)) * 4096 + korvan::hexvalueupper(text.mid(1, 1)) * 256
        + korvan::hexvalueupper(text.mid(2, 1)) * 16 + korvan::hexvalueupper(text.mid(3, 1));
}

int hextobyte(const QString& text)
{
    return korvan::hextobyte(text);
}

bool upperhexfield(const QString& text, int first, int count)
{
    if (first < 1 || count <= 0 || first - 1 + count > text.size())
        return false;
    return korvan::isUpperHexText(text.mid(first - 1, count));
}

QString tenthstext(int t)
{
    const QString d = QString::number(t);
    return d.left(d.size() - 1) + QLatin1Char('.') + d.right(1);
}

QString writetext(const QString& text, int column, const QString& t)
{
    QString out = text;
    const int at = qMax(0, column - 1);
    if (at >= out.size())
        return out + t;
    out.remove(at, t.size());
    out.insert(at, t);
    return out;
}

QString fieldtext(int value, int digits)
{
    const uint mask = digits >= 8 ? 0xFFFFFFFFu : (1u << (4 * digits)) - 1u;
    return QString::number(uint(value) & mask, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString writefield(const QString& text, int column, int value, int digits)
{
    return writetext(text, column, fieldtext(value, digits));
}

} // namespace padtuner
