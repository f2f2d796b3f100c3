import type { ChoiceOption, OnDraftField } from "./draft-controls";
import { ChoiceControl, TextAreaControl, TextControl } from "./draft-controls";
import type { PropertyDraft } from "../records/property-draft";

const statusOptions: readonly ChoiceOption[] = [
  { value: "Satilik", label: "Satilik" },
  { value: "Kiralik", label: "Kiralik" },
];

const presenceOptions: readonly ChoiceOption[] = [
  { value: "", label: "Secin" },
  { value: "Var", label: "Var" },
  { value: "Yok", label: "Yok" },
];

interface DraftFieldsProps {
  draft: PropertyDraft;
  onChange: OnDraftField;
}

/** Every control of the record form, in screen order. */
export function DraftFields({ draft, onChange }: DraftFieldsProps) {
  const bound = { draft, onChange };
  return (
    <>
      <div className="form-section-title">Ilan bilgisi</div>
      <TextControl label="Ilan no" field="listingNo" required {...bound} />
      <div className="form-row">
        <TextControl label="Tasinmaz yetki numara" field="propertyAuthorizationNo" {...bound} />
        <TextControl label="EIDS no" field="eidsNo" {...bound} />
      </div>
      <TextControl label="Baslik" field="title" required {...bound} />
      <div className="form-row">
        <TextControl label="Fiyat" field="price" required {...bound} />
        <ChoiceControl label="Durum" field="status" options={statusOptions} {...bound} />
      </div>
      <div className="form-row">
        <TextControl label="Sehir" field="city" required {...bound} />
        <TextControl label="Ilce" field="district" required {...bound} />
      </div>
      <div className="form-row">
        <TextControl label="m2" field="squareMeters" {...bound} />
        <TextControl label="Oda" field="rooms" {...bound} />
      </div>
      <div className="form-row">
        <TextControl label="Banyo" field="bathrooms" {...bound} />
        <TextControl label="Kat" field="floor" {...bound} />
      </div>

      <div className="form-section-title">Ozellikler</div>
      <div className="form-row form-row-three">
        <ChoiceControl label="Otopark" field="parking" options={presenceOptions} {...bound} />
        <ChoiceControl label="Asansor" field="elevator" options={presenceOptions} {...bound} />
        <TextControl label="Isitma" field="heating" {...bound} />
      </div>
      <div className="form-row">
        <TextControl label="Site adi" field="siteName" {...bound} />
        <TextControl label="Tapu durumu" field="deedStatus" {...bound} />
      </div>

      <div className="form-section-title">Mulk sahibi bilgileri</div>
      <TextControl label="Mulk sahibi adi" field="ownerName" {...bound} />
      <div className="form-row">
        <TextControl label="Telefon" field="ownerPhone" {...bound} />
        <TextControl label="E-posta" field="ownerEmail" {...bound} />
      </div>
      <TextAreaControl label="Not" field="ownerNote" rows={3} {...bound} />
      <TextAreaControl label="Aciklama" field="description" rows={4} {...bound} />
    </>
  );
}
