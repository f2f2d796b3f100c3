import { Component, useId } from "react";
import type { ReactNode } from "react";

import { DialogFrame } from "./dialog-frame";
import { NoticeRegion } from "./notice-region";
import { TabPageMain } from "./tab-page-main";

export const renderFaultLogPrefix = "Ekran gosterilemedi:";
export const renderFaultNotice =
  "Bu bolum beklenmeyen bir hata nedeniyle gosterilemedi. Kayitlariniz ve ayarlariniz degismedi.";
export const backToRecordsLabel = "Kayit ve Liste sekmesine don";

interface RenderFaultBoundaryProps {
  /** The way back from the notice: closing the dialog, or the records tab. */
  onBack: () => void;
  /** Draws the notice with the button that calls `back`. */
  fallback: (back: () => void) => ReactNode;
  children: ReactNode;
}

interface RenderFaultBoundaryState {
  failed: boolean;
}

/**
 * Keeps a fault while drawing one part of the screen inside that part: it is logged and the part
 * shows a short notice instead, while the rest of the window and every stored value stay as they are.
 */
export class RenderFaultBoundary extends Component<
  RenderFaultBoundaryProps,
  RenderFaultBoundaryState
> {
  override state: RenderFaultBoundaryState = { failed: false };

  static getDerivedStateFromError(): RenderFaultBoundaryState {
    return { failed: true };
  }

  override componentDidCatch(error: unknown): void {
    console.error(renderFaultLogPrefix, error);
  }

  private readonly back = () => {
    // Drawn afresh on the way back; a part that fails again shows the notice again.
    this.setState({ failed: false });
    this.props.onBack();
  };

  override render(): ReactNode {
    return this.state.failed ? this.props.fallback(this.back) : this.props.children;
  }
}

interface BoundaryProps {
  children: ReactNode;
}

/**
 * A tab page that cannot be drawn gives way to the notice and a button back to the records tab; the
 * notice of a page kept out of sight (`hidden`) stays out of sight with it.
 */
export function TabPageBoundary({
  hidden = false,
  onBack,
  children,
}: BoundaryProps & { hidden?: boolean; onBack: () => void }) {
  return (
    <RenderFaultBoundary
      onBack={onBack}
      fallback={(back) => (
        <TabPageMain hidden={hidden}>
          <section className="panel">
            <NoticeRegion role="alert">
              <div className="notice-card danger-notice">{renderFaultNotice}</div>
            </NoticeRegion>
            <div className="form-actions">
              <button type="button" className="secondary-button" onClick={back}>
                {backToRecordsLabel}
              </button>
            </div>
          </section>
        </TabPageMain>
      )}
    >
      {children}
    </RenderFaultBoundary>
  );
}

/** The dialog in place of one that cannot be drawn; it has no heading, so its notice names it. */
function FaultDialog({ onClose }: { onClose: () => void }) {
  const noticeId = useId();
  return (
    <DialogFrame
      frameClass="pdf-customer-modal"
      contentClass="pdf-customer-content support-modal-content"
      titleId={noticeId}
      onClose={onClose}
    >
      <NoticeRegion role="alert">
        <div id={noticeId} className="notice-card danger-notice">
          {renderFaultNotice}
        </div>
      </NoticeRegion>
    </DialogFrame>
  );
}

/** A dialog that cannot be drawn gives way to a dialog with the notice, closed as the dialog is. */
export function DialogBoundary({ onClose, children }: BoundaryProps & { onClose: () => void }) {
  return (
    <RenderFaultBoundary onBack={onClose} fallback={(back) => <FaultDialog onClose={back} />}>
      {children}
    </RenderFaultBoundary>
  );
}
