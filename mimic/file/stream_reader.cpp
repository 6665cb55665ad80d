#include "mimic/file/stream_codec.h"
#include "mimic/file/stream_format.h"
#include "platform/core/bytes.h"
#include "platform/core/text.h"

#include <cmath>

namespace telvo::mimic {

namespace {

using namespace stream;

/// Deeper than any screen, and shallow enough for the stack.
constexpr int DeepestNesting = 64;
constexpr double CurrencyScale = 10000;

class TStreamReader {
public:
    explicit TStreamReader(QByteArrayView bytes) : FRest(bytes) {}

    void ReadHeader()
    {
        if (Peek() == ResourceMarker) {
            Take(1);
            if (Read<std::uint16_t>() != ResourceType)
                throw Exception("Invalid resource type");
            while (Read<std::uint8_t>() != 0) {
            }
            Take(sizeof MemoryFlags + sizeof(std::uint32_t));
        }
        if (!FRest.startsWith(Signature))
            throw Exception("Invalid stream format");
        Take(std::strlen(Signature));
    }

    /// Fills `object` as it goes, so that a failure leaves what was read.
    void ReadObject(StoredObject& object, int depth)
    {
        CheckDepth(depth);
        if ((Peek() & PrefixMask) == PrefixMask && (Read<std::uint8_t>() & PrefixHasPosition))
            ReadValue(depth);
        const QString className = ReadShortString();
        object.name = ReadShortString();
        object.className = className;
        ReadProperties(object.properties, depth);
        while (!TakeEnd()) {
            try {
                ReadObject(object.children.emplace_back(), depth + 1);
            } catch (const Exception&) {
                if (object.children.back().className.isEmpty())
                    object.children.pop_back();
                throw;
            }
        }
    }

private:
    static void CheckDepth(int depth)
    {
        if (depth > DeepestNesting)
            throw Exception("The file is nested too deeply");
    }

    QByteArrayView Take(qsizetype count)
    {
        if (count > FRest.size())
            throw Exception("The file ends too soon");
        const QByteArrayView taken = FRest.first(count);
        FRest = FRest.sliced(count);
        return taken;
    }

    template <typename T>
    T Read()
    {
        return ReadLittleEndian<T>(Take(sizeof(T)));
    }

    std::uint8_t Peek() const { return TStreamReader(FRest).Read<std::uint8_t>(); }

    bool TakeEnd() { return Peek() == 0 && !Take(1).isEmpty(); }

    QString ReadShortString() { return FromWindows1252(Take(Read<std::uint8_t>())); }

    void ReadProperties(std::vector<StoredProperty>& properties, int depth)
    {
        while (!TakeEnd()) {
            QString name = ReadShortString();
            properties.push_back({std::move(name), ReadValue(depth)});
        }
    }

    double ReadExtended()
    {
        const auto mantissa = Read<std::uint64_t>();
        const auto top = Read<std::uint16_t>();
        const int exponent = top & ExtendedExponentMask;
        if (exponent == ExtendedExponentMask && mantissa << 1 != 0)
            return NAN;
        const double size = std::ldexp(double(mantissa), exponent - ExtendedBias - (ExtendedMantissaBits - 1));
        return top & ExtendedSign ? -size : size;
    }

    QString ReadWideString()
    {
        const QByteArrayView bytes = Take(qsizetype{Read<std::uint32_t>()} * 2);
        QString text;
        for (qsizetype offset = 0; offset < bytes.size(); offset += 2)
            text += QChar(ReadLittleEndian<std::uint16_t>(bytes, offset));
        return text;
    }

    StoredSet ReadSet()
    {
        StoredSet set;
        while (!TakeEnd())
            set.members += ReadShortString();
        return set;
    }

    StoredList ReadList(int depth)
    {
        StoredList list;
        while (!TakeEnd())
            list.values.push_back(ReadValue(depth + 1));
        return list;
    }

    StoredCollection ReadCollection(int depth)
    {
        StoredCollection collection;
        while (!TakeEnd()) {
            // An item may begin with its index, and its properties with a list mark.
            if (const Type next{Peek()}; next >= Type::Int8 && next <= Type::Int32)
                ReadValue(depth);
            if (Type{Peek()} == Type::List)
                Take(1);
            ReadProperties(collection.items.emplace_back(), depth + 1);
        }
        return collection;
    }

    StoredValue ReadValue(int depth)
    {
        CheckDepth(depth);
        switch (Type{Read<std::uint8_t>()}) {
        case Type::End:
        case Type::Nil:
            return {};
        case Type::List:
            return {ReadList(depth)};
        case Type::Int8:
            return {std::int32_t{Read<std::int8_t>()}};
        case Type::Int16:
            return {std::int32_t{Read<std::int16_t>()}};
        case Type::Int32:
            return {Read<std::int32_t>()};
        case Type::Extended:
            return {ReadExtended()};
        case Type::String:
            return {ReadShortString()};
        case Type::Identifier:
            return {Identifier{ReadShortString()}};
        case Type::False:
            return {false};
        case Type::True:
            return {true};
        case Type::Binary:
            return {Take(Read<std::uint32_t>()).toByteArray()};
        case Type::Set:
            return {ReadSet()};
        case Type::LongString:
            return {FromWindows1252(Take(Read<std::uint32_t>()))};
        case Type::Collection:
            return {ReadCollection(depth)};
        case Type::Single:
            return {double{Read<float>()}};
        case Type::Currency:
            return {double(Read<std::int64_t>()) / CurrencyScale};
        case Type::Date:
            return {Read<double>()};
        case Type::WideString:
            return {ReadWideString()};
        }
        throw Exception("Invalid property value");
    }

    QByteArrayView FRest;
};

} // namespace

DecodedStream DecodeStream(const QByteArray& bytes)
{
    DecodedStream decoded;
    try {
        TStreamReader reader(bytes);
        reader.ReadHeader();
        reader.ReadObject(decoded.root, 0);
    } catch (const Exception& exception) {
        decoded.status = Error{MessageOf(exception)};
    }
    return decoded;
}

} // namespace telvo::mimic
