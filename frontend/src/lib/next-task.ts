/**
 * Resolves in a later task of the event loop, so that long work done in steps lets the page handle
 * input and paint between them. A message, not a timer: timers of a hidden window are slowed down.
 */
export function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}
