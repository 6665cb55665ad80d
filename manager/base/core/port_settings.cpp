#include "manager/base/core/port_settings.h"

#include "platform/core/ini_section.h"

namespace telvo::manager {

namespace {

QString SectionOf(const TPortSettings& port)
{
    return "Comm" + QString::number(port.PortNumber());
}

void PortKeys(const auto& key, auto& port)
{
    key("Enabled", port.enabled);
    key("Type", port.type);
    key("Multi", port.multi);
    key("BaudRate", port.baudRate);
    key("PacketTimeout", port.packetTimeout);
    key("PacketRetries", port.packetRetries);
    key("RetryTimeout", port.retryTimeout);
    key("AutoAnswer", port.autoAnswer);
    key("DialRetries", port.dialRetries);
    key("DialRetryWait", port.dialRetryWait);
    key("FlowControl", port.flowControl);
    key("TransmitFlow", port.transmitFlow);
    key("TransmitDCDTimeOut", port.transmitDcdTimeout);
    key("CTSTimeOut", port.ctsTimeout);
    key("RTSHold", port.rtsHold);
    key("ReceiveFlow", port.receiveFlow);
    key("ReceiveDCDTimeOut", port.receiveDcdTimeout);
    key("RadioFlush", port.radioFlush);
    key("Asynchronous", port.asynchronous);
    key("BurstRate", port.burstRate);
    key("Modem", port.modem);
    key("DialTimeout", port.dialTimeout);
}

std::chrono::milliseconds In16Bits(std::chrono::milliseconds span)
{
    return std::chrono::milliseconds(static_cast<std::uint16_t>(span.count()));
}

} // namespace

TPortSettings ReadPortSettings(const TIniDocument& ini, int portIndex)
{
    TPortSettings port{.portIndex = portIndex, .burstRate = 0};
    PortKeys(TSectionReader(ini, SectionOf(port)), port);

    port.packetTimeout = In16Bits(port.packetTimeout);
    port.retryTimeout = In16Bits(port.retryTimeout);
    const bool canBurst = port.type == PortType::Serial || port.type == PortType::PhoneModem;
    if (!canBurst)
        port.asynchronous = false;
    if (!canBurst || port.burstRate < LowestBurstRate || port.burstRate > HighestBurstRate)
        port.burstRate = DefaultBurstRate(port.type);
    return port;
}

void WritePortSettings(TIniDocument& ini, const TPortSettings& port)
{
    PortKeys(TSectionWriter(ini, SectionOf(port)), port);
}

} // namespace telvo::manager
