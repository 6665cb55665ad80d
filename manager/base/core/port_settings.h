#pragma once

#include "platform/core/ini_document.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace telvo::manager {

inline constexpr int PortCount = 5;

constexpr bool IsPortIndex(int index)
{
    return index >= 0 && index < PortCount;
}

enum class PortType : std::uint8_t { Serial, PhoneModem, RadioModem };

inline constexpr int LowestBurstRate = 1;
inline constexpr int HighestBurstRate = 500;

constexpr int DefaultBurstRate(PortType type)
{
    return type == PortType::PhoneModem ? 250 : 1;
}

/// How one of the five ports is set up: a [Comm<n>] section of the settings. Its thread works on a copy.
struct TPortSettings {
    int portIndex = 0; ///< Not stored.
    bool enabled = false;
    PortType type = PortType::Serial;
    bool multi = false; ///< Several units may share a direct line.
    int baudRate = 38400;
    std::chrono::milliseconds packetTimeout{1000}; ///< The silence that ends a reply; 16 bits.
    int packetRetries = 5;                         ///< After the first transmission.
    std::chrono::milliseconds retryTimeout{1500};  ///< The pause after a failed transaction; 16 bits.
    bool asynchronous = true;                      ///< Full duplex.
    int burstRate = 1;                             ///< The bytes of one full-duplex burst.

    // Telephone modem.
    bool autoAnswer = false;
    bool armed = false; ///< The modem is waiting for a call now. Not stored.
    int dialRetries = 3;
    std::chrono::seconds dialRetryWait{30};
    bool flowControl = false;
    QString modem = "none";               ///< Its entry in the modem database.
    std::chrono::seconds dialTimeout{60}; ///< For answering too.

    // Radio modem.
    bool transmitFlow = false;                          ///< Key the transmitter with RTS, CTS and DCD.
    std::chrono::milliseconds transmitDcdTimeout{1000}; ///< For the carrier to clear before keying.
    std::chrono::milliseconds ctsTimeout{500};
    std::chrono::milliseconds rtsHold{150};            ///< After a frame.
    bool receiveFlow = false;                          ///< Receive only while DCD is on.
    std::chrono::milliseconds receiveDcdTimeout{1000}; ///< For the carrier of a reply.
    bool radioFlush = false;                           ///< Empty the buffers after each frame sent.

    /// The n of "Comm n".
    int PortNumber() const { return portIndex + 1; }

    bool operator==(const TPortSettings&) const = default;
};

/// With the defaults for what is missing, and full duplex and burst rate corrected to suit the type.
TPortSettings ReadPortSettings(const TIniDocument& ini, int portIndex);

/// Replaces the port's whole section.
void WritePortSettings(TIniDocument& ini, const TPortSettings& port);

} // namespace telvo::manager
