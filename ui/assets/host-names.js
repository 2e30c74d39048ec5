// Whether the host of an http or https address is one that a URL parser
// takes. The engine's own parser decides where there is one (every
// browser); an engine with ECMAScript alone gets the same rules: an IPv6
// address in brackets, else a domain mapped (domain-labels.js) that holds no
// character a domain may not, and that is an IPv4 address if it ends in a
// number.
(function () {
  'use strict';

  // Characters that no domain may hold, after mapping.
  const FORBIDDEN = /[\u0000-\u0020#%/:<>?@[\\\]^|\u007F]/;
  const IPV4_PART = /^(?:0[xX][0-9A-Fa-f]*|0[0-7]*|[1-9][0-9]*)$/;

  function parsedByEngine(url) {
    try {
      return Boolean(new URL(url));
    } catch (refused) {
      return false;
    }
  }

  function partValue(part) {
    if (/^0[xX]/.test(part)) return part.length === 2 ? 0 : parseInt(part.slice(2), 16);
    if (part.length > 1 && part.startsWith('0')) return parseInt(part, 8);
    return Number(part);
  }

  // The last label a number: the whole host must then be an IPv4 address.
  function endsInNumber(host) {
    const labels = host.split('.');
    if (labels[labels.length - 1] === '' && labels.length > 1) labels.pop();
    const last = labels[labels.length - 1];
    return /^[0-9]+$/.test(last) || /^0[xX][0-9A-Fa-f]*$/.test(last);
  }

  function isIPv4(host) {
    const parts = host.split('.');
    if (parts[parts.length - 1] === '' && parts.length > 1) parts.pop();
    if (parts.length > 4 || !parts.every((part) => IPV4_PART.test(part))) return false;
    const values = parts.map(partValue);
    const last = values.pop();
    return values.every((value) => value <= 255) && last < 256 ** (5 - parts.length);
  }

  // Four decimal parts without leading zeros, as the end of an IPv6 address.
  function isEmbeddedIPv4(text) {
    const parts = text.split('.');
    return parts.length === 4 && parts.every((part) => /^(?:0|[1-9][0-9]{0,2})$/.test(part) && Number(part) <= 255);
  }

  // Eight groups of up to four hexadecimal digits, the last two of which
  // may be an IPv4 address, or fewer around one "::".
  function isIPv6(text) {
    const halves = text.split('::');
    if (halves.length > 2) return false;
    const groups = halves.flatMap((half) => (half === '' ? [] : half.split(':')));
    const last = groups[groups.length - 1] || '';
    const withIPv4 = last.includes('.');
    if (withIPv4 && !isEmbeddedIPv4(last)) return false;
    const hex = withIPv4 ? groups.slice(0, -1) : groups;
    if (!hex.every((group) => /^[0-9A-Fa-f]{1,4}$/.test(group))) return false;
    const count = hex.length + (withIPv4 ? 2 : 0);
    return halves.length === 2 ? count < 8 : count === 8;
  }

  function percentDecoded(host) {
    try {
      return decodeURIComponent(host);
    } catch (refused) {
      return null;
    }
  }

  function isHost(host) {
    if (host.startsWith('[')) return host.endsWith(']') && isIPv6(host.slice(1, -1));
    const decoded = percentDecoded(host);
    if (decoded === null) return false;
    const mapped = TLXDomainLabels.mapped(decoded);
    if (mapped === null || mapped === '' || FORBIDDEN.test(mapped)) return false;
    return !endsInNumber(mapped) || isIPv4(mapped);
  }

  // The host of an address whose scheme is http or https: backslashes end
  // it as slashes do.
  function hostOf(url) {
    const rest = url.slice(url.indexOf('://') + 3);
    const authority = rest.split(/[/?#\\]/)[0];
    const hostAndPort = authority.slice(authority.lastIndexOf('@') + 1);
    const port = /:[0-9]*$/.exec(hostAndPort);
    return port ? hostAndPort.slice(0, port.index) : hostAndPort;
  }

  // `url`: an http or https address with "://".
  function parses(url) {
    if (typeof globalThis.URL === 'function') return parsedByEngine(url);
    return isHost(hostOf(url));
  }

  globalThis.TLXHostNames = Object.freeze({ parses });
})();
