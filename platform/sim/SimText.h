// Code page 1252 helpers shared by the parts of the simulator.
#pragma once
#include <string>

namespace sim {
std::u16string DecodeAnsi(const std::string& s);
std::string EncodeAnsi(const std::u16string& s);
unsigned char AnsiLower(unsigned char c);
unsigned char AnsiUpper(unsigned char c);
std::string AnsiUpperCase(const std::string& text);
}  // namespace sim
