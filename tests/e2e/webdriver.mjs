// A small W3C WebDriver client over plain HTTP: just the commands the end-to-end roads use.

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';
const COMMAND_TIMEOUT_MS = 45_000;

export class WebDriverError extends Error {
  constructor(command, status, value) {
    super(`${command}: HTTP ${status} ${value?.error ?? ''}: ${value?.message ?? JSON.stringify(value)}`);
    this.error = value?.error;
  }
}

async function call(baseUrl, method, path, body) {
  const response = await send(baseUrl, method, path, body);
  const payload = await response.json().catch(() => ({}));
  if (!response.ok) throw new WebDriverError(`${method} ${path}`, response.status, payload.value);
  return payload.value;
}

async function send(baseUrl, method, path, body) {
  try {
    return await fetch(`${baseUrl}${path}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
      // A command that never answers (a page that never finishes loading) fails the road instead of hanging it.
      signal: AbortSignal.timeout(COMMAND_TIMEOUT_MS),
    });
  } catch (error) {
    throw new Error(`${method} ${path}: no answer from WebKitWebDriver (${error.message})`);
  }
}

/** True once the driver at `baseUrl` answers and is ready for a session. */
export async function driverReady(baseUrl) {
  try {
    const status = await call(baseUrl, 'GET', '/status');
    return status?.ready !== false;
  } catch {
    return false;
  }
}

export class Session {
  static async create(baseUrl, capabilities) {
    const value = await call(baseUrl, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new Session(baseUrl, value.sessionId);
  }

  constructor(baseUrl, id) {
    this.baseUrl = baseUrl;
    this.id = id;
  }

  command(method, path, body) {
    return call(this.baseUrl, method, `/session/${this.id}${path}`, body);
  }

  /** Runs `script` (a function body; `arguments` holds `args`) in the page and returns its result. */
  execute(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  /** Polls `script` until it returns a truthy value, which is returned; fails after `timeoutMs`. */
  async waitFor(description, script, { timeoutMs = 20_000, intervalMs = 100, args = [] } = {}) {
    const deadline = Date.now() + timeoutMs;
    let last;
    for (;;) {
      last = await this.execute(script, ...args);
      if (last) return last;
      if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${description} (last: ${JSON.stringify(last)})`);
      await new Promise((resolve) => setTimeout(resolve, intervalMs));
    }
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  click(elementId) {
    return this.command('POST', `/element/${elementId}/click`, {});
  }

  refresh() {
    return this.command('POST', '/refresh', {});
  }

  async findElements(using, value) {
    const found = await this.command('POST', '/elements', { using, value });
    return found.map((element) => element[ELEMENT_KEY]);
  }

  isDisplayed(elementId) {
    return this.command('GET', `/element/${elementId}/displayed`);
  }

  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  delete() {
    return call(this.baseUrl, 'DELETE', `/session/${this.id}`);
  }
}
