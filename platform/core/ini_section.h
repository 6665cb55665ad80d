#pragma once

// A section's keys are listed once, in a function that takes either of these two classes.

#include "platform/core/ini_document.h"

#include <QString>

#include <chrono>
#include <type_traits>
#include <utility>

namespace telvo {

/// Reads keys into values. A value whose key is missing or malformed stays as it is.
class TSectionReader {
public:
    TSectionReader(const TIniDocument& ini, QString section) : FIni(ini), FSection(std::move(section)) {}

    void operator()(const char* key, bool& value) const { value = FIni.ReadBool(FSection, key, value); }
    void operator()(const char* key, QString& value) const { value = FIni.ReadString(FSection, key, value); }

    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    void operator()(const char* key, T& value) const
    {
        value = static_cast<T>(FIni.ReadInt(FSection, key, static_cast<int>(value)));
    }

    template <typename Rep, typename Period>
    void operator()(const char* key, std::chrono::duration<Rep, Period>& value) const
    {
        value = std::chrono::duration<Rep, Period>(FIni.ReadInt(FSection, key, static_cast<int>(value.count())));
    }

private:
    const TIniDocument& FIni;
    QString FSection;
};

/// Erases a section, then writes its keys.
class TSectionWriter {
public:
    TSectionWriter(TIniDocument& ini, QString section) : FIni(ini), FSection(std::move(section))
    {
        FIni.EraseSection(FSection);
    }

    void operator()(const char* key, bool value) const { FIni.WriteBool(FSection, key, value); }
    void operator()(const char* key, const QString& value) const { FIni.WriteString(FSection, key, value); }

    template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    void operator()(const char* key, T value) const { FIni.WriteInt(FSection, key, static_cast<int>(value)); }

    template <typename Rep, typename Period>
    void operator()(const char* key, std::chrono::duration<Rep, Period> value) const
    {
        FIni.WriteInt(FSection, key, static_cast<int>(value.count()));
    }

private:
    TIniDocument& FIni;
    QString FSection;
};

} // namespace telvo
