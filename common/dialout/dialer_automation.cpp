#include "common/dialout/dialer_automation.h"

#include "platform/automation/automation_client.h"

#include <tuple>
#include <type_traits>

namespace telvo::dialer {
namespace {

/// The dispatch ids.
enum class Member {
    AddAlarm = 1,
    GetAlarmStatus = 2,
    Running = 3,
    TotalCount = 4,
    DeleteAlarm = 5,
    IniUnit = 6,
    IniClientWinMsg = 7,
    AckedCount = 8,
    SelfAckedCount = 9,
    AddStatus = 10,
    ReleaseClientWinMsg = 11,
    AckAlarm = 12,
    CancelAlarm = 13,
    IniGlobalWavDir = 14
};

/// The arguments that a parameter stands for, in the order they travel.
template <typename T>
auto ArgumentsOf(T& p)
{
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_same_v<Plain, AlarmDetails>)
        return std::tie(p.alarmUafNum, p.alarmName, p.alarmCondition, p.ioValue, p.custMsgNum, p.unitName, p.unitPN,
                        p.unitId, p.voiceReps, p.maxCalls, p.alphaNumPgSp, p.ackCode, p.recitePN, p.reciteCM,
                        p.reciteCC);
    else if constexpr (std::is_same_v<Plain, TDestinationsWC>)
        return std::tie(p.count, p.ids, p.names, p.numbers, p.callZones, p.callModes, p.dialTypes, p.interCallDelays);
    else if constexpr (std::is_same_v<Plain, StatusReport>)
        return std::tie(p.alarmUafNum, p.alarmName, p.alarmCondition, p.ioValue, p.unitName, p.unitPN, p.unitId,
                        p.alphaNumPgSp, p.destId, p.destName, p.destNum, p.dialType);
    else
        return std::tie(p);
}

template <typename T>
QJsonValue ToJson(const T& value)
{
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, bool>)
        return value;
    else
        return static_cast<int>(value);
}

template <typename T>
void FromJson(const QJsonValue& json, T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        value = json.toString();
    else if constexpr (std::is_same_v<T, bool>)
        value = json.toBool();
    else
        value = static_cast<T>(json.toInt());
    if (ToJson(value) != json)
        throw Exception("Type mismatch");
}

template <typename R, typename... Parameters>
QJsonValue Dispatch(ITelvoDialer& dialer, R (ITelvoDialer::*method)(Parameters...), const QJsonArray& json)
{
    const auto call = [&](auto... parameters) {
        auto arguments = std::tuple_cat(ArgumentsOf(parameters)...);
        if (json.size() != std::tuple_size_v<decltype(arguments)>)
            throw Exception("Invalid number of parameters");
        qsizetype next = 0;
        std::apply([&](auto&... argument) { (FromJson(json[next++], argument), ...); }, arguments);
        return ToJson((dialer.*method)(parameters...));
    };
    return call(std::remove_cvref_t<Parameters>()...);
}

class TDialerDispatcher final : public TAutomationObject {
public:
    explicit TDialerDispatcher(std::unique_ptr<ITelvoDialer> dialer) : FDialer(std::move(dialer)) {}

    QJsonValue Invoke(int member, const QJsonArray& arguments) override
    {
        const auto to = [&](auto method) { return Dispatch(*FDialer, method, arguments); };
        // clang-format off
        switch (static_cast<Member>(member)) {
        case Member::AddAlarm: return to(&ITelvoDialer::AddAlarm);
        case Member::GetAlarmStatus: return to(&ITelvoDialer::GetAlarmStatus);
        case Member::Running: return to(&ITelvoDialer::Running);
        case Member::TotalCount: return to(&ITelvoDialer::TotalCount);
        case Member::DeleteAlarm: return to(&ITelvoDialer::DeleteAlarm);
        case Member::IniUnit: return to(&ITelvoDialer::IniUnit);
        case Member::IniClientWinMsg: return to(&ITelvoDialer::IniClientWinMsg);
        case Member::AckedCount: return to(&ITelvoDialer::AckedCount);
        case Member::SelfAckedCount: return to(&ITelvoDialer::SelfAckedCount);
        case Member::AddStatus: return to(&ITelvoDialer::AddStatus);
        case Member::ReleaseClientWinMsg: return to(&ITelvoDialer::ReleaseClientWinMsg);
        case Member::AckAlarm: return to(&ITelvoDialer::AckAlarm);
        case Member::CancelAlarm: return to(&ITelvoDialer::CancelAlarm);
        case Member::IniGlobalWavDir: return to(&ITelvoDialer::IniGlobalWavDir);
        }
        // clang-format on
        throw Exception("Member not found");
    }

private:
    std::unique_ptr<ITelvoDialer> FDialer;
};

class TDialerProxy final : public ITelvoDialer {
public:
    explicit TDialerProxy(TAutomationClient client) : FClient(std::move(client)) {}

    int AddAlarm(const AlarmDetails& alarm, const TDestinationsWC& destinations) override
    {
        return Call<int>(Member::AddAlarm, alarm, destinations);
    }
    AlarmStatus GetAlarmStatus(int id) override { return Call<AlarmStatus>(Member::GetAlarmStatus, id); }
    int TotalCount() override { return Call<int>(Member::TotalCount); }
    bool DeleteAlarm(int id) override { return Call<bool>(Member::DeleteAlarm, id); }
    bool Running() override { return Call<bool>(Member::Running); }
    bool IniUnit(int unitId, const QString& callZones, const QString& wavPath) override
    {
        return Call<bool>(Member::IniUnit, unitId, callZones, wavPath);
    }
    MessageNumber IniClientWinMsg(WindowHandle window) override
    {
        return Call<MessageNumber>(Member::IniClientWinMsg, window);
    }
    int AckedCount() override { return Call<int>(Member::AckedCount); }
    int SelfAckedCount() override { return Call<int>(Member::SelfAckedCount); }
    bool ReleaseClientWinMsg(WindowHandle window) override { return Call<bool>(Member::ReleaseClientWinMsg, window); }
    int AddStatus(const StatusReport& report) override { return Call<int>(Member::AddStatus, report); }
    bool AckAlarm(int id) override { return Call<bool>(Member::AckAlarm, id); }
    bool CancelAlarm(int id) override { return Call<bool>(Member::CancelAlarm, id); }
    bool IniGlobalWavDir(const QString& directory) override { return Call<bool>(Member::IniGlobalWavDir, directory); }

private:
    template <typename R, typename... Parameters>
    R Call(Member member, const Parameters&... parameters)
    {
        QJsonArray json;
        std::apply([&](const auto&... argument) { (json.append(ToJson(argument)), ...); },
                   std::tuple_cat(ArgumentsOf(parameters)...));
        R result{};
        FromJson(FClient.Call(static_cast<int>(member), json).Value(), result);
        return result;
    }

    TAutomationClient FClient;
};

} // namespace

Result<std::unique_ptr<ITelvoDialer>> CoTelvoDialer()
{
    Result<TAutomationClient> client = TAutomationClient::Create(DialerClassName, DialerProgram);
    if (!client)
        return client.Failure();
    return std::make_unique<TDialerProxy>(std::move(*client));
}

std::unique_ptr<TAutomationObject> DispatchTo(std::unique_ptr<ITelvoDialer> dialer)
{
    return std::make_unique<TDialerDispatcher>(std::move(dialer));
}

} // namespace telvo::dialer
