import type { ReactNode } from "react";

interface DialogFrameProps {
  frameClass: string;
  contentClass: string;
  onClose: () => void;
  /** Replaces the plain close button at the top of the content box. */
  topActions?: ReactNode;
  children: ReactNode;
}

/**
 * The frame every dialog shares: a window-wide backdrop that closes the dialog and, beside it rather
 * than around it, the content box, so clicks inside the box never reach the backdrop. Keys do nothing.
 */
export function DialogFrame({
  frameClass,
  contentClass,
  onClose,
  topActions,
  children,
}: DialogFrameProps) {
  return (
    <div className={frameClass} role="dialog" aria-modal="true">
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
