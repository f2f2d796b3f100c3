import { render } from "@testing-library/react";

import { App } from "../app/App";

/** Renders the whole application as at a start, for the tests of a screen seen through it. */
export function renderApp() {
  return render(<App />);
}
