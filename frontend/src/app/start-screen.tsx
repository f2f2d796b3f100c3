import { useState } from "react";

import { App } from "./App";
import { StorageUnreadableScreen } from "./storage-unreadable-screen";
import { checkWebStorage } from "./web-storage-check";

/**
 * Over storage that cannot be read the application does not start at all: it would take the
 * missing values for a first start and write its defaults over them.
 */
export function StartScreen() {
  const [storage] = useState(checkWebStorage);
  return storage.readable ? <App /> : <StorageUnreadableScreen folder={storage.folder} />;
}
