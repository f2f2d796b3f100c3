import type { CallOptions, CommandArgs, ShellCommand } from "./commands";
import { shellIpc } from "./shell-globals";
import { wellFormedCall } from "./well-formed-text";

/** Text of a failure as a caller shows it: the shell rejects with plain texts, other code with Errors. */
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}

/**
 * Sends one command to the desktop shell. Resolves with the command's JSON result, unchecked (the
 * caller checks its shape); rejects with the
 * shell's error text itself (a string, never an Error object). A lone surrogate in any text sent
 * (pasted or imported text may hold one) goes as U+FFFD, since the shell takes only UTF-8.
 */
export async function invoke<C extends ShellCommand>(
  command: C,
  args: CommandArgs[C],
  options: CallOptions = {},
): Promise<unknown> {
  const ipc = shellIpc();
  if (!ipc) throw `${command}: the desktop shell is not available`;
  try {
    const call = wellFormedCall(args, options);
    return await ipc.invoke(command, call.args, call.options);
  } catch (error) {
    throw errorText(error);
  }
}
