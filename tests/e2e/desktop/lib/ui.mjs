// What a user does in the page, through WebDriver's pointer and key events: find a control by what it
// shows, click it, type into it. Controls are found by their visible text or by their label's
// caption, so a test reads like the steps a user takes.
import { waitFor } from "./processes.mjs";
import { webDriverKeys } from "./webdriver.mjs";

function quoted(text) {
  if (text.includes('"')) throw new Error(`no double quote in a control's text: ${text}`);
  return `"${text}"`;
}

/** Waits until exactly one element matches `xpath` and returns its id. */
async function theOne(app, what, xpath, timeoutMs = 10000) {
  return waitFor(
    what,
    async () => {
      const ids = await app.session.findElements("xpath", xpath);
      if (ids.length > 1) throw new Error(`${ids.length} elements match ${xpath}`);
      return ids[0] ?? null;
    },
    { timeoutMs },
  );
}

/** The input, choice list or text area under the label whose caption is `caption`. */
export function field(app, caption) {
  return theOne(
    app,
    `the field "${caption}"`,
    `//label[span[normalize-space()=${quoted(caption)}]]//*[self::input or self::select or self::textarea]`,
  );
}

export async function clickButton(app, label) {
  const id = await theOne(
    app,
    `the button "${label}"`,
    `//button[normalize-space()=${quoted(label)}]`,
  );
  await app.session.clickElement(id);
}

export async function clickLink(app, text) {
  const id = await theOne(app, `the link "${text}"`, `//a[normalize-space()=${quoted(text)}]`);
  await app.session.clickElement(id);
}

/** Replaces what the field holds by `text`, as typed keys: select all, delete, type. */
export async function fill(app, caption, text) {
  const id = await field(app, caption);
  // WebKitWebDriver drops whatever follows a released modifier (the null key) in the same sequence;
  // the end of a sequence releases it as well.
  await app.session.sendKeys(id, `${webDriverKeys.control}a`);
  await app.session.sendKeys(id, `${webDriverKeys.backspace}${text}`);
}

/** Presses Enter in the field, which submits its form. */
export async function pressEnter(app, caption) {
  await app.session.sendKeys(await field(app, caption), webDriverKeys.enter);
}

export async function fieldValue(app, caption) {
  return app.session.elementProperty(await field(app, caption), "value");
}

/** Opens the settings tab of the main screen. */
export async function openSettingsTab(app) {
  await waitFor("the main screen", () =>
    app.execute(`return !!document.querySelector(".app-toolbar");`),
  );
  await clickButton(app, "Firma Ayarlari");
  await waitFor("the settings panel", () =>
    app.execute(`return !!document.querySelector(".settings-panel");`),
  );
}
