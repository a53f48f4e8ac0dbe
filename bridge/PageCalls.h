// The statements through which the launcher calls the page's functions. Texts put into a
// statement are written as the body of a JavaScript string literal, so that the page gets them
// back exactly whatever they hold.
#pragma once
#include <cstdint>
#include <string>

// text escaped for a place between quotation marks: backslash, quotation mark, apostrophe, CR,
// LF and the other control characters. Two-byte characters of the ANSI code page are kept whole
// (their second byte may look like a backslash). Text without those characters stays as it is.
std::string ScriptStringText(const std::string& text);

// flipToPage(<page>)
std::string FlipToPageStatement(std::int32_t page);
// handleKeyboard("<key>|1") with Ctrl down, else handleKeyboard("<key>|0")
std::string HandleKeyboardStatement(std::int32_t virtualKey, bool ctrlDown);
// requireTakeAction(0, "0", 0, "0", "0"): clears the page's request.
std::string RequireTakeActionStatement();
// onResponseActionConfirmed("<tag>", "true", "<name>", 0, 0) or
// onResponseActionConfirmed("<tag>", "false", "", 0, 0)
std::string ActionConfirmedStatement(const std::string& tag, bool confirmed,
                                     const std::string& storedName);
