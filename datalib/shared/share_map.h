#pragma once

#include "platform/mappings/named_mapping.h"

#include <memory>

namespace telvo::datalib {

/// This process's hold on one named mapping, at the mapping's real size.
class TShareMap {
public:
    /// Throws an `Exception` when `opened` is a failure.
    explicit TShareMap(TNamedMapping::Opened opened)
    {
        if (!opened)
            throw Exception("Unable to create File Mapping. " + opened.Message());
        FMapping = std::move(*opened);
    }

    std::span<std::byte> View() const { return FMapping->Bytes(); }
    /// Takes in what another process has added to the mapping.
    void Refresh() { FMapping->Refresh().OrThrow(); }

private:
    std::unique_ptr<TNamedMapping> FMapping;
};

} // namespace telvo::datalib
