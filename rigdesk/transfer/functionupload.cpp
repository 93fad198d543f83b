/*
 * Supplies what PacedUpload needs to read the first 256 bytes of data memory: the frame to send,
 * the texts of the read, and a Pass that turns each reply into rows, a label and panel bytes. A
 * Pass changes m_shown through edit, which locks, changes and then posts; shown copies it under
 * the same lock, so a reader gets a whole picture. A separate timer method keeps the two pace
 * counters.
 */
#include "rigdesk/transfer/functionupload.h"

#include "link/frames.h"
#include "shared/hextext.h"

namespace rigdesk {

QByteArray functionreadpacket()
{
    return korvan::link::memorypacket(1);
}

namespace {

PacedUpload::Setup functionSetup()
{
    PacedUpload::Setup s;
    s.page = QStringLiteral("Memory  DATA");
    s.listname = QStringLiteral("functionreadeditbox");
    s.editname = QStringLiteral("functionreadedit");
    s.command = QStringLiteral("Memory DATA");
    return s;
}

} // namespace

// One read: 256 bytes a pass, listed as 16 lines.
class FunctionUpload::Pass : public PacedUpload::Passes {
public:
    explicit Pass(FunctionUpload& upload) : m_upload(upload) {}
    QByteArray frame() const override { return functionreadpacket(); }
    int expected() const override { return korvan::link::askedbytes(frame()); }
    void listingstarts() override
    {
        m_upload.edit([](FunctionShown& s) { s.list.clear(); });
    }
    void take(const QByteArray& reply, bool listing) override
    {
        // A byte that did not arrive shows "XX".
        const emudesk::FunctionRows rows = emudesk::functionrows(reply, 0);
        if (m_upload.panel)
            m_upload.panel->setBytesFromBlock(reply);
        // The label goes as far as the bytes that came (to the end of
        // their last row): never over a row that did not come.
        const int rowsCame = int(qMin<qsizetype>(reply.size(), 256) + 15) / 16;
        // Rounds up to whole rows: 20 bytes give (20 + 15) / 16 = 2 rows, so the label stands at
        // 32, which is 20 in hex; an empty reply gives 0.
        const QString label = korvan::inttohex(rowsCame * 16) + QLatin1Char('H');
        // The label moves at every pass, the rows only when this pass is to be listed.
        m_upload.edit([&rows, &label, listing](FunctionShown& s) {
            if (listing)
                s.list = rows.rows;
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
    // Must run here and not only in the base: a Pass still at work uses m_shown, which is
    // destroyed before the base destructor starts.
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
    // With a speed of 5 the counter runs 1, 2, 3, 4, 1. A negative speed counts as 0, since the
    // cast alone would make it a huge limit.
    if (list >= quint32(qMax(0, m_displayspeed.load())))
        list = 1;
    if (pass >= 1)
        pass = 0;
    m_listpace = list;
    m_passpace = pass;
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
