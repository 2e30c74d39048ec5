// Whether the host of an http or https address is one that a URL parser
// takes. The engine's own parser decides where there is one (every
// browser); an engine with ECMAScript alone gets the same rules for hosts
// in ASCII, and for others the refusals of the characters that no host may
// hold once mapped.
(function () {
  'use strict';

  // Characters that no domain may hold, after mapping.
  const FORBIDDEN = /[\u0000-\u0020#%/:<>?@[\\\]^|\u007F]/;
  // Characters that mapping a host name drops.
  const IGNORED = /[\u00AD\u034F\u180B-\u180D\u200B\u2060\uFE00-\uFE0F\uFEFF]/gu;
  const UNMAPPABLE = /[\p{Cc}\p{Cf}\p{Cs}\p{Co}\p{Cn}\p{Z}]/u;
  const MARK_FIRST = /(?:^|\.)\p{M}/u;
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

  function isIPv6(text) {
    const pieces = text.split('::');
    if (pieces.length > 2) return false;
    const groups = (piece) => (piece === '' ? [] : piece.split(':'));
    const all = pieces.flatMap(groups);
    const last = all[all.length - 1] || '';
    const withIPv4 = last.includes('.');
    if (withIPv4 && !(/^[0-9.]+$/.test(last) && last.split('.').every((part) => /^(?:0|[1-9][0-9]{0,2})$/.test(part) &&
      Number(part) <= 255) && last.split('.').length === 4)) return false;
    const hex = withIPv4 ? all.slice(0, -1) : all;
    if (!hex.every((group) => /^[0-9A-Fa-f]{1,4}$/.test(group))) return false;
    const count = hex.length + (withIPv4 ? 2 : 0);
    return pieces.length === 2 ? count < 8 : count === 8;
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
    const mapped = decoded.normalize('NFKC').toLowerCase().replace(IGNORED, '');
    if (UNMAPPABLE.test(mapped.replace(/[\u0000-\u007F]/g, '')) || MARK_FIRST.test(mapped)) return false;
    if (mapped === '' || FORBIDDEN.test(mapped)) return false;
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
