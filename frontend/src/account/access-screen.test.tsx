import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { ShellWindow } from "../ipc/shell-globals";
import { hashPassword, verifyPassword } from "./password-verifier";
import { accountKey, sessionKey } from "./user-account";
import { renderApp } from "../testing/render-app";

// Hashing with the full work factor takes a noticeable moment; give each outcome time to appear.
const slow = { timeout: 10_000 };
vi.setConfig({ testTimeout: 30_000 });
const resetCode = "QMD-WIPEK-4815";
const shellCalls: { command: string; args: unknown }[] = [];

function storedAccount() {
  const text = localStorage.getItem(accountKey);
  return text === null ? null : (JSON.parse(text) as Record<string, string>);
}

async function storeAccount(email: string, password: string) {
  const passwordHash = await hashPassword(password, 1000);
  localStorage.setItem(
    accountKey,
    JSON.stringify({ email, passwordHash, createdAt: "2024-01-01T00:00:00.000Z" }),
  );
  return passwordHash;
}

/** Puts the desktop shell's marker and call layer on the page; only the reset code is answered. */
function actAsDesktopShell() {
  const page = globalThis as ShellWindow;
  page.__VITROVA_SHELL__ = true;
  page.__VITROVA_IPC__ = {
    invoke: async (command, args) => {
      shellCalls.push({ command, args });
      if (command === "verify_reset_code") {
        return (args as { code?: unknown }).code === resetCode;
      }
      throw `${command}: not available in this test`;
    },
  };
}

async function type(label: string, text: string) {
  const input = screen.getByLabelText(label);
  await userEvent.clear(input);
  if (text) await userEvent.type(input, text);
}

async function press(name: string) {
  await userEvent.click(screen.getByRole("button", { name }));
}

async function expectMainScreen(email: string) {
  expect(await screen.findByRole("button", { name: "Cikis" }, slow)).toBeTruthy();
  expect(screen.getByText(email)).toBeTruthy();
  expect(screen.getByRole("button", { name: "Kayit ve Liste" }).className).toBe("active");
}

async function expectAccessError(text: string) {
  const line = await screen.findByText(text, {}, slow);
  expect(line.className).toBe("notice-card danger-notice");
  expect(screen.queryByRole("button", { name: "Cikis" })).toBeNull();
}

beforeEach(() => {
  // Records cannot load without a database here; that notice is not what these tests look at.
  vi.spyOn(console, "error").mockImplementation(() => {});
  shellCalls.length = 0;
});

afterEach(() => {
  const page = globalThis as ShellWindow;
  delete page.__VITROVA_SHELL__;
  delete page.__VITROVA_IPC__;
});

describe("the access screen's modes", () => {
  it.each([
    {
      mode: "create",
      arrange: async () => {},
      kicker: "Ilk Kurulum",
      title: "Kullanici Olustur",
      text: "Ilk oturum bilgilerini girip kullanici hesabinizi olusturun.",
      submit: "Kullanici olustur ve gir",
      link: null,
    },
    {
      mode: "sign-in",
      arrange: async () => {
        await storeAccount("ali@ornek.com", "gizli-sifre");
      },
      kicker: "Oturum",
      title: "Giris Yap",
      text: "Mail adresiniz ve sifrenizle oturum acin.",
      submit: "Giris yap",
      link: "Sifremi unuttum",
    },
    {
      mode: "reset",
      arrange: async () => {
        await storeAccount("ali@ornek.com", "gizli-sifre");
        return "Sifremi unuttum";
      },
      kicker: "Oturum",
      title: "Sifreyi Sifirla",
      text: "Reset kodu ile yeni sifrenizi belirleyin.",
      submit: "Sifreyi yenile",
      link: "Giris ekranina don",
    },
  ])("$mode: heading, fields and buttons", async (mode) => {
    const flip = await mode.arrange();
    const { container } = renderApp();
    if (typeof flip === "string") await press(flip);

    const card = container.querySelector(".app-shell.access-shell > .access-card");
    expect(card).not.toBeNull();
    expect(card?.querySelector(".panel-kicker")?.textContent).toBe(mode.kicker);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(mode.title);
    expect(screen.getByText(mode.text)).toBeTruthy();
    const form = card?.querySelector("form.access-form");
    const buttons = Array.from(form?.querySelectorAll("button") ?? [], (button) => [
      button.textContent,
      button.type,
      button.className,
    ]);
    expect(buttons).toEqual([
      [mode.submit, "submit", "primary-button"],
      ["Destek", "button", "secondary-button"],
      ...(mode.link ? [[mode.link, "button", "link-button"]] : []),
    ]);
  });

  it("gives every field its type, autofill hint, requirement and placeholder", async () => {
    const describeFields = () =>
      screen
        .getAllByRole("textbox")
        .concat(Array.from(document.querySelectorAll("input[type=password]")))
        .map((input) => ({
          label: input.closest("label")?.querySelector("span")?.textContent,
          type: input.getAttribute("type"),
          autoComplete: input.getAttribute("autocomplete"),
          required: input.hasAttribute("required"),
          readOnly: input.hasAttribute("readonly"),
          placeholder: input.getAttribute("placeholder"),
        }));
    const view = renderApp();
    expect(describeFields()).toEqual([
      {
        label: "Yeni kullanici e-posta",
        type: "email",
        autoComplete: "email",
        required: true,
        readOnly: false,
        placeholder: "ornek@firma.com",
      },
      {
        label: "Yeni sifre",
        type: "password",
        autoComplete: "new-password",
        required: true,
        readOnly: false,
        placeholder: null,
      },
    ]);
    view.unmount();

    await storeAccount("ali@ornek.com", "gizli-sifre");
    renderApp();
    expect(describeFields()).toEqual([
      {
        label: "E-posta",
        type: "email",
        autoComplete: "email",
        required: true,
        readOnly: false,
        placeholder: "ornek@firma.com",
      },
      {
        label: "Sifre",
        type: "password",
        autoComplete: "current-password",
        required: true,
        readOnly: false,
        placeholder: "Sifreniz",
      },
    ]);
    await press("Sifremi unuttum");
    expect(describeFields()).toEqual([
      {
        label: "Kullanici e-posta",
        type: "text",
        autoComplete: null,
        required: false,
        readOnly: true,
        placeholder: null,
      },
      {
        label: "Reset kodu",
        type: "text",
        autoComplete: "off",
        required: true,
        readOnly: false,
        placeholder: null,
      },
      {
        label: "Yeni sifre",
        type: "password",
        autoComplete: "new-password",
        required: true,
        readOnly: false,
        placeholder: null,
      },
    ]);
    expect((screen.getByLabelText("Kullanici e-posta") as HTMLInputElement).value).toBe(
      "ali@ornek.com",
    );
  });
});

describe("creating the account", () => {
  it.each([
    { typed: "  Ayse.Kaya@Ornek.COM ", password: "gizli1", stored: "ayse.kaya@ornek.com" },
    { typed: "IPEK@ornek.com", password: "gizli1", stored: "ipek@ornek.com" },
    { typed: "ali@ornek.com", password: "      ", stored: "ali@ornek.com" },
    {
      typed: "ali@ornek",
      password: "gizli1",
      error: "Lutfen yeni kullanici icin gecerli bir e-posta girin.",
    },
    { typed: "ali@ornek.com", password: "gizli", error: "Sifre en az 6 karakter olmali." },
    {
      typed: "ali@ornek",
      password: "gizli",
      error: "Lutfen yeni kullanici icin gecerli bir e-posta girin.",
    },
  ])("$typed with $password.length characters", async ({ typed, password, stored, error }) => {
    renderApp();
    await type("Yeni kullanici e-posta", typed);
    await type("Yeni sifre", password);
    await press("Kullanici olustur ve gir");

    if (error) {
      await expectAccessError(error);
      expect(localStorage.getItem(accountKey)).toBeNull();
      expect(localStorage.getItem(sessionKey)).toBeNull();
      // The typed values stay, and the next edit empties the line.
      expect((screen.getByLabelText("Yeni sifre") as HTMLInputElement).value).toBe(password);
      await userEvent.type(screen.getByLabelText("Yeni sifre"), "x");
      expect(screen.queryByText(error)).toBeNull();
      return;
    }
    await expectMainScreen(stored ?? "");
    const account = storedAccount();
    expect(account?.email).toBe(stored);
    expect(account?.passwordHash).toMatch(/^pbkdf2-sha256\$600000\$/);
    await expect(verifyPassword(password, account?.passwordHash ?? "")).resolves.toBe(true);
    expect(localStorage.getItem(sessionKey)).toBe(stored);
  });

  it("replaces a stored account that cannot be read", async () => {
    localStorage.setItem(accountKey, JSON.stringify({ email: "eski@ornek", passwordHash: "x" }));
    localStorage.setItem(sessionKey, "eski@ornek");
    renderApp();
    expect(screen.getByRole("heading", { name: "Kullanici Olustur" })).toBeTruthy();
    await type("Yeni kullanici e-posta", "yeni@ornek.com");
    await type("Yeni sifre", "gizli-sifre");
    await press("Kullanici olustur ve gir");
    await expectMainScreen("yeni@ornek.com");
    expect(storedAccount()?.email).toBe("yeni@ornek.com");
  });
  it("says so and stays on the access screen when web storage refuses the account", async () => {
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key, value) {
      if (key === accountKey) throw new DOMException("full", "QuotaExceededError");
      setItem.call(this, key, value);
    });
    renderApp();
    await type("Yeni kullanici e-posta", "ali@ornek.com");
    await type("Yeni sifre", "gizli-sifre");
    await press("Kullanici olustur ve gir");
    await expectAccessError("Kullanici kaydedilemedi: tarayici depolama alani dolu.");
    expect(localStorage.getItem(sessionKey)).toBeNull();
  });
});

describe("signing in", () => {
  const today = "ipek.kaya@ornek.com";
  // Stored by the earlier rule, which lower-cased a typed I to the dotless ı. Only ASCII addresses are
  // typed here: the e-mail field's own check refuses İ and ı before the handler sees them.
  const earlier = "\u0131pek.kaya@ornek.com";
  it.each([
    { stored: today, email: "  IPEK.KAYA@ORNEK.COM ", password: "Gizli sifre", kept: today },
    { stored: today, email: "ipek.kaya@ornek.com", password: "Gizli sifre", kept: today },
    { stored: today, email: "baska@ornek.com", password: "Gizli sifre", kept: null },
    { stored: today, email: "IPEK.KAYA@ornek.com", password: "Gizli sifre ", kept: null },
    { stored: today, email: "IPEK.KAYA@ornek.com", password: "gizli sifre", kept: null },
    { stored: earlier, email: " IPEK.Kaya@ornek.com", password: "Gizli sifre", kept: today },
    { stored: earlier, email: "ipek.kaya@ornek.com", password: "Gizli sifre", kept: null },
    { stored: earlier, email: "IPEK.KAYA@ornek.com", password: "gizli sifre", kept: null },
  ])("$email / '$password' for the stored $stored", async ({ stored, email, password, kept }) => {
    const verifier = await storeAccount(stored, "Gizli sifre");
    renderApp();
    await type("E-posta", email);
    await type("Sifre", password);
    await press("Giris yap");

    if (kept) {
      await expectMainScreen(kept);
      expect(localStorage.getItem(sessionKey)).toBe(kept);
    } else {
      await expectAccessError("E-posta veya sifre hatali.");
      expect(localStorage.getItem(sessionKey)).toBeNull();
    }
    // The address moves to today's form only on a successful sign-in; a salted verifier is never
    // rewritten by signing in.
    expect(storedAccount()).toMatchObject({ email: kept ?? stored, passwordHash: verifier });
  });

  it("signs in an account with a plain digest and replaces it by a salted verifier", async () => {
    const digest = "79d7239c9623fe494ecd8431a94b0a3efa20c14e89ea3fe95994b50af1222b82";
    localStorage.setItem(
      accountKey,
      JSON.stringify({ email: "eski@ornek.com", passwordHash: digest, createdAt: "2020-05-05" }),
    );
    renderApp();
    await type("E-posta", "eski@ornek.com");
    await type("Sifre", "eski-sifre");
    await press("Giris yap");
    await expectMainScreen("eski@ornek.com");

    const account = storedAccount();
    expect(account?.passwordHash).toMatch(/^pbkdf2-sha256\$600000\$/);
    expect(account?.createdAt).toBe("2020-05-05");
    await expect(verifyPassword("eski-sifre", account?.passwordHash ?? "")).resolves.toBe(true);

    // The new verifier holds the same password.
    await press("Cikis");
    await type("E-posta", "eski@ornek.com");
    await type("Sifre", "eski-sifre");
    await press("Giris yap");
    await expectMainScreen("eski@ornek.com");
  });

  it("signs out to empty fields and back in on the records tab", async () => {
    await storeAccount("ali@ornek.com", "gizli-sifre");
    localStorage.setItem(sessionKey, "ali@ornek.com");
    renderApp();
    await press("Firma Ayarlari");
    await press("Cikis");
    expect(localStorage.getItem(sessionKey)).toBeNull();
    expect(storedAccount()?.email).toBe("ali@ornek.com");
    expect((screen.getByLabelText("E-posta") as HTMLInputElement).value).toBe("");

    await type("E-posta", "ali@ornek.com");
    await type("Sifre", "gizli-sifre");
    await press("Giris yap");
    await expectMainScreen("ali@ornek.com");
    expect((screen.queryByLabelText("E-posta") as HTMLInputElement | null)?.value ?? "").toBe("");
  });
});

describe("resetting the password", () => {
  it.each([
    { code: `  ${resetCode}  `, shell: true, password: "yeni-sifre", accepted: true },
    { code: resetCode.toLowerCase(), shell: true, password: "yeni-sifre", accepted: false },
    { code: "QMD-WIPEK-4816", shell: true, password: "yeni-sifre", accepted: false },
    { code: resetCode, shell: false, password: "yeni-sifre", accepted: false },
    {
      code: resetCode,
      shell: true,
      password: "kisa",
      error: "Yeni sifre en az 6 karakter olmali.",
    },
  ])("'$code' in the shell: $shell", async ({ code, shell, password, accepted, error }) => {
    if (shell) actAsDesktopShell();
    const verifier = await storeAccount("ali@ornek.com", "eski-sifre");
    renderApp();
    await press("Sifremi unuttum");
    await type("Reset kodu", code);
    await type("Yeni sifre", password);
    await press("Sifreyi yenile");

    if (accepted) {
      await expectMainScreen("ali@ornek.com");
      const account = storedAccount();
      expect(account?.createdAt).toBe("2024-01-01T00:00:00.000Z");
      await expect(verifyPassword(password, account?.passwordHash ?? "")).resolves.toBe(true);
      expect(localStorage.getItem(sessionKey)).toBe("ali@ornek.com");
      // Signed out again, the screen is the sign-in form, not the reset form.
      await press("Cikis");
      expect(screen.getByRole("heading", { name: "Giris Yap" })).toBeTruthy();
      return;
    }
    await expectAccessError(error ?? "Reset kodu hatali.");
    expect(storedAccount()?.passwordHash).toBe(verifier);
    expect(localStorage.getItem(sessionKey)).toBeNull();
  });

  it("asks the shell about the trimmed code only, and never about one of the wrong form", async () => {
    actAsDesktopShell();
    await storeAccount("ali@ornek.com", "eski-sifre");
    renderApp();
    await press("Sifremi unuttum");
    await type("Reset kodu", " qmd-wipek-4815");
    await type("Yeni sifre", "yeni-sifre");
    await press("Sifreyi yenile");
    await expectAccessError("Reset kodu hatali.");
    await type("Reset kodu", ` ${resetCode} `);
    await press("Sifreyi yenile");
    await expectMainScreen("ali@ornek.com");
    expect(shellCalls.filter((call) => call.command === "verify_reset_code")).toEqual([
      { command: "verify_reset_code", args: { code: resetCode } },
    ]);
  });

  it("switches between sign-in and reset keeping the typed values and emptying the line", async () => {
    await storeAccount("ali@ornek.com", "eski-sifre");
    renderApp();
    await type("E-posta", "ali@ornek.com");
    await type("Sifre", "yanlis-sifre");
    await press("Giris yap");
    await expectAccessError("E-posta veya sifre hatali.");

    await press("Sifremi unuttum");
    expect(screen.queryByText("E-posta veya sifre hatali.")).toBeNull();
    await type("Reset kodu", "ABC");
    await press("Giris ekranina don");
    expect((screen.getByLabelText("E-posta") as HTMLInputElement).value).toBe("ali@ornek.com");
    expect((screen.getByLabelText("Sifre") as HTMLInputElement).value).toBe("yanlis-sifre");
    await press("Sifremi unuttum");
    expect((screen.getByLabelText("Reset kodu") as HTMLInputElement).value).toBe("ABC");
  });
});

describe("starting", () => {
  it.each([
    { session: "  \u0131PEK@ORNEK.COM \n", main: true },
    { session: "IPEK@Ornek.com", main: true },
    { session: "ipek@ornek.com", main: false },
    { session: "", main: false },
  ])("with the session entry '$session'", async ({ session, main }) => {
    await storeAccount("\u0131pek@ornek.com", "gizli-sifre");
    localStorage.setItem(sessionKey, session);
    renderApp();
    if (main) {
      await expectMainScreen("\u0131pek@ornek.com");
    } else {
      expect(screen.getByRole("heading", { name: "Giris Yap" })).toBeTruthy();
      // An entry that does not match is ignored, not removed.
      expect(localStorage.getItem(sessionKey)).toBe(session);
    }
  });

  it("shows the create mode for a session without a readable account", () => {
    localStorage.setItem(accountKey, "{");
    localStorage.setItem(sessionKey, "ali@ornek.com");
    renderApp();
    expect(screen.getByRole("heading", { name: "Kullanici Olustur" })).toBeTruthy();
  });
});

describe("support from the access screen", () => {
  it("opens above the access screen and closes back to it with the typed values", async () => {
    await storeAccount("ali@ornek.com", "gizli-sifre");
    const { container } = renderApp();
    await type("E-posta", "ali@ornek.com");
    await press("Destek");

    const dialog = screen.getByRole("dialog");
    expect(dialog.parentElement?.className).toBe("app-shell access-shell");
    expect(within(dialog).getByRole("heading", { name: "Destek" })).toBeTruthy();
    expect(container.querySelector(".access-card")).not.toBeNull();
    await userEvent.click(within(dialog).getByRole("button", { name: "Kapat" }));

    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("heading", { name: "Giris Yap" })).toBeTruthy();
    expect((screen.getByLabelText("E-posta") as HTMLInputElement).value).toBe("ali@ornek.com");
  });
});
