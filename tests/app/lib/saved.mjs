// The saved project as the real-program tests of its copy look at it: runs of the editor, commits,
// and the host's copy (saved-project.json in the profile folder) read from outside.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { waitFor } from './harness.mjs';

export const COPY = 'saved-project.json';
export const generationOf = (text) => Number(/"savedGeneration":(\d+)\}$/.exec(text ?? '')?.[1] ?? 0);

export function hostCopy(profile) {
  const path = join(profile, COPY);
  return existsSync(path) ? readFileSync(path, 'utf8') : null;
}

// `openEditor(host)` opens a run once its project is open; runs a failed test left open are closed
// after it (`afterEach` of node:test), so that the next test gets a session.
export function editorRuns(afterEach) {
  const runs = new Set();
  afterEach(async () => {
    for (const app of runs) await app.close().catch(() => {});
    runs.clear();
  });
  return async function openEditor(host) {
    const app = await host.open();
    runs.add(app);
    await app.session.executeAsync(() => window.zanfora.started);
    return app;
  };
}

// One commit: a new text layer (NEW), recorded and stored as a press of the button would.
export const commit = (session) => session.execute(() => {
  window.zanfora.addTextLayerAction();
  return window.zanfora.state.layers.length;
});

export const layersOf = (session) => session.execute(() => window.zanfora.state.layers.length);

export const storedGeneration = (session) => session.execute(() =>
  Number(/"savedGeneration":(\d+)\}$/.exec(localStorage.getItem('zanforaState'))?.[1] ?? 0));

// Every record stored so far is in the host's copy.
export async function copied(session, profile) {
  const generation = await storedGeneration(session);
  await waitFor(() => generation > 0 && generationOf(hostCopy(profile)) >= generation,
    `the host copy of generation ${generation}`, 5000, 2);
}

// A first start from here on: local storage emptied and the host's copies removed, as the reset
// does (the copy would otherwise bring the project back).
export const forgetSaved = (session) => session.executeAsync(async () => {
  localStorage.clear();
  await window.__HOST__.invoke('store:forget_saved');
});

// The stored record as a project file holds it: without the generation that orders saved copies.
export function withoutGeneration(text) {
  const record = JSON.parse(text);
  delete record.savedGeneration;
  return JSON.stringify(record);
}
