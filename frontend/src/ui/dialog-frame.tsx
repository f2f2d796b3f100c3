import { useLayoutEffect, useRef } from "react";
import type { ReactNode } from "react";

import { focusable } from "../lib/pass-focus-over";
import { makeRestInert, releaseInert } from "./inert-outside";

interface DialogFrameProps {
  frameClass: string;
  contentClass: string;
  /** The id of the element whose text names the dialog: its title. */
  titleId: string;
  onClose: () => void;
  /** Replaces the plain close button at the top of the content box. */
  topActions?: ReactNode;
  children: ReactNode;
}

/**
 * The frame every dialog shares: a window-wide backdrop that closes the dialog and, beside it rather
 * than around it, the content box, so clicks inside the box never reach the backdrop. Keys do nothing.
 *
 * While it shows, the rest of the page is inert, so Tab and a screen reader stay inside without any
 * key handling; the focus moves to its first control when it opens and back to the control that had
 * it when it closes.
 */
export function DialogFrame({
  frameClass,
  contentClass,
  titleId,
  onClose,
  topActions,
  children,
}: DialogFrameProps) {
  const frame = useRef<HTMLDivElement>(null);
  const marked = useRef(new Set<Element>());

  useLayoutEffect(() => {
    const element = frame.current;
    if (!element) return;
    const opener = element.ownerDocument.activeElement;
    const held = marked.current;
    makeRestInert(element, held);
    element.querySelector<HTMLElement>(focusable)?.focus();
    return () => {
      releaseInert(held);
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
    };
  }, []);

  // Every rendering: a page drawn or a tab page shown while the dialog is open is made inert too.
  useLayoutEffect(() => {
    if (frame.current) makeRestInert(frame.current, marked.current);
  });

  return (
    <div
      ref={frame}
      className={frameClass}
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
    >
      <div className="gallery-backdrop" onClick={onClose} />
      <div className={contentClass}>
        {topActions ?? (
          <button type="button" className="close-button" onClick={onClose}>
            Kapat
          </button>
        )}
        {children}
      </div>
    </div>
  );
}
