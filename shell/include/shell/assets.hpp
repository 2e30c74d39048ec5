#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

// One file of the packed page: its path key ("/assets/app.js") and its bytes,
// Brotli-compressed at build time.
struct PackedAsset {
  std::string_view key;
  std::span<const std::uint8_t> compressed;
  std::size_t size;
};

// The packed page, a constant table generated at build time.
class AssetSet {
 public:
  constexpr explicit AssetSet(std::span<const PackedAsset> entries) : entries_(entries) {}

  std::span<const PackedAsset> entries() const { return entries_; }

  bool contains(std::string_view key) const;

  // The file under exactly this key, decompressed afresh on every call.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

 private:
  std::span<const PackedAsset> entries_;
};

}  // namespace shell
