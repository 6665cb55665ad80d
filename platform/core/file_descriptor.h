#pragma once

#include <unistd.h>
#include <utility>

namespace telvo {

/// Owns a file descriptor, and closes it.
class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int descriptor) : FDescriptor(descriptor) {}
    TFileDescriptor(TFileDescriptor&& other) noexcept : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept
    {
        Reset(std::exchange(other.FDescriptor, -1));
        return *this;
    }
    ~TFileDescriptor() { Reset(); }

    explicit operator bool() const { return FDescriptor >= 0; }
    int Get() const { return FDescriptor; }

    void Reset(int descriptor = -1)
    {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
        FDescriptor = descriptor;
    }

private:
    int FDescriptor = -1;
};

} // namespace telvo
