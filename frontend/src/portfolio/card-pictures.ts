import type { PropertyRecord } from "../records/property-record";

interface KeptPicture {
  source: string;
  picture: HTMLImageElement;
}

// One picture element per record object. Handing an image the data URL of a full-size photo costs the
// browser a millisecond or two, so a card that mounts again (the search is cleared, the records tab is
// opened again) takes back the element it had. Records are replaced, never changed, when edited, and
// the weak key keeps nothing once a record is dropped.
const pictures = new WeakMap<PropertyRecord, KeptPicture>();

/**
 * The card picture of `record`: `source` with the title as alternative text, loaded lazily and decoded
 * off the main thread. The element kept for this record when it shows `source` and is in no document
 * at the moment (so never one that another card shows), else a new one.
 */
export function cardPicture(
  record: PropertyRecord,
  source: string,
  owner: Document,
): HTMLImageElement {
  const kept = pictures.get(record);
  if (
    kept &&
    kept.source === source &&
    !kept.picture.isConnected &&
    kept.picture.ownerDocument === owner
  ) {
    return kept.picture;
  }
  const picture = owner.createElement("img");
  picture.setAttribute("alt", record.title);
  // Before the source, so that no eager load is started.
  picture.setAttribute("loading", "lazy");
  picture.setAttribute("decoding", "async");
  picture.setAttribute("src", source);
  pictures.set(record, { source, picture });
  return picture;
}
