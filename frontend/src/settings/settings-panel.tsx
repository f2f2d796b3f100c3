import type { ChangeEvent, ReactNode } from "react";

import type { CompanySettings, SettingsField } from "../records/company-settings";
import { pdfThemes } from "../records/company-settings";
import { NoticeRegion } from "../ui/notice-region";

interface SettingsPanelProps {
  settings: CompanySettings;
  /** False while the last change could not be written to web storage. */
  settingsKept: boolean;
  /** Why the last chosen logo file was refused, until a logo is set or removed. */
  logoNotice: string | null;
  onFieldChange: (field: SettingsField, value: string) => void;
  onLogoFile: (event: ChangeEvent<HTMLInputElement>) => void;
  onRemoveLogo: () => void;
  onOpenOwners: () => void;
  onOpenQrSettings: () => void;
  /** The shared workspace blocks, which follow the logo preview inside the same form. */
  children?: ReactNode;
}

/** The company settings form, the left column of the settings tab. */
export function SettingsPanel(props: SettingsPanelProps) {
  const { settings, settingsKept, logoNotice, onFieldChange, onLogoFile, onRemoveLogo } = props;
  const { onOpenOwners, onOpenQrSettings, children } = props;

  const text = (field: SettingsField) => ({
    value: settings[field],
    onChange: (event: { currentTarget: HTMLInputElement | HTMLSelectElement }) =>
      onFieldChange(field, event.currentTarget.value),
  });

  return (
    <section className="panel settings-panel">
      <div className="panel-heading">
        <div>
          <span className="panel-kicker">Firma Ayarlari</span>
          <h2>PDF ve marka bilgileri</h2>
        </div>
        <div className="panel-heading-actions">
          <p>Marka ve PDF ayarlarini buradan guncelleyebilirsin.</p>
          <div className="panel-heading-button-row">
            <button
              type="button"
              className="secondary-button compact-button"
              onClick={onOpenOwners}
            >
              Mulk Sahipleri
            </button>
            <button
              type="button"
              className="secondary-button compact-button"
              onClick={onOpenQrSettings}
            >
              QR Ayarlari
            </button>
          </div>
        </div>
      </div>
      <div className="property-form">
        <label>
          <span>Firma adi</span>
          <input type="text" placeholder="Firma adi" {...text("companyName")} />
        </label>
        <div className="form-row">
          <label>
            <span>Danisman</span>
            <input type="text" placeholder="Danisman adi" {...text("consultantName")} />
          </label>
          <label>
            <span>Firma telefonu</span>
            <input type="text" placeholder="+90 ..." {...text("phone")} />
          </label>
        </div>
        <div className="form-row">
          <label>
            <span>Firma e-posta</span>
            <input type="text" placeholder="info@firma.com" {...text("email")} />
          </label>
          <label>
            <span>Marka rengi</span>
            <input type="color" {...text("brandColor")} />
          </label>
        </div>
        <div className="form-row">
          <label>
            <span>PDF temasi</span>
            <select {...text("pdfTheme")}>
              {pdfThemes.map((theme) => (
                <option key={theme.value} value={theme.value}>
                  {theme.label}
                </option>
              ))}
            </select>
          </label>
          <label>
            <span>Logo</span>
            <span className="logo-upload-box">
              <input type="file" accept="image/*" onChange={onLogoFile} />
            </span>
          </label>
        </div>
        {settings.logo && (
          <div className="logo-preview">
            <img src={settings.logo} alt="Firma logosu" />
            <button type="button" onClick={onRemoveLogo}>
              Logoyu kaldir
            </button>
          </div>
        )}
        <NoticeRegion role="alert">
          {logoNotice && <div className="notice-card danger-notice">{logoNotice}</div>}
        </NoticeRegion>
        <NoticeRegion role="alert">
          {!settingsKept && (
            <div className="notice-card danger-notice">
              Ayarlar kaydedilemedi: tarayici depolama alani dolu.
            </div>
          )}
        </NoticeRegion>
        {children}
      </div>
    </section>
  );
}
