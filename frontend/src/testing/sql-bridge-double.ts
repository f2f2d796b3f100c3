/**
 * Stands in for the desktop shell's SQL bridge: puts the shell marker and call layer on the window and
 * runs `plugin:sql|load`, `plugin:sql|execute` and `plugin:sql|select` on a real in-memory SQLite
 * database, so the store's statement texts meet SQLite itself.
 */
import { callLayerGlobal, shellMarkerGlobal } from "../ipc/call-protocol";

interface SqliteStatement {
  run(params?: Record<string, unknown>): void;
  all(params?: Record<string, unknown>): unknown[];
}

export interface SqliteDatabase {
  prepare(query: string): SqliteStatement;
  exec(query: string): void;
  close(): void;
}

/** The few calls of sql.js (SQLite compiled to WebAssembly) the double uses. */
interface WasmStatement {
  bind(params: Record<string, unknown>): boolean;
  step(): boolean;
  getAsObject(): Record<string, unknown>;
  reset(): void;
  free(): boolean;
}

interface WasmDatabase {
  prepare(query: string): WasmStatement;
  exec(query: string): unknown;
  close(): void;
}

// Loaded by a name TypeScript does not resolve: the library's types would pull Node's globals into the
// browser program, and the double needs only the few calls above. WebAssembly rather than a native
// module, so installing the test packages builds nothing.
const sqliteModuleName = "sql.js";
const { default: initSqlJs } = (await import(/* @vite-ignore */ sqliteModuleName)) as {
  default: () => Promise<{ Database: new () => WasmDatabase }>;
};
const { Database } = await initSqlJs();

/**
 * Takes named values without their sigil, as `{ id }` for `$id`; a name the statement does not hold
 * is passed over, so each is offered with all three of SQLite's sigils.
 */
function withSigils(params: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(
    Object.entries(params).flatMap(([name, value]) =>
      ["$", ":", "@"].map((sigil) => [sigil + name, value ?? null]),
    ),
  );
}

function openDatabase(): SqliteDatabase {
  const db = new Database();
  // Steps a statement to its end; frees it even when a step fails.
  function rows(query: string, params: Record<string, unknown> | undefined): unknown[] {
    const statement = db.prepare(query);
    try {
      if (params) statement.bind(withSigils(params));
      const result: unknown[] = [];
      while (statement.step()) result.push(statement.getAsObject());
      return result;
    } finally {
      statement.free();
    }
  }
  return {
    prepare(query) {
      // Compiled once here, so a statement SQLite rejects fails where it is prepared.
      db.prepare(query).free();
      return {
        run: (params) => void rows(query, params),
        all: (params) => rows(query, params),
      };
    },
    exec: (query) => void db.exec(query),
    close: () => db.close(),
  };
}

export interface BridgeCall {
  command: string;
  args: Record<string, unknown>;
}

export interface SqlBridgeDouble {
  /** The database behind the bridge, for arranging rows and reading them back directly. */
  db: SqliteDatabase;
  /** Every call in the order it arrived. */
  calls: BridgeCall[];
  /** Statements the store ran through `plugin:sql|execute`, in order. */
  executed(): string[];
  /** From now on, calls for which `test` is true fail with `message` instead of running. */
  failWhen(test: (call: BridgeCall) => boolean, message?: string): void;
  /** Removes the globals and closes the database. */
  uninstall(): void;
}

export interface SqlBridgeOptions {
  /** Runs on the fresh database before any call, e.g. to lay down an older table. */
  arrange?: (db: SqliteDatabase) => void;
}

type ShellGlobals = Partial<Record<typeof shellMarkerGlobal | typeof callLayerGlobal, unknown>>;

/**
 * True when a JSON text holds a lone surrogate, which the shell's JSON reader refuses since UTF-8
 * cannot carry it. JSON.stringify writes only lone halves as \u escapes, pairs as they are.
 */
function holdsLoneSurrogate(json: string): boolean {
  return /(?<!\\)(?:\\\\)*\\u[dD][89a-fA-F][0-9a-fA-F]{2}/.test(json);
}

/** The bridge binds `$1`..`$n` positionally; SQLite itself names them "1".."n". */
function namedParameters(values: unknown[]): Record<string, unknown> {
  return Object.fromEntries(values.map((value, index) => [String(index + 1), value]));
}

function run(db: SqliteDatabase, call: BridgeCall): unknown {
  if (call.command === "plugin:sql|load") return call.args.db;
  const query = String(call.args.query);
  const values = Array.isArray(call.args.values) ? call.args.values : [];
  const statement = db.prepare(query);
  const params = values.length > 0 ? namedParameters(values) : undefined;
  if (call.command === "plugin:sql|select") return params ? statement.all(params) : statement.all();
  if (call.command === "plugin:sql|execute") {
    if (params) statement.run(params);
    else statement.run();
    return [0, 0];
  }
  throw `unknown command ${call.command}`;
}

export function installSqlBridgeDouble(options: SqlBridgeOptions = {}): SqlBridgeDouble {
  const db = openDatabase();
  options.arrange?.(db);
  const calls: BridgeCall[] = [];
  const failures: Array<{ test: (call: BridgeCall) => boolean; message: string }> = [];
  const globals = globalThis as unknown as ShellGlobals;

  const ipc = {
    async invoke(command: string, args: unknown = {}) {
      // Through JSON both ways, as the real transport does (undefined becomes null in arrays).
      const text = JSON.stringify(args);
      const call: BridgeCall = { command, args: JSON.parse(text) as Record<string, unknown> };
      calls.push(call);
      if (holdsLoneSurrogate(text)) {
        throw `invalid args for command ${command}: the arguments are not a JSON object`;
      }
      await Promise.resolve();
      const failure = failures.find((entry) => entry.test(call));
      if (failure) throw failure.message;
      try {
        return JSON.parse(JSON.stringify(run(db, call)) ?? "null") as unknown;
      } catch (error) {
        throw error instanceof Error ? error.message : String(error);
      }
    },
  };
  Object.defineProperty(globals, shellMarkerGlobal, { value: true, configurable: true });
  Object.defineProperty(globals, callLayerGlobal, { value: ipc, configurable: true });

  return {
    db,
    calls,
    executed: () =>
      calls
        .filter((call) => call.command === "plugin:sql|execute")
        .map((call) => String(call.args.query)),
    failWhen(test, message = "database is locked") {
      failures.push({ test, message });
    },
    uninstall() {
      delete globals[shellMarkerGlobal];
      delete globals[callLayerGlobal];
      db.close();
    },
  };
}
