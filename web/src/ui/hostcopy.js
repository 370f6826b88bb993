// The host's copy of the saved record. Every record the page stores in local storage goes to the
// host as well, which keeps it in the profile folder with a safe write; the web view writes its own
// storage late and may drop it without a word. A write the host cannot make is said at once, in a
// lasting notice, until a write succeeds. Where there is no host (a plain browser) nothing happens.
import { setLastingNotice } from './notice.js';

export const HOST_COPY_FAILED = 'CHANGES ARE NOT BEING SAVED: ';
const KEEP = 'store:keep_saved';
const READ = 'store:read_saved';
const FORGET = 'store:forget_saved';

const host = () => (typeof window.__HOST__ === 'object' ? window.__HOST__ : null);

// Outcomes arrive as answers to the page's calls and as the host's own events; each carries how
// many writes had ended, so an older outcome never overrides a newer one.
let latestAttempts = -1;
function tell({ failure = null, attempts = 0 } = {}) {
  if (attempts < latestAttempts) return;
  latestAttempts = attempts;
  setLastingNotice('hostcopy', failure ? HOST_COPY_FAILED + failure : null);
}

export function followHostCopy() {
  window.addEventListener('hostsavedcopy', (event) => tell(event.detail ?? {}));
}

// Hands the stored text to the host in a task of its own, right after the commit's handler (the
// hand-over of a record of megabytes costs milliseconds the commit need not wait for); texts that
// come faster than that go as the latest one. Never waits for the disk.
let waiting = null;
// False once the host has answered that it keeps no copy (a backend without one): the page then
// hands nothing over, and no write of it can fail.
let hostKeepsCopy = true;
export function keepHostCopy(text) {
  if (!host() || !hostKeepsCopy || !text) return;
  const scheduled = waiting !== null;
  waiting = text;
  if (!scheduled) setTimeout(handOver, 0);
}

function handOver() {
  const text = waiting;
  waiting = null;
  host().invoke(KEEP, { text }).then(tell, (error) => {
    setLastingNotice('hostcopy', HOST_COPY_FAILED + String(error?.message ?? error));
  });
}

// -> {current, previous}: each {generation, bytes} or null where missing; null where the host
// keeps no copy. Only the files' ends are read: a start whose local record is the newest reads no
// copy whole.
export async function peekHostCopies() {
  const bridge = host();
  if (!bridge) return null;
  try {
    const copies = await bridge.invoke(READ);
    if (copies?.kept === false) {
      hostKeepsCopy = false;
      return null;
    }
    tell(copies);
    return copies;
  } catch (error) {
    console.warn('保存データの読み込みスキップ:', error);
    return null;
  }
}

// The text of the host's 'current' or 'previous' copy, or null (missing, or damaged: the host has
// moved it aside).
export async function readHostCopy(which) {
  try {
    const { text } = await host().invoke(READ, { copy: which });
    return typeof text === 'string' ? text : null;
  } catch (error) {
    console.warn('保存データの読み込みスキップ:', error);
    return null;
  }
}

// The reset: both of the host's generations go. Resolves either way.
export async function forgetHostCopy() {
  const bridge = host();
  if (!bridge) return;
  try {
    await bridge.invoke(FORGET);
  } catch (error) {
    console.warn(error);
  }
}
