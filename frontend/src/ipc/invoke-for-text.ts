import type { CommandArgs, ShellCommand } from "./commands";
import { invoke } from "./invoke";

/** `invoke` for the commands that answer with one text: rejects when the answer is anything else. */
export async function invokeForText<C extends ShellCommand>(
  command: C,
  args: CommandArgs[C],
): Promise<string> {
  const answer = await invoke(command, args);
  if (typeof answer !== "string") throw `${command}: the answer is not a text`;
  return answer;
}
