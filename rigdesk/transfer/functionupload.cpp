#include "rigdesk/transfer/functionupload.h"

#include "shared/hextext.h"

namespace rigdesk {

QByteArray functionreadpacket()
{
    QByteArray frame(6, '\0');
    frame[0] = char(0x50);
    frame[1] = 0x00;
    frame[2] = 0x00;
    frame[3] = 0x10;
    frame[4] = 0x01;
    frame[5] = 0x31;
    return frame;
}

namespace {

PacedUpload::Setup functionSetup()
{
    PacedUpload::Setup s;
    s.page = QStringLiteral("Memory  DATA");
    s.listname = QStringLiteral("functionreadeditbox");
    s.editname = QStringLiteral("functionreadedit");
    return s;
}

} // namespace

// One read: 256 bytes a pass, listed as 16 lines.
class FunctionUpload::Pass : public PacedUpload::Passes {
public:
    explicit Pass(FunctionUpload& upload) : m_upload(upload) {}
    QByteArray frame() const override { return functionreadpacket(); }
    void listingstarts() override
    {
        m_upload.edit([](FunctionShown& s) { s.list.clear(); });
    }
    void take(const QByteArray& reply, bool listing) override
    {
        QStringList lines;
        QString line = QStringLiteral("00 ");
        QString label;
        for (int i = 0; i < 256; ++i) {
            const int b = i < reply.size() ? quint8(reply[i]) : 0;
            line += korvan::inttohex2(b) + QLatin1Char(' ');
            if ((i + 1) % 16 == 0) {
                lines.append(line);
                line = korvan::inttohex(i + 1) + QLatin1Char(' ');
                label = korvan::inttohex(i + 1) + QLatin1Char('H');
            }
        }
        m_upload.edit([&lines, &label, listing](FunctionShown& s) {
            if (listing)
                s.list = lines;
            s.label = label;
        });
    }

private:
    FunctionUpload& m_upload;
};

FunctionUpload::FunctionUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
    std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, QObject* parent)
    : PacedUpload(link, flags, runstop, continuousstop, prompter, functionSetup(), parent)
{
    dumpfile = QStringLiteral("downloadtemp.dat");
}

FunctionUpload::~FunctionUpload()
{
    endthreads();
}

FunctionShown FunctionUpload::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

void FunctionUpload::functiontimergoTimer()
{
    if (!m_timergo.load())
        return;
    quint32 list = m_listpace.load() + 1;
    quint32 pass = m_passpace.load() + 1;
    int ticks = m_owntick.load() + 1;
    if (list >= quint32(qMax(0, m_displayspeed.load())))
        list = 1;
    if (pass >= 1)
        pass = 0;
    if (ticks == 0xFFFF)
        ticks = 0;
    m_listpace = list;
    m_passpace = pass;
    m_owntick = ticks;
}

std::unique_ptr<PacedUpload::Passes> FunctionUpload::beginread()
{
    return std::make_unique<Pass>(*this);
}

void FunctionUpload::starting()
{
    if (testpanelrun)
        testpanelrun();
}

void FunctionUpload::endedOnUi()
{
    if (testtimeroff)
        testtimeroff();
}

} // namespace rigdesk
