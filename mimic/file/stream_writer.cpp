#include "mimic/file/stream_codec.h"
#include "mimic/file/stream_format.h"
#include "platform/core/bytes.h"
#include "platform/core/text.h"

#include <cmath>
#include <utility>

namespace telvo::mimic {

namespace {

using namespace stream;

constexpr int LongestShortString = 255;

class TStreamWriter {
public:
    QByteArray Bytes = Signature;

    void WriteObject(const StoredObject& object)
    {
        WriteShortString(object.className);
        WriteShortString(object.name);
        WriteProperties(object.properties);
        for (const StoredObject& child : object.children)
            WriteObject(child);
        Mark(Type::End);
    }

private:
    void Mark(Type type) { Bytes += static_cast<char>(type); }

    template <typename T>
    void Write(Type type, std::type_identity_t<T> number)
    {
        Mark(type);
        AppendLittleEndian<T>(Bytes, number);
    }

    void WriteShortString(const QString& text)
    {
        const QByteArray bytes = ToWindows1252(text).left(LongestShortString);
        Bytes += static_cast<char>(bytes.size()) + bytes;
    }

    void WriteProperties(const std::vector<StoredProperty>& properties)
    {
        for (const StoredProperty& property : properties) {
            WriteShortString(property.name);
            Write(property.value);
        }
        Mark(Type::End);
    }

    void Write(const StoredValue& value)
    {
        std::visit([this](const auto& data) { Write(data); }, value.data);
    }

    void Write(std::monostate) { Mark(Type::Nil); }
    void Write(bool value) { Mark(value ? Type::True : Type::False); }

    void Write(std::int32_t number)
    {
        if (std::in_range<std::int8_t>(number))
            Write<std::int8_t>(Type::Int8, number);
        else if (std::in_range<std::int16_t>(number))
            Write<std::int16_t>(Type::Int16, number);
        else
            Write<std::int32_t>(Type::Int32, number);
    }

    void Write(double number)
    {
        std::uint64_t mantissa = 0;
        int exponent = 0;
        if (!std::isfinite(number)) {
            mantissa = std::uint64_t{std::isnan(number) ? 3u : 2u} << (ExtendedMantissaBits - 2);
            exponent = ExtendedExponentMask;
        } else if (number != 0) {
            mantissa = std::uint64_t(std::ldexp(std::frexp(std::abs(number), &exponent), ExtendedMantissaBits));
            exponent += ExtendedBias - 1;
        }
        Write<std::uint64_t>(Type::Extended, mantissa);
        AppendLittleEndian<std::uint16_t>(Bytes, exponent | (std::signbit(number) ? ExtendedSign : 0));
    }

    void Write(const QString& text)
    {
        const QByteArray bytes = ToWindows1252(text);
        if (FromWindows1252(bytes) != text) {
            // The code page would turn some of it into question marks.
            Write<std::uint32_t>(Type::WideString, text.size());
            for (const QChar character : text)
                AppendLittleEndian<std::uint16_t>(Bytes, character.unicode());
            return;
        }
        if (bytes.size() <= LongestShortString)
            Write<std::uint8_t>(Type::String, bytes.size());
        else
            Write<std::uint32_t>(Type::LongString, bytes.size());
        Bytes += bytes;
    }

    void Write(const Identifier& identifier)
    {
        Mark(Type::Identifier);
        WriteShortString(identifier.name);
    }

    void Write(const QByteArray& bytes)
    {
        Write<std::uint32_t>(Type::Binary, bytes.size());
        Bytes += bytes;
    }

    void Write(const StoredSet& set)
    {
        Mark(Type::Set);
        for (const QString& member : set.members)
            WriteShortString(member);
        Mark(Type::End);
    }

    void Write(const StoredList& list)
    {
        Mark(Type::List);
        for (const StoredValue& value : list.values)
            Write(value);
        Mark(Type::End);
    }

    void Write(const StoredCollection& collection)
    {
        Mark(Type::Collection);
        for (const auto& item : collection.items) {
            // Without the mark, a short first name would read as an index.
            Mark(Type::List);
            WriteProperties(item);
        }
        Mark(Type::End);
    }
};

} // namespace

QByteArray EncodeStream(const StoredObject& root)
{
    TStreamWriter writer;
    writer.WriteObject(root);
    return writer.Bytes;
}

QByteArray EncodeResource(const StoredObject& root, const QString& name)
{
    const QByteArray body = EncodeStream(root);
    QByteArray header(1, static_cast<char>(ResourceMarker));
    AppendLittleEndian<std::uint16_t>(header, ResourceType);
    header += ToWindows1252(name.toUpper()).left(LongestResourceName) + '\0';
    AppendLittleEndian<std::uint16_t>(header, MemoryFlags);
    AppendLittleEndian<std::uint32_t>(header, body.size());
    return header + body;
}

} // namespace telvo::mimic
