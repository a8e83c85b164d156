// The engine's WebAssembly, fetched and compiled while the rest of the page is still parsed;
// compiled from its bytes where a server does not call it application/wasm.
"use strict";
globalThis.KurvixWasmModule = fetch("kurvix-engine.wasm").then((response) => {
  if (!response.ok) throw new Error("kurvix-engine.wasm: " + response.status);
  return /^application\/wasm\b/.test(response.headers.get("Content-Type") || "")
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
});
