import { useId } from "react";

import type { PropertyRecord } from "../records/property-record";
import { DialogFrame } from "../ui/dialog-frame";
import type { GalleryDirection } from "./gallery-step";

interface GalleryDialogProps {
  record: PropertyRecord;
  images: string[];
  index: number;
  onClose: () => void;
  onStep: (direction: GalleryDirection) => void;
  onSelect: (index: number) => void;
}

/** A record's photos filling the window: the current one large, all of them as thumbnails. */
export function GalleryDialog({
  record,
  images,
  index,
  onClose,
  onStep,
  onSelect,
}: GalleryDialogProps) {
  const titleId = useId();
  return (
    <DialogFrame
      frameClass="gallery-modal"
      contentClass="gallery-content"
      titleId={titleId}
      onClose={onClose}
    >
      <div className="gallery-stage">
        <button type="button" className="nav-button" onClick={() => onStep("prev")}>
          Geri
        </button>
        <img src={images[index]} alt={`${record.title} galeri gorseli`} decoding="async" />
        <button type="button" className="nav-button" onClick={() => onStep("next")}>
          Ileri
        </button>
      </div>
      <div className="gallery-strip">
        <div>
          <span className="panel-kicker">{record.listingNo}</span>
          <h3 id={titleId}>{record.title}</h3>
        </div>
        <div className="thumb-row">
          {images.map((image, position) => (
            <button
              // Photos may repeat, so the position is the thumbnail's identity.
              key={position}
              type="button"
              className={position === index ? "thumb active" : "thumb"}
              onClick={() => onSelect(position)}
            >
              <img
                src={image}
                alt={`Kucuk gorsel ${position + 1}`}
                loading="lazy"
                decoding="async"
              />
            </button>
          ))}
        </div>
      </div>
    </DialogFrame>
  );
}
