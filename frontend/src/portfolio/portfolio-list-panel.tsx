import { memo, useMemo, useState } from "react";

import type { PdfRequest } from "../records/pdf-request";
import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import type { ListingCardActions } from "./listing-card";
import { ListingCard } from "./listing-card";
import { ListingPlaceholder } from "./listing-placeholder";
import { useProgressiveCount } from "./use-progressive-count";

interface PortfolioListPanelProps extends ListingCardActions {
  records: PropertyRecord[];
  hasRecords: boolean;
  hasSaleRecords: boolean;
  hasRentRecords: boolean;
  loading: boolean;
  searchText: string;
  selectionMode: boolean;
  selectedIds: ReadonlySet<string>;
  onSearchText: (text: string) => void;
  onToggleSelectionMode: () => void;
  onDeleteSelected: () => void;
  onExportExcel: (status: PropertyStatus) => void;
}

const saleList: PdfRequest = { kind: "status", status: "Satilik" };
const rentList: PdfRequest = { kind: "status", status: "Kiralik" };
// Building a card's boxes costs the engine milliseconds, and every card in the document costs it again
// when the list changes (a search key that left 80 of 1,000 cards spent 60 to 90 ms taking the others
// down). So the cards in sight come at once: six, two rows of the list at a usual window, and more in
// the same frame while the window still shows the list's end. The others come a batch at a time while
// the page is idle and the list's end is near the window, with a pause between batches (see
// whenIdle). Batches of 24 held the page's thread past 100 ms with 1,000 cards in the document;
// batches of 16 do not.
const cardBatches = { first: 6, batch: 16 };

/**
 * The records tab's right column: tools, search and the cards of the records that match. Memoised
 * with its cards, so typing in the record form beside it does not walk a large list.
 */
export const PortfolioListPanel = memo(function PortfolioListPanel(props: PortfolioListPanelProps) {
  const { records, loading, selectionMode, selectedIds } = props;
  const keys = useMemo(() => records.map((record) => record.id), [records]);
  const [endNear, setEndNear] = useState(true);
  const [shown, showMore] = useProgressiveCount(keys, cardBatches, endNear);
  const pending = shown < records.length;
  const saleDisabled = loading || !props.hasSaleRecords;
  const rentDisabled = loading || !props.hasRentRecords;
  const tool = "secondary-button compact-button";

  return (
    <section className="panel listing-panel">
      <div className="panel-heading listing-heading">
        <div>
          <span className="panel-kicker">Portfoy Listesi</span>
          <h2>Kayitlari tara</h2>
        </div>
      </div>

      <div className="listing-tools">
        <div className="listing-search-row">
          <button
            type="button"
            className={tool}
            disabled={loading || !props.hasRecords}
            onClick={props.onToggleSelectionMode}
          >
            {selectionMode ? "Secimi kapat" : "Secim yap"}
          </button>
          <button
            type="button"
            className={tool}
            disabled={selectedIds.size === 0 || loading}
            onClick={props.onDeleteSelected}
          >
            Secileni sil
          </button>
          <label className="search-box">
            <span className="sr-only">Kayit ara</span>
            <input
              type="text"
              value={props.searchText}
              onChange={(event) => props.onSearchText(event.target.value)}
            />
          </label>
        </div>
        <div className="listing-tool-row">
          <button
            type="button"
            className={tool}
            disabled={saleDisabled}
            onClick={() => props.onOpenPdfDialog(saleList)}
          >
            Satılık PDF indir
          </button>
          <button
            type="button"
            className={tool}
            disabled={rentDisabled}
            onClick={() => props.onOpenPdfDialog(rentList)}
          >
            Kiralık PDF indir
          </button>
          <button
            type="button"
            className={tool}
            disabled={saleDisabled}
            onClick={() => props.onExportExcel("Satilik")}
          >
            Satılık Excel indir
          </button>
          <button
            type="button"
            className={tool}
            disabled={rentDisabled}
            onClick={() => props.onExportExcel("Kiralik")}
          >
            Kiralık Excel indir
          </button>
        </div>
      </div>

      <div className="listing-grid" aria-busy={loading || (pending && endNear) || undefined}>
        {loading ? (
          <div className="empty-state">
            <h3>Kayitlar yukleniyor.</h3>
            <p>SQLite veya yerel gelistirme verisi hazirlaniyor.</p>
          </div>
        ) : records.length > 0 ? (
          <>
            {records.slice(0, shown).map((record) => (
              <ListingCard
                key={record.id}
                record={record}
                selectionMode={selectionMode}
                selected={selectedIds.has(record.id)}
                onToggleSelected={props.onToggleSelected}
                onOpenGallery={props.onOpenGallery}
                onEdit={props.onEdit}
                onOpenPdfDialog={props.onOpenPdfDialog}
                onPreviewPdf={props.onPreviewPdf}
                onRemove={props.onRemove}
              />
            ))}
            {pending && (
              <ListingPlaceholder
                shown={shown}
                rest={records.length - shown}
                onInSight={showMore}
                onNearChange={setEndNear}
              />
            )}
          </>
        ) : (
          <div className="empty-state">
            <h3>Aramaya uygun kayit bulunamadi.</h3>
            <p>Filtreyi temizleyip tekrar deneyebilir veya yeni portfoy ekleyebilirsiniz.</p>
          </div>
        )}
      </div>
    </section>
  );
});
