// The build's tools run in Node.js, which has no screen: SDL's video start
// asks the browser's `screen` for its size, so the tools see the browser
// build's fixed one.
if (typeof globalThis.screen === 'undefined') globalThis.screen = { width: 1440, height: 900 };
