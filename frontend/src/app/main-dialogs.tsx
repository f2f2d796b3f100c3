import { GalleryDialog } from "../portfolio/gallery-dialog";
import type { Portfolio } from "../portfolio/use-portfolio";
import type { AppState } from "./use-app-state";

interface MainDialogsProps {
  state: AppState;
  portfolio: Portfolio;
}

/**
 * The main screen's dialogs in their drawing order (support, owner directory, QR links, customer
 * details, brochure preview, gallery), so a later one lies above an earlier one.
 */
export function MainDialogs({ state, portfolio }: MainDialogsProps) {
  return (
    <>
      {portfolio.galleryRecord && portfolio.galleryImage !== null && (
        <GalleryDialog
          record={portfolio.galleryRecord}
          images={portfolio.galleryImages}
          index={state.galleryIndex}
          onClose={portfolio.closeGallery}
          onStep={portfolio.stepGallery}
          onSelect={state.setGalleryIndex}
        />
      )}
    </>
  );
}
