#pragma once
// The two body downloads: `bodythread` (the 8-bit body, Intel HEX records
// into area 0 of the first flash) and `cpu4thread` (the 4-bit body, word
// lines as low bytes, high bytes in the upper half, and high bytes into
// area 0 of the second flash).
#include "rigdesk/transfer/transferworker.h"

namespace rigdesk {

class BodyThread : public TransferWorker {
    Q_OBJECT
public:
    struct Input {
        BodyPlan plan;
        VersionKeys keys;
    };
    BodyThread(const WorkerContext& context, Input input, QObject* parent = nullptr);

protected:
    void execute() override;

private:
    Input m_input;
};

class Cpu4Thread : public TransferWorker {
    Q_OBJECT
public:
    struct Input {
        Cpu4Plan plan;
        VersionKeys keys;
        QString chiptype;
    };
    Cpu4Thread(const WorkerContext& context, Input input, QObject* parent = nullptr);

protected:
    void execute() override;
    void afterStopByte() override;

private:
    Input m_input;
};

} // namespace rigdesk
