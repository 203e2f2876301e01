/** The service's base URL, fixed at build time (see vite.config.ts). */
declare const __SERVICE_URL__: string;
