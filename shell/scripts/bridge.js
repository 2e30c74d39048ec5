// The bridge: publishes window.__HOST__.core.invoke(command, args), which
// posts the call as JSON text to the platform's script message handler and
// returns the promise of its answer. The shell calls this with
// { protocol, host, handler }: the application's own address and the
// handler's name.
(function (values) {
  'use strict';
  // Only the application's own pages get a bridge. Where a platform cannot
  // limit its document scripts to them (WebKit's WKUserScript has no address
  // list), this is what keeps the bridge from other pages.
  if (location.protocol !== values.protocol || location.host !== values.host) {
    return;
  }
  const handler = window.webkit.messageHandlers[values.handler];
  // Taken before the page's own scripts run, which might replace them.
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const isArray = Array.isArray;
  const PlaceMap = Map;

  // The shell rejects with the JSON text of the error value; WebKit wraps that
  // text in an Error, which is unwrapped here. Errors of WebKit's own are
  // passed on as they are.
  function errorValue(error) {
    if (error instanceof Error) {
      try {
        return parse(error.message);
      } catch (notJson) {
        return error;
      }
    }
    return error;
  }

  // A value that JSON has no form for, at its place in the call.
  function Unwritable(text) {
    this.text = text;
  }

  // JSON.stringify would leave a function or a symbol out without a word,
  // and fails on a BigInt without saying where.
  function unwritableKind(value) {
    switch (typeof value) {
      case 'function':
        return 'a function';
      case 'symbol':
        return 'a symbol';
      case 'bigint':
        return 'a BigInt';
      default:
        return null;
    }
  }

  // The call as the JSON text that the host reads. WebKit drops a message
  // that it cannot copy (one that holds a function, say) without ever
  // settling its promise, so only text is posted.
  function callText(command, args) {
    const places = new PlaceMap();
    return stringify({ command: command, args: args }, function (key, value) {
      const holder = places.get(this);
      let place = '';
      if (holder === '') place = key;
      else if (holder !== undefined) place = holder + (isArray(this) ? '[' + key + ']' : '.' + key);
      const kind = unwritableKind(value);
      if (kind !== null) throw new Unwritable(place + ' is ' + kind);
      if (value !== null && typeof value === 'object') places.set(value, place);
      return value;
    });
  }

  function refusal(command, error) {
    let reason;
    if (error instanceof Unwritable) {
      reason = error.text + ', which a call cannot carry';
    } else {
      const text = error instanceof Error ? error.message : String(error);
      reason = 'its arguments cannot be written as JSON: ' + text;
    }
    return 'Command ' + command + ' was refused: ' + reason;
  }

  function invoke(command, args) {
    try {
      const name = String(command);
      let text;
      try {
        text = callText(name, args === undefined ? {} : args);
      } catch (error) {
        return Promise.reject(refusal(name, error));
      }
      return handler.postMessage(text).catch(function (error) {
        throw errorValue(error);
      });
    } catch (error) {
      return Promise.reject(error);
    }
  }

  window.__HOST__ = { core: Object.freeze({ invoke: invoke }) };
})
