#include "common/bridge_script.hpp"

namespace shell::detail {

const std::string_view kBridgeScript = R"js((function () {
  'use strict';
  const handler = window.webkit.messageHandlers.gcw;

  // The shell rejects with the JSON text of the error value; WebKit wraps that
  // text in an Error, which is unwrapped here. Errors of WebKit's own are
  // passed on as they are.
  function errorValue(error) {
    if (error instanceof Error) {
      try {
        return JSON.parse(error.message);
      } catch (notJson) {
        return error;
      }
    }
    return error;
  }

  function invoke(command, args) {
    try {
      return handler
        .postMessage({ command: String(command), args: args === undefined ? {} : args })
        .catch(function (error) {
          throw errorValue(error);
        });
    } catch (error) {
      return Promise.reject(error);
    }
  }

  window.__HOST__ = { core: Object.freeze({ invoke: invoke }) };
})();
)js";

const std::string_view kFreezePrototypeScript = R"js(Object.freeze(Object.prototype);
)js";

}  // namespace shell::detail
