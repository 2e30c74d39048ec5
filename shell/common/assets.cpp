/*
 * Finds packed files by exact key, scanning the table in order, and decompresses one anew on each
 * get. A missing key and data that does not decode to its recorded size both give nothing.
 */
#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace shell {

bool AssetSet::contains(std::string_view key) const {
  return std::ranges::find(entries_, key, &PackedAsset::key) != entries_.end();
}

std::optional<std::vector<std::uint8_t>> AssetSet::get(std::string_view key) const {
  const auto entry = std::ranges::find(entries_, key, &PackedAsset::key);
  if (entry == entries_.end()) return std::nullopt;
  // One byte of slack shows an entry that decodes to more than its size.
  std::vector<std::uint8_t> bytes(entry->size + 1);
  std::size_t decoded = bytes.size();
  const auto result = BrotliDecoderDecompress(entry->compressed.size(), entry->compressed.data(),
                                              &decoded, bytes.data());
  // With a size of 10 the buffer has 11 bytes: 9 or 11 decoded bytes fail the comparison, and 12
  // do not fit, so the decoder itself reports no success.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry->size) return std::nullopt;
  bytes.resize(decoded);
  return bytes;
}

}  // namespace shell
