import type { FormEvent } from "react";

import { NoticeRegion } from "../ui/notice-region";

export type AccessMode = "create" | "reset" | "sign-in";

export type AccessField =
  | "newAccountEmail"
  | "newAccountPassword"
  | "loginEmail"
  | "loginPassword"
  | "resetCodeInput"
  | "newPassword";

interface AccessScreenProps {
  mode: AccessMode;
  accountEmail: string;
  values: Record<AccessField, string>;
  accessError: string;
  onFieldChange: (field: AccessField, value: string) => void;
  onSubmit: () => void;
  onOpenSupport: () => void;
  onToggleReset: () => void;
}

const emailPlaceholder = "ornek@firma.com";

/** One typed field of the access card: its value's name, its label and its input's attributes. */
interface AccessInput {
  name: AccessField;
  label: string;
  type: "email" | "password" | "text";
  placeholder?: string;
  autoComplete: string;
}

/** The typed fields of each mode, in their order; every one is required. */
const fieldsOf: Record<AccessMode, AccessInput[]> = {
  create: [
    {
      name: "newAccountEmail",
      label: "Yeni kullanici e-posta",
      type: "email",
      placeholder: emailPlaceholder,
      autoComplete: "email",
    },
    {
      name: "newAccountPassword",
      label: "Yeni sifre",
      type: "password",
      autoComplete: "new-password",
    },
  ],
  reset: [
    { name: "resetCodeInput", label: "Reset kodu", type: "text", autoComplete: "off" },
    { name: "newPassword", label: "Yeni sifre", type: "password", autoComplete: "new-password" },
  ],
  "sign-in": [
    {
      name: "loginEmail",
      label: "E-posta",
      type: "email",
      placeholder: emailPlaceholder,
      autoComplete: "email",
    },
    {
      name: "loginPassword",
      label: "Sifre",
      type: "password",
      placeholder: "Sifreniz",
      autoComplete: "current-password",
    },
  ],
};

const headings: Record<AccessMode, { kicker: string; title: string; text: string }> = {
  create: {
    kicker: "Ilk Kurulum",
    title: "Kullanici Olustur",
    text: "Ilk oturum bilgilerini girip kullanici hesabinizi olusturun.",
  },
  reset: {
    kicker: "Oturum",
    title: "Sifreyi Sifirla",
    text: "Reset kodu ile yeni sifrenizi belirleyin.",
  },
  "sign-in": {
    kicker: "Oturum",
    title: "Giris Yap",
    text: "Mail adresiniz ve sifrenizle oturum acin.",
  },
};

const submitLabels: Record<AccessMode, string> = {
  create: "Kullanici olustur ve gir",
  reset: "Sifreyi yenile",
  "sign-in": "Giris yap",
};

/** The access card: create the account, sign in, or set a new password with the reset code. */
export function AccessScreen(props: AccessScreenProps) {
  const { mode, accountEmail, values, accessError } = props;
  const { onFieldChange, onSubmit, onOpenSupport, onToggleReset } = props;
  const heading = headings[mode];

  const field = (name: AccessField) => ({
    value: values[name],
    onChange: (event: { currentTarget: HTMLInputElement }) =>
      onFieldChange(name, event.currentTarget.value),
  });

  const submit = (event: FormEvent<HTMLFormElement>) => {
    // Handled in place: the page is never reloaded.
    event.preventDefault();
    onSubmit();
  };

  return (
    <div className="access-card">
      <div>
        <span className="panel-kicker">{heading.kicker}</span>
        <h1>{heading.title}</h1>
        <p>{heading.text}</p>
      </div>
      <form className="access-form" onSubmit={submit}>
        {mode === "reset" && (
          <label>
            <span>Kullanici e-posta</span>
            <input type="text" value={accountEmail} readOnly />
          </label>
        )}
        {fieldsOf[mode].map(({ name, label, ...input }) => (
          <label key={name}>
            <span>{label}</span>
            <input {...input} required {...field(name)} />
          </label>
        ))}
        <NoticeRegion role="alert">
          {accessError && <div className="notice-card danger-notice">{accessError}</div>}
        </NoticeRegion>
        <button type="submit" className="primary-button">
          {submitLabels[mode]}
        </button>
        <button type="button" className="secondary-button" onClick={onOpenSupport}>
          Destek
        </button>
        {mode !== "create" && (
          <button type="button" className="link-button" onClick={onToggleReset}>
            {mode === "sign-in" ? "Sifremi unuttum" : "Giris ekranina don"}
          </button>
        )}
      </form>
    </div>
  );
}
