import { isAccountEmail, isValidEmail, normalizeEmail } from "./email-address";
import { hashPassword, isPlainDigest, verifyPassword } from "./password-verifier";
import { checkResetCode } from "./reset-code";
import type { UserAccount } from "./user-account";
import { storeAccount, storeSession } from "./user-account";

export const accessMessages = {
  invalidNewEmail: "Lutfen yeni kullanici icin gecerli bir e-posta girin.",
  shortPassword: "Sifre en az 6 karakter olmali.",
  wrongCredentials: "E-posta veya sifre hatali.",
  wrongResetCode: "Reset kodu hatali.",
  shortNewPassword: "Yeni sifre en az 6 karakter olmali.",
  accountNotKept: "Kullanici kaydedilemedi: tarayici depolama alani dolu.",
} as const;

/** Either the line for the access screen, or the account that is now signed in. */
export type AccessOutcome = { error: string } | { signedIn: UserAccount };

// Counted in UTF-16 code units as typed: blanks count.
const minimumPasswordLength = 6;

/**
 * Creates the account from the create form, stores it (replacing any unreadable entry) and signs in.
 * Nothing is written when a check fails.
 */
export async function submitNewAccount(
  typedEmail: string,
  password: string,
): Promise<AccessOutcome> {
  const email = normalizeEmail(typedEmail);
  if (!isValidEmail(email)) return { error: accessMessages.invalidNewEmail };
  if (password.length < minimumPasswordLength) return { error: accessMessages.shortPassword };
  const account: UserAccount = {
    email,
    passwordHash: await hashPassword(password),
    createdAt: new Date().toISOString(),
  };
  if (!storeAccount(account)) return { error: accessMessages.accountNotKept };
  storeSession(account.email);
  return { signedIn: account };
}

/**
 * Signs in with the typed e-mail (normalised) and password (as typed). A wrong e-mail and a wrong
 * password give the same line. An account still holding a plain digest gets a salted verifier, and
 * one stored under the earlier e-mail rule (a typed I kept as ı) gets the address in today's form.
 */
export async function submitSignIn(
  account: UserAccount | null,
  typedEmail: string,
  password: string,
): Promise<AccessOutcome> {
  if (!account || !isAccountEmail(typedEmail, account.email)) {
    return { error: accessMessages.wrongCredentials };
  }
  if (!(await verifyPassword(password, account.passwordHash))) {
    return { error: accessMessages.wrongCredentials };
  }
  let signedIn = account;
  const email = normalizeEmail(typedEmail);
  if (isPlainDigest(account.passwordHash) || email !== account.email) {
    const passwordHash = isPlainDigest(account.passwordHash)
      ? await hashPassword(password)
      : account.passwordHash;
    const upgraded = { ...account, email, passwordHash };
    // When storage refuses, the stored account stays in force: it still matches.
    if (storeAccount(upgraded)) signedIn = upgraded;
  }
  storeSession(signedIn.email);
  return { signedIn };
}

/**
 * Sets a new password when the typed reset code is the installation's; the user is signed in at once.
 * Null when there is no account (nothing happens). Nothing is written when a check fails.
 */
export async function submitPasswordReset(
  account: UserAccount | null,
  typedCode: string,
  newPassword: string,
): Promise<AccessOutcome | null> {
  if (!account) return null;
  if (!(await checkResetCode(typedCode))) return { error: accessMessages.wrongResetCode };
  if (newPassword.length < minimumPasswordLength) {
    return { error: accessMessages.shortNewPassword };
  }
  const updated = { ...account, passwordHash: await hashPassword(newPassword) };
  if (!storeAccount(updated)) return { error: accessMessages.accountNotKept };
  storeSession(updated.email);
  return { signedIn: updated };
}
