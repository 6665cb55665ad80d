#pragma once

#include "tests/rig/unit/model/alarms.h"
#include "tests/rig/unit/model/c_program.h"
#include "tests/rig/unit/model/data_log.h"
#include "tests/rig/unit/model/event_log.h"
#include "tests/rig/unit/model/frame.h"
#include "tests/rig/unit/model/ladder_program.h"
#include "tests/rig/unit/model/logon.h"
#include "tests/rig/unit/model/memory.h"
#include "tests/rig/unit/model/points.h"
#include "tests/rig/unit/model/unit_clock.h"
#include "tests/rig/unit/model/uploads.h"

#include <chrono>
#include <map>

namespace telvo::rig {

/// One unit: it answers requests from its parts, which all work on one memory. It knows no line.
class TUnitModel {
public:
    explicit TUnitModel(int slave);
    TUnitModel(const TUnitModel&) = delete;
    TUnitModel& operator=(const TUnitModel&) = delete;

    /// Address 0 reaches any unit that has been given an address.
    bool ListensTo(int slave) const;
    /// The reply, without its CRC.
    QByteArray Answer(const Frame& request);
    void Tick(std::chrono::milliseconds elapsed);

    /// The master's write, with all that follows from it.
    void Write(int address, const QByteArray& bytes);
    /// Changes memory and starts nothing.
    void Store(int address, const QByteArray& bytes);
    void Install(Upload kind, const QByteArray& content);

    TUnitMemory memory;
    TUnitClock clock{memory};
    TLogon logon{memory};
    TPoints points{memory};
    TEventLog events{clock};
    TAlarms alarms{memory, events};
    TDataLog dataLog{memory};
    TCProgram cProgram{memory};
    TLadderProgram ladder{memory, points, alarms};
    std::map<Upload, QByteArray> uploaded;
    int family = 111;
    int model = 2;

private:
    QByteArray Serve(const Frame& request);
    QByteArray ServeRegisters(const Frame& request);
    QByteArray ServeFile(const Frame& request);
    QByteArray ReadRecord(int file, int record, int size);
    void Obey(int command);
    void ResetToFactory();

    TUploads FUploads;
};

} // namespace telvo::rig
