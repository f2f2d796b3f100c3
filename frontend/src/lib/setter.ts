import type { Dispatch, SetStateAction } from "react";

/** What `useState` gives to change its value: a new value, or a function of the current one. */
export type Setter<T> = Dispatch<SetStateAction<T>>;
