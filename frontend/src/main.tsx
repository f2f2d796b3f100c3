import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";

import { StartScreen } from "./app/start-screen";
import "./styles.css";

// Rendered once, without StrictMode's doubled effects: the start-up load must run exactly once.
// React's own scheduling would render in a task of its own, after WebKit has painted the empty page
// once; rendered at once in the microtask after this script (which WebKit runs after the page's load
// event), App's first rendering is the first frame the user sees.
const container = document.getElementById("root");
if (container) {
  const root = createRoot(container);
  queueMicrotask(() => flushSync(() => root.render(<StartScreen />)));
}
