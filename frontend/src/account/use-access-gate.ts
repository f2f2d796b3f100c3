import type { AppState } from "../app/use-app-state";
import type { AccessField, AccessMode } from "./access-screen";
import type { AccessOutcome } from "./access-submissions";
import { submitNewAccount, submitPasswordReset, submitSignIn } from "./access-submissions";
import { clearStoredSession } from "./user-account";

/** The access screen's mode: create while there is no account, else reset or sign-in. */
export function accessMode(hasAccount: boolean, resetMode: boolean): AccessMode {
  if (!hasAccount) return "create";
  return resetMode ? "reset" : "sign-in";
}

/** Handlers of the access screen and of signing out; the typed values live in the App state. */
export function useAccessGate(state: AppState) {
  const { account, resetMode, setAccessError, setAccount, setSessionEmail, setActiveTab } = state;
  const mode = accessMode(account !== null, resetMode);

  const values: Record<AccessField, string> = {
    newAccountEmail: state.newAccountEmail,
    newAccountPassword: state.newAccountPassword,
    loginEmail: state.loginEmail,
    loginPassword: state.loginPassword,
    resetCodeInput: state.resetCodeInput,
    newPassword: state.newPassword,
  };

  const setters: Record<AccessField, (value: string) => void> = {
    newAccountEmail: state.setNewAccountEmail,
    newAccountPassword: state.setNewAccountPassword,
    loginEmail: state.setLoginEmail,
    loginPassword: state.setLoginPassword,
    resetCodeInput: state.setResetCodeInput,
    newPassword: state.setNewPassword,
  };

  const updateField = (field: AccessField, value: string) => {
    setters[field](value);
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
    for (const field of emptied) setters[field]("");
    setAccessError("");
  };

  const createAccount = async () => {
    const outcome = await submitNewAccount(state.newAccountEmail, state.newAccountPassword);
    settle(outcome, ["newAccountEmail", "newAccountPassword"]);
  };

  const signIn = async () => {
    const outcome = await submitSignIn(account, state.loginEmail, state.loginPassword);
    settle(outcome, ["loginEmail", "loginPassword"]);
  };

  const resetPassword = async () => {
    const outcome = await submitPasswordReset(account, state.resetCodeInput, state.newPassword);
    if (!outcome) return;
    if ("signedIn" in outcome) state.setResetMode(false);
    settle(outcome, ["resetCodeInput", "newPassword"]);
  };

  const submit = () => {
    const handler = { create: createAccount, reset: resetPassword, "sign-in": signIn }[mode];
    void handler();
  };

  const toggleResetMode = () => {
    state.setResetMode((current) => !current);
    setAccessError("");
  };

  /** Ends the session only: account, settings, owners and records stay; next sign-in opens records. */
  const signOut = () => {
    clearStoredSession();
    setSessionEmail("");
    setActiveTab("records");
  };

  return {
    mode,
    values,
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
