/*
 * Converts values an engine read from the page into launcher types. Only the integer read swallows
 * failures; the text reads rethrow the stored exception.
 */
#include "bridge/PageEngine.h"

#include "config/Unicode.h"

std::int32_t PageInteger(const TPageValue& value) {
  if (value.failure) return 0;
  try {
    return value.value.ToInt32();
  } catch (const std::exception&) {
    return 0;
  }
}

std::string PageText(const TPageValue& value) {
  if (value.failure) std::rethrow_exception(value.failure);
  return WideToAnsi(value.value.ToText());
}

std::optional<std::string> PagePathText(const TPageValue& value) {
  if (value.failure) std::rethrow_exception(value.failure);
  const std::u16string text = value.value.ToText();
  std::string narrowed = WideToAnsiNoBestFit(text);
  // Widening the narrowed text and comparing it with the original catches any character that
  // narrowing replaced.
  if (AnsiToWide(narrowed) != text) return std::nullopt;
  return narrowed;
}
