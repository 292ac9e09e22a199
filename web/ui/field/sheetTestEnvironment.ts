// For tests of field-mode sheets in jsdom: jsdom computes no transform, where a browser says "none", and
// the sheet library reads the computed transform whenever a pointer is released over a sheet.
if (typeof CSSStyleDeclaration !== 'undefined' && !('mozTransform' in CSSStyleDeclaration.prototype)) {
  Object.defineProperty(CSSStyleDeclaration.prototype, 'mozTransform', { configurable: true, get: () => 'none' });
}
