import { act, renderHook } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it } from "vitest";

import type { SharedApiSession } from "./api-session";
import { useApiSessionSource } from "./use-api-session-source";

function session(accessToken: string): SharedApiSession {
  return {
    apiUrl: "http://sunucu.test",
    accessToken,
    refreshToken: `${accessToken}-yenileme`,
    email: "danisman@ornek.com",
    role: "editor",
    accessExpiresAt: "",
    refreshExpiresAt: "",
  };
}

function renderSource(initial: SharedApiSession | null) {
  return renderHook(() => {
    const [apiSession, setApiSession] = useState(initial);
    return {
      apiSession,
      setApiSession,
      source: useApiSessionSource({ apiSession, setApiSession }),
    };
  });
}

describe("useApiSessionSource", () => {
  it("puts a renewal in force at once and in the state", () => {
    const first = session("bir");
    const renewed = session("iki");
    const { result } = renderSource(first);
    const { source } = result.current;

    act(() => source.replace(renewed, first));

    expect(source.current()).toBe(renewed);
    expect(result.current.apiSession).toBe(renewed);
  });

  it("drops a renewal that comes back after a sign-out or a new sign-in", () => {
    const first = session("bir");
    const { result } = renderSource(first);
    const { source } = result.current;

    act(() => result.current.setApiSession(null));
    act(() => source.replace(session("gec"), first));
    expect(source.current()).toBeNull();
    expect(result.current.apiSession).toBeNull();

    const signedIn = session("yeni");
    act(() => result.current.setApiSession(signedIn));
    act(() => source.replace(session("gec"), first));
    expect(source.current()).toBe(signedIn);
    expect(result.current.apiSession).toBe(signedIn);
  });
});
