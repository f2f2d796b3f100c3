import { useState } from "react";

import type { AccessField, AccessMode } from "./access-screen";
import type { AccessOutcome } from "./access-submissions";
import { submitNewAccount, submitPasswordReset, submitSignIn } from "./access-submissions";
import type { UserAccount } from "./user-account";
import { clearStoredSession, loadAccount, loadSessionEmail } from "./user-account";

/** The access screen's mode: create while there is no account, else reset or sign-in. */
export function accessMode(hasAccount: boolean, resetMode: boolean): AccessMode {
  if (!hasAccount) return "create";
  return resetMode ? "reset" : "sign-in";
}

const noValues: Record<AccessField, string> = {
  newAccountEmail: "",
  newAccountPassword: "",
  loginEmail: "",
  loginPassword: "",
  resetCodeInput: "",
  newPassword: "",
};

export interface AccessGateInputs {
  /** Told after signing out, so the next sign-in opens on the records. */
  onSignedOut: () => void;
}

/**
 * The account and the signed-in e-mail, read from web storage at the first rendering (in that
 * order), the access screen's typed values and error, and the handlers of the screen and of signing
 * out.
 */
export function useAccessGate({ onSignedOut }: AccessGateInputs) {
  const [account, setAccount] = useState<UserAccount | null>(loadAccount);
  const [sessionEmail, setSessionEmail] = useState<string>(loadSessionEmail);
  const [values, setValues] = useState(noValues);
  const [resetMode, setResetMode] = useState(false);
  const [accessError, setAccessError] = useState("");
  const mode = accessMode(account !== null, resetMode);

  const setValue = (field: AccessField, value: string) =>
    setValues((current) => ({ ...current, [field]: value }));

  const updateField = (field: AccessField, value: string) => {
    setValue(field, value);
    setAccessError("");
  };

  /** Applies a finished submission; the fields named are emptied on success only. */
  const settle = (outcome: AccessOutcome, emptied: AccessField[]) => {
    if ("error" in outcome) {
      setAccessError(outcome.error);
      return;
    }
    setAccount(outcome.signedIn);
    setSessionEmail(outcome.signedIn.email);
    for (const field of emptied) setValue(field, "");
    setAccessError("");
  };

  const createAccount = async () => {
    const outcome = await submitNewAccount(values.newAccountEmail, values.newAccountPassword);
    settle(outcome, ["newAccountEmail", "newAccountPassword"]);
  };

  const signIn = async () => {
    const outcome = await submitSignIn(account, values.loginEmail, values.loginPassword);
    settle(outcome, ["loginEmail", "loginPassword"]);
  };

  const resetPassword = async () => {
    const outcome = await submitPasswordReset(account, values.resetCodeInput, values.newPassword);
    if (!outcome) return;
    if ("signedIn" in outcome) setResetMode(false);
    settle(outcome, ["resetCodeInput", "newPassword"]);
  };

  const submit = () => {
    const handler = { create: createAccount, reset: resetPassword, "sign-in": signIn }[mode];
    void handler();
  };

  const toggleResetMode = () => {
    setResetMode((current) => !current);
    setAccessError("");
  };

  /** Ends the session only: account, settings, owners and records stay; next sign-in opens records. */
  const signOut = () => {
    clearStoredSession();
    setSessionEmail("");
    onSignedOut();
  };

  return {
    account,
    sessionEmail,
    mode,
    values,
    accessError,
    updateField,
    submit,
    createAccount,
    signIn,
    resetPassword,
    signOut,
    toggleResetMode,
  };
}

export type AccessGate = ReturnType<typeof useAccessGate>;
