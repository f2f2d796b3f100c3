interface StorageUnreadableScreenProps {
  /** The storage folder, when the shell named it. */
  folder: string;
}

/** Shown instead of the application when the stored values cannot be read; it writes nothing. */
export function StorageUnreadableScreen({ folder }: StorageUnreadableScreenProps) {
  return (
    <div className="app-shell access-shell">
      <div className="access-card" role="alert">
        <div>
          <span className="panel-kicker">Depolama</span>
          <h1>Kayitli bilgiler okunamadi</h1>
          <p>
            Kullanici, firma ayarlari ve mulk sahipleri uygulamanin depolama alanindan okunamadi.
            Bilgileriniz korunsun diye hicbir sey yazilmadi.
          </p>
          <p>Disk alanini ve klasor izinlerini kontrol edip uygulamayi yeniden baslatin.</p>
          {folder && (
            <p>
              Klasor: <code>{folder}</code>
            </p>
          )}
        </div>
      </div>
    </div>
  );
}
