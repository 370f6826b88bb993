// The bytes of the project's pictures, once per distinct picture, keyed by the SHA-256 of the bytes,
// in the web view's IndexedDB (in the program: the profile folder, kept across restarts like the
// saved record). Never in the saved record: local storage holds about 5 MB, one photo as much.
// Every function resolves; failures come back as values ({ok: false, reason}).
const DB_NAME = 'zanforaImages';
const STORE = 'images';

let opened = null;

function request(req) {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function openDb() {
  if (!opened) {
    opened = new Promise((resolve, reject) => {
      let req;
      try {
        req = indexedDB.open(DB_NAME, 1);
      } catch (error) {
        reject(error);
        return;
      }
      req.onupgradeneeded = () => req.result.createObjectStore(STORE);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
      req.onblocked = () => reject(new Error('the image store is held by another window'));
    });
    opened.catch(() => { opened = null; });
  }
  return opened;
}

// A transaction's end: writes count as stored only once it completes (the data is then durable as
// far as the web view promises), never at the request's success.
function finished(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onabort = () => reject(tx.error ?? new Error('the write was cut off'));
    tx.onerror = () => reject(tx.error);
  });
}

const why = (error) => (error?.name === 'QuotaExceededError' ? 'there is no room left to store it' : (error?.message || String(error)));

// Stores the bytes under `hash` ({ok: true} also when already there).
export async function putImage(hash, bytes, mime) {
  try {
    const db = await openDb();
    const tx = db.transaction(STORE, 'readwrite');
    const store = tx.objectStore(STORE);
    const have = await request(store.getKey(hash));
    if (have === undefined) store.put({ mime, bytes: new Blob([bytes], { type: mime }) }, hash);
    await finished(tx);
    return { ok: true };
  } catch (error) {
    return { ok: false, reason: why(error) };
  }
}

// -> {mime, bytes: Blob} or null when the store does not hold it (or cannot be read).
export async function getImage(hash) {
  try {
    const db = await openDb();
    const entry = await request(db.transaction(STORE).objectStore(STORE).get(hash));
    return entry && entry.bytes instanceof Blob ? entry : null;
  } catch {
    return null;
  }
}

// Removes every picture `keep` (a Set of hashes) does not name; -> how many went.
export async function collectImages(keep) {
  try {
    const db = await openDb();
    const tx = db.transaction(STORE, 'readwrite');
    const store = tx.objectStore(STORE);
    const keys = await request(store.getAllKeys());
    let removed = 0;
    for (const key of keys) {
      if (!keep.has(key)) {
        store.delete(key);
        removed += 1;
      }
    }
    await finished(tx);
    return removed;
  } catch {
    return 0;
  }
}

// The hashes the store holds (for tests and benchmarks).
export async function storedImages() {
  try {
    const db = await openDb();
    return await request(db.transaction(STORE).objectStore(STORE).getAllKeys());
  } catch {
    return [];
  }
}
