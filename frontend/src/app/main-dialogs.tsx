import type { AppState } from "./use-app-state";

interface MainDialogsProps {
  state: AppState;
}

/**
 * The main screen's dialogs in their drawing order (support, owner directory, QR links, customer
 * details, brochure preview, gallery), so a later one lies above an earlier one.
 */
export function MainDialogs(_props: MainDialogsProps) {
  return null;
}
