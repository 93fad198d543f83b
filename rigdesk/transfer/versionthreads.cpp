/*
 * Writes the records handed over at construction into the board: erase, settle and handshake
 * first, then the record loop. The board kind chooses only the thread kind and the bar and label.
 */
#include "rigdesk/transfer/versionthreads.h"

namespace rigdesk {

VersionWriteThread::VersionWriteThread(bool iceBoard, const WorkerContext& context, QList<RecordFrame> records,
    QObject* parent)
    : TransferWorker(iceBoard ? TransferThread::iceversiondownload : TransferThread::boardversiondownload, context,
          parent),
      m_iceBoard(iceBoard),
      m_records(std::move(records))
{
}

void VersionWriteThread::execute()
{
    if (m_iceBoard)
        setPageBar(QStringLiteral("iceversionprogress"), QStringLiteral("iceversionlabel"));
    else
        setPageBar(QStringLiteral("downloadboardversionprogress"), QStringLiteral("downloadboardversionlabel"));
    startBar(int(m_records.size()));
    // EA6: the version area; the starter armed the settle delay.
    if (!erase(0xA0, 0xA6, false))
        return;
    // Reached only after a good erase; otherwise the count stays 0 and the end steps see no loop
    // that sent.
    setLastLoopSent(sendrecords(m_records));
}

} // namespace rigdesk
