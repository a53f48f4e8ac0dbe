/*
 * Builds a script that reads named page globals and turns the engine's JSON answer back into
 * values. PageReadScript reports each name either as missing or as its typeof with a value that
 * JSON can carry. PageValuesFromJson parses the answer once and gives one value per name, in the
 * names' order, through ValueOf and FromNumber.
 */
#include "bridge/PageReads.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "config/Unicode.h"

using namespace platform;

namespace {

constexpr HRESULT kUnknownName = static_cast<HRESULT>(0x80020006);  // DISP_E_UNKNOWNNAME
constexpr HRESULT kUnspecified = static_cast<HRESULT>(0x80004005);  // E_FAIL

TPageValue Failed(HRESULT result) {
  return {Variant(), std::make_exception_ptr(EOleError(OleErrorMessage(result), result))};
}

Variant FromNumber(const nlohmann::json& value) {
  // JSON.stringify turns NaN and Infinity into null, so a number with a null value reads as NaN; 3
  // gives Int32 3, while 2.5 and 2147483648 give doubles.
  if (value.is_null()) return Variant::FromDouble(std::numeric_limits<double>::quiet_NaN());
  const double number = value.get<double>();
  if (number == std::floor(number) && number >= -2147483648.0 && number <= 2147483647.0)
    return Variant::FromInt32(static_cast<std::int32_t>(number));
  return Variant::FromDouble(number);
}

std::u16string TextOf(const nlohmann::json& value) {
  return value.is_string() ? Utf8ToWide(value.get<std::string>()) : Utf8ToWide(value.dump());
}

TPageValue ValueOf(const nlohmann::json& entry) {
  if (!entry.is_object() || entry.value("missing", false) || !entry.contains("type"))
    return Failed(kUnknownName);
  const std::string type = entry["type"].is_string() ? entry["type"].get<std::string>() : "";
  const nlohmann::json value = entry.contains("value") ? entry["value"] : nlohmann::json();
  if (type == "undefined") return {Variant(), nullptr};
  // Reached for an object that is null and for functions, whose value the script sends as null.
  if (value.is_null() && type != "number") return {Variant::Null(), nullptr};
  if (type == "number" && (value.is_null() || value.is_number())) return {FromNumber(value), nullptr};
  if (type == "boolean" && value.is_boolean()) return {Variant::FromBool(value.get<bool>()), nullptr};
  // Strings, and objects as their text.
  return {Variant::FromText(TextOf(value)), nullptr};
}

}  // namespace

std::u16string PageReadScript(const std::vector<std::u16string>& names) {
  std::u16string list;
  // Names are quoted but not escaped, so they must be plain identifiers: a and b give "a", "b"; no
  // names give an empty array and an empty answer.
  for (const auto& name : names) list += (list.empty() ? u"\"" : u", \"") + name + u"\"";
  return u"(function (names) {"
         u" var out = {};"
         u" for (var i = 0; i < names.length; i++) {"
         u" var n = names[i];"
         u" if (!(n in window)) { out[n] = { missing: true }; continue; }"
         u" var v = window[n];"
         u" out[n] = { type: typeof v, value: v === undefined || typeof v === 'function' ? null"
         u" : typeof v === 'object' && v !== null ? String(v) : v };"
         u" }"
         u" return out;"
         u" })([" + list + u"])";
}

std::vector<TPageValue> PageValuesFromJson(HRESULT result, const std::u16string& json,
                                           const std::vector<std::u16string>& names) {
  // A parse error gives a discarded value rather than an exception, and that fails every name as
  // E_FAIL below.
  const auto answer = result < 0 ? nlohmann::json() : nlohmann::json::parse(WideToUtf8(json), nullptr, false);
  std::vector<TPageValue> values;
  for (const auto& name : names) {
    if (result < 0)
      values.push_back(Failed(result));
    else if (!answer.is_object())
      values.push_back(Failed(kUnspecified));
    else {
      const std::string key = WideToUtf8(name);
      values.push_back(answer.contains(key) ? ValueOf(answer[key]) : Failed(kUnknownName));
    }
  }
  return values;
}
