import type { SharedApiSession } from "./api-session";
import { apiSessionKey, loadApiSession, protectedApiSession } from "./api-session";
import type { TokenVault } from "./token-vault";

/** Told once per run when a session is in force but its tokens cannot be kept past closing. */
export const sessionNotKeptNotice =
  "Anahtar deposuna ulasilamadi: API oturumu uygulama kapatildiktan sonra saklanmayacak.";

export interface ApiSessionKeeperHooks {
  /** The token vault of this run, or null outside the desktop shell. */
  vault: TokenVault | null;
  /** Puts the session read at start in force. */
  restore: (session: SharedApiSession) => void;
  /** Shows a text in the shared workspace block's notice line. */
  notify: (notice: string) => void;
}

/**
 * Keeps the session in force in web storage, its tokens protected, and reads it back at start. The
 * first `write` (the first rendering's, with no session yet) reads the stored session instead; a
 * later write wins over a reading still under way, and of overlapping writes the last one lands.
 */
export class ApiSessionKeeper {
  private readonly hooks: ApiSessionKeeperHooks;
  private reading: "not started" | "under way" | "done" = "not started";
  private writes = 0;
  private toldNotKept = false;
  private markReady: () => void = () => {};
  /** Settles once the stored session has been read and, if any, put in force. */
  readonly ready: Promise<void>;

  constructor(hooks: ApiSessionKeeperHooks) {
    this.hooks = hooks;
    this.ready = new Promise((resolve) => {
      this.markReady = resolve;
    });
  }

  /** Called with the session in force after every change of it (and after the first rendering). */
  async write(session: SharedApiSession | null): Promise<void> {
    if (this.reading === "not started" && session === null) return this.read();
    // Every write follows a rendering, so whatever session it carries is in force by now.
    this.reading = "done";
    this.markReady();

    const write = ++this.writes;
    if (!session) {
      localStorage.removeItem(apiSessionKey);
      return;
    }
    const stored = await protectedApiSession(session, this.hooks.vault);
    if (write !== this.writes) return;
    localStorage.setItem(apiSessionKey, stored.text);
    if (!stored.kept && this.hooks.vault && !this.toldNotKept) {
      this.toldNotKept = true;
      console.error("API oturumu korunamadi:", stored.failure);
      this.hooks.notify(sessionNotKeptNotice);
    }
  }

  private async read(): Promise<void> {
    this.reading = "under way";
    const writesBefore = this.writes;
    const session = await loadApiSession(this.hooks.vault);
    // A sign-in while the stored session was being read replaces it.
    if (this.reading !== "under way" || writesBefore !== this.writes) return;
    this.reading = "done";
    if (!session) {
      localStorage.removeItem(apiSessionKey);
      this.markReady();
      return;
    }
    // Ready once the session is in force, that is at the write that follows its rendering.
    this.hooks.restore(session);
  }
}
