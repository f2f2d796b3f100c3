// SHA-256 of "gizli-sifre": the plain-digest verifier form, so no hashing is needed to sign in.
const gizliSifreDigest = "29e007923db5a295fc698f570fd00c9373d9accf1522948474ec18ff15a0c7be";

/** Stores an account and a session naming it, so the next App starts on the main screen. */
export function storeSignedInUser(email = "danisman@ornek.com"): void {
  localStorage.setItem(
    "vitrova-user-account",
    JSON.stringify({
      email,
      passwordHash: gizliSifreDigest,
      createdAt: "2024-01-01T00:00:00.000Z",
    }),
  );
  localStorage.setItem("vitrova-user-session", email);
}
