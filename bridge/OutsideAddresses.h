// Addresses outside the book that a page of it asks for (a navigation away, a new window).
#pragma once
#include <string>

// Whether the shell may be handed the address: only web and mail addresses (http:, https:,
// mailto:, letter case ignored) leave the book. Any other scheme (file:, a UNC or drive path, a
// registered protocol such as ms-settings:, javascript:) would let a page run or open what it
// likes through the shell.
bool IsShellAddress(const std::u16string& address);
