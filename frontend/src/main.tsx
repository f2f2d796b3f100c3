import { createRoot } from "react-dom/client";

import { StartScreen } from "./app/start-screen";
import "./styles.css";

// Rendered once, without StrictMode's doubled effects: the start-up load must run exactly once.
const container = document.getElementById("root");
if (container) createRoot(container).render(<StartScreen />);
