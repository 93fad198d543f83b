#pragma once
// `iceversionthread` and `downloadboardversionthread`: the version window's
// record text (as it stands on the page) written into the version area, area
// 6 of the second flash, after that area is erased.
#include "rigdesk/transfer/transferworker.h"

namespace rigdesk {

class VersionWriteThread : public TransferWorker {
    Q_OBJECT
public:
    VersionWriteThread(bool iceBoard, const WorkerContext& context, QList<RecordFrame> records,
        QObject* parent = nullptr);

protected:
    void execute() override;

private:
    bool m_iceBoard;
    QList<RecordFrame> m_records;
};

} // namespace rigdesk
