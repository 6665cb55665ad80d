#pragma once

#include "tests/rig/unit/model/addresses.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace telvo::rig {

class TControlChannel;

struct LogRecord {
    /// Seconds since 1998.
    std::uint32_t time = 0;
    /// One for each logged point.
    std::vector<float> values;
};

/// One simulated unit. Any thread may call it; what cannot be done throws, which fails the test.
class TUnitHandle {
public:
    TUnitHandle(std::shared_ptr<TControlChannel> channel, int index);

    /// Any command of the control channel, and its answer.
    QByteArray Ask(const QString& command) const;

    // Memory, by the addresses in `at`. These only store: unlike a write on the line, they start nothing.
    QByteArray Bytes(int address, int count) const;
    int Byte(int address) const;
    int Word(int address) const;
    std::uint32_t Long(int address) const;
    float Float(int address) const;
    QString Text(int address, int size) const;
    void SetBytes(int address, const QByteArray& bytes);
    void SetByte(int address, int value);
    void SetWord(int address, int value);
    void SetLong(int address, std::uint32_t value);
    void SetFloat(int address, float value);
    /// Pads with zeros to `size`.
    void SetText(int address, int size, const QString& text);
    /// Stores bytes as if the master had written them, with all that follows from it.
    void Write(int address, const QByteArray& bytes);

    /// What function 17 reports.
    void SetIdentity(int family, int model);
    void SetVersions(float communications, float control);
    /// The clock stands still unless told to run, so that memory can be compared. Running, it also fills the data log.
    void RunClock(bool on = true);

    /// Enters user `number` and turns passwords on.
    void AddUser(int number, const QString& name, const QString& password, int level);
    /// Grants `level` to a logon without name and password; 0 refuses it again.
    void AcceptBlankUser(int level);
    void DropLogon();
    /// Drops it as the next request for `address` arrives, so that this request is the first that it refuses.
    void DropLogonAt(int address);
    int AccessLevel() const { return Byte(at::AccessLevel); }

    /// A new reading of I/O point 0..143. It shows unless the point is forced, and a running ladder sees it at once.
    void Measure(int point, float value);

    /// The condition arises: sets state, status and bitmap, and appends the event.
    void RaiseAlarm(int alarm, AlarmStatus status = AlarmStatus::NotOkay);
    /// The condition ends. An alarm that nobody has acknowledged stays, as `Outstanding`.
    void EndAlarm(int alarm);
    /// Sets state, status and bitmap, with no event.
    void SetAlarm(int alarm, AlarmState state, AlarmStatus status);
    AlarmState StateOfAlarm(int alarm) const;
    /// Lets the unit raise and end its enabled alarms by itself, from their sources and limits.
    void MonitorAlarms(bool on = true);

    /// Such as {"I,0,0", "V,3,0"}. Empties the data log.
    void SetLoggedPoints(const QStringList& points);
    void AppendRecords(const std::vector<LogRecord>& records);
    /// Has the newer layout's status say that only the first `count` packets hold data; 0 stands for all.
    void SetValidPackets(int count);
    void AppendEvent(std::uint32_t time, int code, int subCode = 0);
    /// Entries of six bytes each.
    void AppendEvents(const QByteArray& entries);

    /// The last complete upload, with its pad byte if it had one; empty before the first.
    QByteArray Uploaded(Upload kind) const;
    /// As if `content` had been uploaded.
    void Install(Upload kind, const QByteArray& content);
    /// What the next compilations, or test runs, of the C program report. It starts as `NoErrors`.
    void SetCompileResult(int code, int line = 0);
    void SetRunResult(int code, int line = 0);
    /// While held, neither a compilation nor a test run ends.
    void HoldCProgram(bool held = true);
    /// Why the ladder program stopped by itself; empty if it did not.
    QString LadderFault() const;

protected:
    std::shared_ptr<TControlChannel> FChannel;

private:
    int FIndex;
};

} // namespace telvo::rig
