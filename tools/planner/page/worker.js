// The page's worker: runs the engine off the page's thread, so a long check or run never stops
// the page. Each message {id, op, args} gets {id, result} or {id, error}.
"use strict";
const ready = RentEngine().then(rentEngineApi);
self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    const engine = await ready;
    const result = engine[op](...args);
    const transfer = result instanceof Uint8Array ? [result.buffer] : [];
    self.postMessage({ id, result }, transfer);
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message || error) });
  }
};
ready.then(() => self.postMessage({ ready: true }),
  (error) => self.postMessage({ failed: String(error) }));
