#include "datalib/telvo_lib.h"

namespace telvo {
namespace {

const MessageNumber UploadLadderNumber = RegisteredMessage("7kUploadLadder");
const MessageNumber UploadLadderSourceNumber = RegisteredMessage("7kUploadLadderSource");
const MessageNumber UploadLadderProgressNumber = RegisteredMessage("7kUploadLadderProgress");
const MessageNumber ConnectUnitNumber = RegisteredMessage("7kConnectUnit");
const MessageNumber AddUAFNumber = RegisteredMessage("7kAddUAF");
const MessageNumber RemoveUAFNumber = RegisteredMessage("7kRemoveUAF");
const MessageNumber NewUAFValueNumber = RegisteredMessage("7kNewUAFValue");
const MessageNumber ForceUAFValueNumber = RegisteredMessage("ForceUAFValue");
const MessageNumber UnforceUAFNumber = RegisteredMessage("UnforceUAF");
const MessageNumber UnitConnectionStatusNumber = RegisteredMessage("t7kUnitConnectionStatus");

} // namespace

MessageNumber GetLadderMessageID()
{
    return UploadLadderNumber;
}

MessageNumber GetLadderUploadSourceMessageID()
{
    return UploadLadderSourceNumber;
}

MessageNumber GetLadderProgressID()
{
    return UploadLadderProgressNumber;
}

MessageNumber GetDLLConnectUnitID()
{
    return ConnectUnitNumber;
}

MessageNumber GetAddUAFsID()
{
    return AddUAFNumber;
}

MessageNumber GetRemoveUAFsID()
{
    return RemoveUAFNumber;
}

MessageNumber GetNewUAFValueID()
{
    return NewUAFValueNumber;
}

MessageNumber GetSetValueID()
{
    return ForceUAFValueNumber;
}

MessageNumber GetUnforceID()
{
    return UnforceUAFNumber;
}

MessageNumber GetUnitStatusID()
{
    return UnitConnectionStatusNumber;
}

MessageNumber GetLadderDownloadSourceMessageID()
{
    return 0;
}

} // namespace telvo
