// Base64 (RFC 4648, standard alphabet, padded): the form in which the engine's local storage
// holds a stored file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace readerdata {

std::string EncodeBase64(std::string_view bytes);

// Strict: only the standard alphabet, a length that is a multiple of four, padding only at the
// end, and no stray bits in the last character. Anything else is nothing: an item in another
// form was not written by the emulator, and decoding it loosely would store garbage.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace readerdata
