#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <string>
#include <string_view>

#include "result.hpp"

namespace host {

// A bare JavaScriptCore context: the language's own globals and nothing of a
// page. Scripts run in it one after the other, sharing its global object.
// Values cross into it and out of it as JSON text only, so nothing handed
// over is ever read as script.
class ScriptEngine {
 public:
  ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;
  ~ScriptEngine();

  // Runs a classic script; `source` names it in the error of one that throws.
  Result<void> run(std::string_view script, std::string_view source);

  // Runs `script`, which must give a function, and keeps that function for
  // call(). Replaces a function kept before.
  Result<void> keep_function(std::string_view script, std::string_view source);

  // Calls the kept function with the value of `json_argument` and answers
  // the JSON text of what it returns. A promise's reactions have run by
  // then, so an async function's value may be read with a second call.
  Result<std::string> call(std::string_view json_argument);

 private:
  Result<JSValueRef> evaluate(std::string_view script, std::string_view source);

  JSGlobalContextRef context_;
  JSObjectRef function_ = nullptr;  // protected while kept
};

}  // namespace host
