/*
 * Runs scripts in one JavaScriptCore global context and calls one kept function there, with
 * argument and answer passing as JSON text. run() and keep_function() both go through evaluate(),
 * which turns a thrown value into an error text; call() fails until a function is kept. Text
 * enters through script_string() and leaves through utf8().
 */
#include "script_engine.hpp"

#include <utility>

namespace host {
namespace {

// A JSStringRef, released when it goes.
class ScriptString {
 public:
  explicit ScriptString(JSStringRef string) : string_(string) {}
  // The source is left null, so the string is released once.
  ScriptString(ScriptString&& other) noexcept : string_(std::exchange(other.string_, nullptr)) {}
  ScriptString& operator=(ScriptString&&) = delete;
  ~ScriptString() {
    if (string_) JSStringRelease(string_);
  }

  JSStringRef get() const { return string_; }

 private:
  JSStringRef string_;
};

// JavaScriptCore takes UTF-8 only up to a NUL; a NUL in a script or in a
// JSON text is never needed, since JSON escapes it.
Result<ScriptString> script_string(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return failure("The text holds a NUL character");
  // The copy supplies the ending NUL that the C call needs and a string_view need not have.
  return ScriptString(JSStringCreateWithUTF8CString(std::string(text).c_str()));
}

std::string utf8(JSStringRef string) {
  // The maximum is a worst case that counts the NUL. For "abc" the call below writes 4 bytes, of
  // which 3 are kept.
  std::string text(JSStringGetMaximumUTF8CStringSize(string), '\0');
  const auto written = JSStringGetUTF8CString(string, text.data(), text.size());
  text.resize(written > 0 ? written - 1 : 0);  // less the NUL
  return text;
}

// What a thrown value says of itself, with where it was thrown when it is
// an Error.
std::string thrown_text(JSContextRef context, JSValueRef thrown) {
  // Null when the conversion itself throws, as it does for a Symbol; hence the fixed text.
  const ScriptString text(JSValueToStringCopy(context, thrown, nullptr));
  std::string said = text.get() ? utf8(text.get()) : "a value that cannot be shown was thrown";
  if (JSValueIsObject(context, thrown)) {
    const ScriptString key(JSStringCreateWithUTF8CString("stack"));
    const auto stack =
        JSObjectGetProperty(context, JSValueToObject(context, thrown, nullptr), key.get(), nullptr);
    if (stack && JSValueIsString(context, stack)) {
      const ScriptString where(JSValueToStringCopy(context, stack, nullptr));
      said += "\n" + utf8(where.get());
    }
  }
  return said;
}

}  // namespace

ScriptEngine::ScriptEngine() : context_(JSGlobalContextCreate(nullptr)) {}

ScriptEngine::~ScriptEngine() {
  if (function_) JSValueUnprotect(context_, function_);
  JSGlobalContextRelease(context_);
}

Result<JSValueRef> ScriptEngine::evaluate(std::string_view script, std::string_view source) {
  auto text = script_string(script);
  if (!text) return std::unexpected(text.error());
  auto name = script_string(source);
  if (!name) return std::unexpected(name.error());
  JSValueRef thrown = nullptr;
  // Null means that the script threw; one that ends in undefined still gives a value.
  const auto value = JSEvaluateScript(context_, text->get(), nullptr, name->get(), 1, &thrown);
  if (!value) return failure(std::string(source) + ": " + thrown_text(context_, thrown));
  return value;
}

Result<void> ScriptEngine::run(std::string_view script, std::string_view source) {
  auto value = evaluate(script, source);
  if (!value) return std::unexpected(value.error());
  return {};
}

Result<void> ScriptEngine::keep_function(std::string_view script, std::string_view source) {
  auto value = evaluate(script, source);
  if (!value) return std::unexpected(value.error());
  const auto function = JSValueToObject(context_, *value, nullptr);
  if (!function || !JSObjectIsFunction(context_, function)) {
    return failure(std::string(source) + " does not give a function");
  }
  // The collector does not see the member function_, so the protection keeps it alive. Protecting
  // the new one first matters when the same function is kept twice: its count goes 1, 2, 1 and
  // does not touch 0.
  JSValueProtect(context_, function);
  if (function_) JSValueUnprotect(context_, function_);
  function_ = function;
  return {};
}

Result<std::string> ScriptEngine::call(std::string_view json_argument) {
  if (!function_) return failure("No function is kept to call");
  auto json = script_string(json_argument);
  if (!json) return std::unexpected(json.error());
  const JSValueRef argument = JSValueMakeFromJSONString(context_, json->get());
  if (!argument) return failure("The argument is not JSON text");
  JSValueRef thrown = nullptr;
  const auto answer = JSObjectCallAsFunction(context_, function_, nullptr, 1, &argument, &thrown);
  if (!answer) return failure(thrown_text(context_, thrown));
  // Null with nothing thrown for a value that JSON cannot express, such as undefined; a cyclic
  // object throws instead.
  const ScriptString text(JSValueCreateJSONString(context_, answer, 0, &thrown));
  if (!text.get()) {
    return failure(thrown ? thrown_text(context_, thrown) : "The answer has no JSON form");
  }
  return utf8(text.get());
}

}  // namespace host
