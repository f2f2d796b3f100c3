// The suite's tests, in the order the test files register them.
const registered = [];

/**
 * Registers one test. fn(context) gets the harness context (see run.mjs). With `{ shares: KEY }`
 * consecutive tests of the same key run against one started application, `context.app`, which a
 * failing test gives up, so that the next one starts afresh.
 */
export function test(name, fn, options = {}) {
  registered.push({
    name,
    fn,
    shares: options.shares ?? null,
    timeoutMs: options.timeoutMs ?? 120000,
  });
}

export function registeredTests() {
  return registered;
}
