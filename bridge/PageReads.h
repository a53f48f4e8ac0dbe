// Reads of page variables through a script whose answer is JSON (the WebView2 engine's road).
// JSON has no undefined and the engine answers "null" for it, so the script gives each variable's
// type beside its value and tells a missing name apart.
#pragma once
#include <string>
#include <vector>

#include "bridge/PageEngine.h"
#include "platform/Types.h"

// The read script for the names (plain identifiers): an object {name: {type, value}} or
// {name: {missing: true}}.
std::u16string PageReadScript(const std::vector<std::u16string>& names);

// The engine's answer to PageReadScript as values under the WebBrowser's rules: undefined gives
// an empty value, null Null, a number a 32-bit integer when it is one (else a double), a string
// text, a boolean a boolean, an object its text. A missing name fails as an unknown name does;
// a failed call (result) or an answer that is not the script's fails every value.
std::vector<TPageValue> PageValuesFromJson(platform::HRESULT result, const std::u16string& json,
                                           const std::vector<std::u16string>& names);
