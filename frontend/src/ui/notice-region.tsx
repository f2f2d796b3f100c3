import { useLayoutEffect, useRef } from "react";
import type { ReactNode } from "react";

interface NoticeRegionProps {
  /** "status" for progress and results, "alert" for failures. */
  role: "status" | "alert";
  /** The notice line as it shows, or nothing while there is none. */
  children?: ReactNode;
}

/**
 * A live region around a notice line: always on the page, so a screen reader announces each notice
 * put into it. It draws no box of its own (see styles.css), so the line keeps its place in the layout.
 * A new notice out of sight, such as one at the top of the form after the button at its bottom was
 * pressed, is brought into view.
 */
export function NoticeRegion({ role, children }: NoticeRegionProps) {
  const region = useRef<HTMLDivElement>(null);
  const shown = useRef("");

  useLayoutEffect(() => {
    const element = region.current;
    if (!element) return;
    const text = element.textContent ?? "";
    if (text === shown.current) return;
    shown.current = text;
    const line = element.firstElementChild;
    // A page kept out of sight is not scrolled to; jsdom has no scrolling at all.
    if (text !== "" && line && !element.closest("[hidden]") && "scrollIntoView" in line) {
      line.scrollIntoView({ block: "nearest" });
    }
  });

  return (
    <div ref={region} role={role} className="notice-region">
      {children}
    </div>
  );
}
