import type { ChangeEvent } from "react";

interface PhotoPickerProps {
  onAddPhotos: (event: ChangeEvent<HTMLInputElement>) => void;
}

/** The box around the file input, so a click anywhere in it opens the picker. */
export function PhotoPicker({ onAddPhotos }: PhotoPickerProps) {
  return (
    <label className="upload-box">
      <span>Coklu resim ekle</span>
      <input type="file" accept="image/*" multiple onChange={onAddPhotos} />
      <small>Birden fazla fotograf secilebilir. Onizlemeler hemen asagida gorunur.</small>
    </label>
  );
}
