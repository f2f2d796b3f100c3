/**
 * For tests: runs a program of the test machine (poppler, zbar, ImageMagick) in a scratch folder.
 * A program that is missing or fails throws, so a test that needs it fails instead of passing idle.
 */
import type { NodeModules } from "./pdf-inspection";
import { nodeModules } from "./pdf-inspection";

export interface ToolFolder {
  node: NodeModules;
  /** A path inside the scratch folder. */
  path(name: string): string;
  /** Runs the program and returns its standard output; `okStatuses` are the exit codes that count as success. */
  run(command: string, args: string[], okStatuses?: number[]): string;
}

/** Calls `work` with a fresh scratch folder, removed afterwards. */
export async function withToolFolder<T>(work: (folder: ToolFolder) => T | Promise<T>): Promise<T> {
  const node = await nodeModules();
  const root = node.mkdtempSync(node.join(node.tmpdir(), "vitrova-tool-"));
  const folder: ToolFolder = {
    node,
    path: (name) => node.join(root, name),
    run(command, args, okStatuses = [0]) {
      const result = node.spawnSync(command, args);
      if (result.error) {
        throw new Error(
          `${command} cannot be run (${result.error.message}): scripts/bootstrap installs it`,
        );
      }
      if (result.status === null || !okStatuses.includes(result.status)) {
        throw new Error(
          `${command} ${args.join(" ")} ended with ${result.status}: ${String(result.stderr)}`,
        );
      }
      return String(result.stdout);
    },
  };
  try {
    return await work(folder);
  } finally {
    node.rmSync(root, { recursive: true, force: true });
  }
}
