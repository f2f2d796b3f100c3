import type { FocusEvent, ReactNode } from "react";

import { passFocusOver } from "../lib/pass-focus-over";

function passFocusOn(event: FocusEvent<HTMLElement>): void {
  passFocusOver(event.currentTarget, event.relatedTarget as Element | null);
}

/**
 * The main element of a tab page. While another tab shows (`hidden`) it stays mounted with its boxes,
 * moved out of sight rather than out of the layout (see styles.css): it is inert, so hidden from
 * assistive technology and out of the focus order; where an engine lets the focus in all the same,
 * the focus goes on past it.
 */
export function TabPageMain({ hidden, children }: { hidden: boolean; children: ReactNode }) {
  return (
    <main
      className="workspace-grid"
      hidden={hidden}
      aria-hidden={hidden || undefined}
      inert={hidden}
      onFocus={hidden ? passFocusOn : undefined}
    >
      {children}
    </main>
  );
}
