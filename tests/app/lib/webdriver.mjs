// A minimal W3C WebDriver client over fetch: just the commands the app tests use.

export class WebDriverError extends Error {
  constructor(status, body) {
    super(`${body?.value?.error ?? status}: ${body?.value?.message ?? JSON.stringify(body)}`);
    this.name = 'WebDriverError';
    this.error = body?.value?.error;
  }
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const parsed = await response.json().catch(() => null);
  if (!response.ok) throw new WebDriverError(response.status, parsed);
  return parsed?.value;
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async create(base, capabilities) {
    const value = await request(base, 'POST', '/session', { capabilities });
    return new Session(base, value.sessionId);
  }

  command(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  // Runs `fn` (a function or the text of a function body) in the page with `args`.
  execute(fn, ...args) {
    return this.command('POST', '/execute/sync', { script: scriptBody(fn), args });
  }

  // Like execute, but `fn` may be async: its resolved value is the result, a
  // rejection comes back as {error: message}.
  executeAsync(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error && error.message || error) }));`;
    return this.command('POST', '/execute/async', { script, args }).then((r) => {
      if (r && 'error' in r) throw new Error(r.error);
      return r?.value;
    });
  }

  // Like executeAsync but hands back a rejection's message instead of throwing.
  settle(fn, ...args) {
    return this.executeAsync(fn, ...args).then((value) => ({ value }), (error) => ({ error: error.message }));
  }

  url() { return this.command('GET', '/url'); }
  navigate(url) { return this.command('POST', '/url', { url }); }
  title() { return this.command('GET', '/title'); }
  screenshot() { return this.command('GET', '/screenshot').then((b64) => Buffer.from(b64, 'base64')); }
  async findElement(css) {
    const value = await this.command('POST', '/element', { using: 'css selector', value: css });
    return Object.values(value)[0];
  }
  click(elementId) { return this.command('POST', `/element/${elementId}/click`, {}); }
  // Key presses as one input source: `keys` is a list of {type: 'keyDown'|'keyUp', value}.
  async keys(keys) {
    await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: keys }] });
    await this.command('DELETE', '/actions');
  }
  alertText() { return this.command('GET', '/alert/text'); }
  acceptAlert() { return this.command('POST', '/alert/accept', {}); }
  dismissAlert() { return this.command('POST', '/alert/dismiss', {}); }
  delete() { return request(this.base, 'DELETE', `/session/${this.id}`); }
}

function scriptBody(fn) {
  return typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : fn;
}

export async function driverReady(base) {
  try {
    const value = await request(base, 'GET', '/status');
    return value?.ready !== false;
  } catch {
    return false;
  }
}
