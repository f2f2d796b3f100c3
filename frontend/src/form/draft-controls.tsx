import type { DraftTextField, PropertyDraft } from "../records/property-draft";

export type OnDraftField = (field: DraftTextField, text: string) => void;

interface ControlProps {
  label: string;
  field: DraftTextField;
  draft: PropertyDraft;
  onChange: OnDraftField;
}

/** A one-line text control bound to one draft field. */
export function TextControl({
  label,
  field,
  draft,
  onChange,
  required,
}: ControlProps & { required?: boolean }) {
  return (
    <label>
      <span>{label}</span>
      <input
        type="text"
        value={draft[field]}
        required={required}
        onChange={(event) => onChange(field, event.target.value)}
      />
    </label>
  );
}

/** A text control of several lines bound to one draft field. */
export function TextAreaControl({
  label,
  field,
  draft,
  onChange,
  rows,
}: ControlProps & { rows: number }) {
  return (
    <label>
      <span>{label}</span>
      <textarea
        rows={rows}
        value={draft[field]}
        onChange={(event) => onChange(field, event.target.value)}
      />
    </label>
  );
}

export interface ChoiceOption {
  value: string;
  label: string;
}

/** A choice among fixed values bound to one draft field. */
export function ChoiceControl({
  label,
  field,
  draft,
  onChange,
  options,
}: ControlProps & { options: readonly ChoiceOption[] }) {
  return (
    <label>
      <span>{label}</span>
      <select value={draft[field]} onChange={(event) => onChange(field, event.target.value)}>
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  );
}
