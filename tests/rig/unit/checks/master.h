#pragma once

#include "platform/serial/device_line.h"
#include "tests/rig/unit/handle/simulated_unit.h"
#include "tests/rig/unit/model/big_endian.h"

#include <gtest/gtest.h>

namespace telvo::rig {

/// A unit on COM1, and a master that asks it one thing at a time. Frames are given and returned without their CRC.
class WithMaster : public testing::Test {
protected:
    explicit WithMaster(const UnitOptions& options = {});

    static QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

    void Send(const QByteArray& bytes);
    QByteArray Receive(qsizetype count);
    QByteArray Exchange(const QByteArray& request);

    // A refusal gives no bytes, or false.
    QByteArray Read(int address, int size);
    bool Write(int address, const QByteArray& bytes);
    QByteArray ReadRecord(int file, int record, int size);
    bool WriteRecord(int file, int record, QByteArray bytes);
    QByteArray Download(int firstFile, int laterFile, int size);
    bool UploadFile(Upload kind, const QByteArray& content);

    TSimulatedUnit unit;
    TDeviceLine line;
    int slave = 1;

private:
    QByteArray FInput;
};

} // namespace telvo::rig
