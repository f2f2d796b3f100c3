import type { DragEvent } from "react";

export interface PhotoGridActions {
  onMoveLeft: (position: number) => void;
  onMakeCover: (position: number) => void;
  onMoveRight: (position: number) => void;
  onRemove: (position: number) => void;
  onDragStart: (event: DragEvent<HTMLElement>, position: number) => void;
  onDragOver: (event: DragEvent<HTMLElement>) => void;
  onDrop: (event: DragEvent<HTMLElement>, position: number) => void;
  onDragEnd: () => void;
}

interface PhotoGridProps extends PhotoGridActions {
  images: string[];
  dragIndex: number | null;
}

/** The chosen photos in presentation order, the cover first; each card is dragged to reorder. */
export function PhotoGrid({ images, dragIndex, ...actions }: PhotoGridProps) {
  return (
    <div className="upload-preview-grid">
      {images.length === 0 ? (
        <div className="empty-upload-state">Henuz fotograf eklenmedi.</div>
      ) : (
        images.map((image, position) => (
          // Photos may repeat, so the position is the only stable identity within the grid.
          <PhotoCard
            key={position}
            image={image}
            position={position}
            isLast={position === images.length - 1}
            dragging={dragIndex === position}
            {...actions}
          />
        ))
      )}
    </div>
  );
}

interface PhotoCardProps extends PhotoGridActions {
  image: string;
  position: number;
  isLast: boolean;
  dragging: boolean;
}

function PhotoCard(props: PhotoCardProps) {
  const { image, position, isLast, dragging } = props;
  return (
    <div
      className={dragging ? "preview-card dragging" : "preview-card"}
      draggable
      onDragStart={(event) => props.onDragStart(event, position)}
      onDragOver={props.onDragOver}
      onDrop={(event) => props.onDrop(event, position)}
      onDragEnd={props.onDragEnd}
    >
      <img src={image} alt={`Onizleme ${position + 1}`} decoding="async" />
      <div className="preview-card-actions">
        <button
          type="button"
          aria-label="Gorseli sola tasi"
          disabled={position === 0}
          onClick={() => props.onMoveLeft(position)}
        >
          {"\u2039"}
        </button>
        <button type="button" disabled={position === 0} onClick={() => props.onMakeCover(position)}>
          Kapak
        </button>
        <button
          type="button"
          aria-label="Gorseli saga tasi"
          disabled={isLast}
          onClick={() => props.onMoveRight(position)}
        >
          {"\u203A"}
        </button>
      </div>
      <button type="button" onClick={() => props.onRemove(position)}>
        Kaldir
      </button>
    </div>
  );
}
