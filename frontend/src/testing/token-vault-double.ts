import type { TokenVault } from "../workspace/token-vault";
import { protectedTokenPrefix } from "../workspace/token-vault";

/**
 * A vault for tests: each protect gives a new numbered form that only this vault opens; any other
 * text, an altered form included, is refused with an error text as the shell refuses it.
 */
export function fakeTokenVault(): TokenVault & { forms: Map<string, string> } {
  const forms = new Map<string, string>();
  return {
    forms,
    protect: async (token) => {
      const form = `${protectedTokenPrefix}${forms.size + 1}`;
      forms.set(form, token);
      return form;
    },
    unprotect: async (form) => {
      const token = forms.get(form);
      if (token === undefined) throw "Korunan oturum anahtari cozulemedi.";
      return token;
    },
  };
}

/** A vault with no keyring behind it. */
export const refusingTokenVault: TokenVault = {
  protect: () => Promise.reject("Anahtar deposuna ulasilamadi: no bus"),
  unprotect: () => Promise.reject("Anahtar deposuna ulasilamadi: no bus"),
};
