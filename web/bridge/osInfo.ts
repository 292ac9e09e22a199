/** The operating system's name and version, which the host hands the page before any script runs. */
function osInfo() {
  const info = window.__CALMERIA_OS__;
  if (!info) throw new Error("Informations système indisponibles hors de l'application de bureau");
  return info;
}

/** The platform name ("linux", "macos", "windows"); fails outside the host. */
export function platformName(): string {
  return osInfo().platform;
}

/** The operating system's version; fails outside the host. */
export function systemVersion(): string {
  return osInfo().version;
}
