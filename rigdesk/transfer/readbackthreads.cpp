/*
 * Runs the read-backs on a worker thread. The dump lines are gathered in a working list, and
 * signals then ask the window to move that list into the visible view, so no control is touched
 * from here. The planned read-back adds up its blocks first and then works pass by pass, while the
 * version read asks for a single record.
 */
#include "rigdesk/transfer/readbackthreads.h"

#include "link/frames.h"

namespace rigdesk {

ReadbackThread::ReadbackThread(TransferThread kind, const WorkerContext& context, ReadbackPlan plan, QObject* parent)
    : TransferWorker(kind, context, parent), m_plan(std::move(plan))
{
}

void ReadbackThread::execute()
{
    int blocks = 0;
    for (const ReadPass& pass : m_plan.passes)
        blocks += int(pass.blocks.size());
    // The total covers the blocks of every pass, so two passes of 16 blocks count as 32.
    outcome().setTotal(blocks);
    for (int i = 0; i < m_plan.passes.size(); ++i) {
        // A failed or stopped pass ends the loop but not the method: the dump below still shows
        // the lines gathered so far.
        if (!runreadpass(m_plan.passes.at(i)))
            break;
        if (i == 0 && m_plan.firstPassView) {
            // The first pass is shown while the second merges into it.
            emit dumpToView(m_plan.workingList, m_plan.finalView, true);
            emit layerFront(m_plan.workingList);
        }
    }
    // The end: whatever the passes made goes into the final view.
    emit dumpToView(m_plan.workingList, m_plan.finalView, false);
}

VersionReadThread::VersionReadThread(bool iceBoard, const WorkerContext& context, QObject* parent)
    : TransferWorker(iceBoard ? TransferThread::iceversionupload : TransferThread::boardversionupload, context, parent),
      m_iceBoard(iceBoard)
{
}

void VersionReadThread::execute()
{
    const QString list = m_iceBoard ? QStringLiteral("iceversionupreadeditbox")
                                    : QStringLiteral("downloadboardversionupreadeditbox");
    const QString view = m_iceBoard ? QStringLiteral("iceversionupread") : QStringLiteral("downloadboardversionupread");
    const QString bar = m_iceBoard ? QStringLiteral("iceversionupprogress") : QStringLiteral("downloadboardversionupprogress");
    const QString label = m_iceBoard ? QStringLiteral("iceversionuplabel") : QStringLiteral("downloadboardversionuplabel");
    setPageBar(bar, label);
    showProgress(5);
    emit linesCleared(view);
    emit linesCleared(list);
    emit layerFront(list);
    outcome().setTotal(1);
    const BlockRead read = readblock(korvan::link::versionpacket());
    if (read.status == BlockRead::Read) {
        emit linesAppended(list, {versiondumpline(read.bytes)});
        // A record with fewer than 16 bytes shows XX for the rest; it is no
        // record, and its bar is not filled.
        const bool whole = read.bytes.size() >= 16;
        emit labelChanged(label, dumplabel(whole ? 1 : 0));
        // This gives 30, the same value onVersionLineRead sets for a version check.
        showProgress((5 + 1) * 5);
        if (whole)
            outcome().addDone();
        else
            outcome().shortreply();
        setLastLoopSent(1);
    }
    // Sent after a failed read too; the list was cleared above, so the view then ends up empty.
    emit dumpToView(list, view, false);
}

} // namespace rigdesk
