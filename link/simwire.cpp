#include "link/simwire.h"

namespace korvan::link::simwire {

namespace {
void appendNumber(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 24) & 0xFF));
}
} // namespace

QByteArray encode(char type, const QByteArray& payload)
{
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append(type);
    appendNumber(out, quint32(payload.size()));
    out.append(payload);
    return out;
}

QByteArray encodeNumber(char type, quint32 value)
{
    QByteArray payload;
    appendNumber(payload, value);
    return encode(type, payload);
}

quint32 payloadNumber(const QByteArray& payload)
{
    quint32 v = 0;
    for (int i = 0; i < 4 && i < payload.size(); ++i)
        v |= quint32(quint8(payload[i])) << (8 * i);
    return v;
}

TakeResult take(QByteArray& buffer, Message* out)
{
    if (buffer.size() < kHeaderSize)
        return TakeResult::NeedMore;
    const quint32 length = payloadNumber(buffer.mid(1, 4));
    if (length > quint32(kMaxPayload))
        return TakeResult::Malformed;
    if (buffer.size() < kHeaderSize + qsizetype(length))
        return TakeResult::NeedMore;
    if (out) {
        out->type = buffer[0];
        out->payload = buffer.mid(kHeaderSize, qsizetype(length));
    }
    buffer.remove(0, kHeaderSize + qsizetype(length));
    return TakeResult::Message;
}

} // namespace korvan::link::simwire
