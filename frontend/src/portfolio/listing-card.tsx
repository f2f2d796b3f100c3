import { memo, useLayoutEffect, useMemo, useRef } from "react";

import type { PdfRequest } from "../records/pdf-request";
import { imagesOrPlaceholder } from "../records/placeholder-image";
import type { PropertyRecord } from "../records/property-record";
import { cardPicture } from "./card-pictures";

export interface ListingCardActions {
  onToggleSelected: (id: string) => void;
  onOpenGallery: (id: string, position?: number) => void;
  onEdit: (record: PropertyRecord) => void;
  onOpenPdfDialog: (request: PdfRequest) => void;
  onPreviewPdf: (record: PropertyRecord) => void;
  onRemove: (id: string) => void;
}

interface ListingCardProps extends ListingCardActions {
  record: PropertyRecord;
  selectionMode: boolean;
  selected: boolean;
}

/**
 * One record of the portfolio list. Memoised, so a keystroke elsewhere does not redraw every card;
 * its picture is decoded lazily and off the main thread, since photos are stored full size, and is
 * the element the card had before when it mounts again (see card-pictures).
 */
export const ListingCard = memo(function ListingCard(props: ListingCardProps) {
  const { record, selectionMode, selected } = props;
  const images = useMemo(() => imagesOrPlaceholder(record), [record]);
  const hasOfficialNumbers = record.propertyAuthorizationNo !== "" || record.eidsNo !== "";
  const siteLine = [record.siteName, record.deedStatus].filter((part) => part !== "").join(" / ");
  const pictureButton = useRef<HTMLButtonElement>(null);
  // Never empty: a record without photos shows its placeholder.
  const cover = images[0] ?? "";

  // In place before the browser paints; the badge that React draws stays after the picture.
  useLayoutEffect(() => {
    const button = pictureButton.current!;
    const picture = cardPicture(record, cover, button.ownerDocument);
    button.prepend(picture);
    return () => picture.remove();
  }, [record, cover]);

  return (
    <article className={selected ? "listing-card selection-active" : "listing-card"}>
      {selectionMode && (
        <button
          type="button"
          className={selected ? "card-select-toggle active" : "card-select-toggle"}
          onClick={() => props.onToggleSelected(record.id)}
        >
          {selected ? "Secildi" : "Sec"}
        </button>
      )}
      <button
        type="button"
        className="card-image-button"
        ref={pictureButton}
        onClick={() => props.onOpenGallery(record.id, 0)}
      >
        <span className="image-badge">{images.length} gorsel</span>
      </button>
      <div className="card-body">
        <div className="card-meta-row">
          <span className={record.status === "Satilik" ? "status-chip sale" : "status-chip rent"}>
            {record.status}
          </span>
          <span className="listing-no">{record.listingNo}</span>
        </div>
        <h3>{record.title}</h3>
        <p className="price">{record.price}</p>
        <p className="location">
          {record.city} / {record.district}
        </p>
        {hasOfficialNumbers && (
          <p className="official-meta">
            {`Yetki: ${record.propertyAuthorizationNo || "-"} \u00b7 EIDS: ${record.eidsNo || "-"}`}
          </p>
        )}
        <div className="feature-grid">
          <span>{record.squareMeters || "-"} m2</span>
          <span>{record.rooms || "-"} oda</span>
          <span>{record.bathrooms || "-"} banyo</span>
          <span>{record.floor || "-"}</span>
        </div>
        {siteLine && <p className="location">{siteLine}</p>}
        <p className="description">{record.description || "Aciklama eklenmedi."}</p>
      </div>
      <footer className="card-footer">
        <div className="card-actions">
          <button type="button" onClick={() => props.onEdit(record)}>
            Duzenle
          </button>
          <button type="button" onClick={() => props.onOpenPdfDialog({ kind: "record", record })}>
            PDF
          </button>
          <button type="button" onClick={() => props.onPreviewPdf(record)}>
            Onizle
          </button>
          <button type="button" onClick={() => props.onOpenGallery(record.id, 0)}>
            Galeri
          </button>
          <button type="button" className="danger-button" onClick={() => props.onRemove(record.id)}>
            Sil
          </button>
        </div>
      </footer>
    </article>
  );
});
