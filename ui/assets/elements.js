// The page's one way to make an element: its class, text, listeners and
// attributes, and its children.
(function () {
  'use strict';

  function el(tag, props, children) {
    const element = document.createElement(tag);
    for (const [key, value] of Object.entries(props || {})) {
      if (key === 'class') {
        element.className = value;
      } else if (key === 'text') {
        element.textContent = value;
      } else if (key.startsWith('on')) {
        if (value) element.addEventListener(key.slice(2), value);
      } else {
        element.setAttribute(key, String(value));
      }
    }
    for (const child of children || []) element.appendChild(child);
    return element;
  }

  window.TLXElements = Object.freeze({ el });
})();
