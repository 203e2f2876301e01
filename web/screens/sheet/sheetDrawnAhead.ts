/**
 * Set around a sheet drawn ahead out of sight (see drawAhead): it draws where
 * it stands instead of over the main area, and is no modal, so it neither
 * takes the focus nor answers Escape.
 */
import { createContext } from "react";

export const SheetDrawnAhead = createContext(false);
