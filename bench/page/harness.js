// In-page driver of the measurements. Every entry point returns plain data (lists of milliseconds),
// so the same calls work through Playwright and through WebDriver. Statistics are made outside.
(() => {
  const zb = (window.zb = window.zb || {});
  const copy = (v) => JSON.parse(JSON.stringify(v));
  const now = () => performance.now();

  // Contenders draw into canvases kept in the document but out of sight.
  function host() {
    let el = document.getElementById('zb-host');
    if (!el) {
      el = document.createElement('div');
      el.id = 'zb-host';
      el.style.cssText = 'position:fixed;left:-30000px;top:0;pointer-events:none';
      document.body.appendChild(el);
    }
    return el;
  }
  const editor = () => window.zanfora;
  const byId = (id) => document.getElementById(id);

  zb.fontsFor = async (scene) => {
    await document.fonts.ready;
    await Promise.all(scene.layers.map((l) =>
      document.fonts.load(`${l.isItalic ? 'italic ' : ''}${l.isBold ? 'bold ' : ''}${l.fontSize}px ${l.fontFamily}`, l.text || ' ')));
    return true;
  };

  zb.applyToEditor = (scene) => {
    const z = editor();
    for (const [k, v] of Object.entries(scene.fields)) if (byId(k)) byId(k).value = v;
    if (byId('bgColorText')) byId('bgColorText').value = scene.fields.bgColor;
    Object.assign(z.state, {
      layers: copy(scene.layers), shapes: copy(scene.shapes),
      activeLayerType: scene.activeLayerType, activeLayerId: scene.activeLayerId,
      isDragging: false, dragTargetLayer: null,
    });
  };

  let straight = null, bare = null, floor = null, rebuilt = null;
  const makers = {
    editor(scene) {
      zb.applyToEditor(scene);
      return { canvas: byId('thumbnailCanvas'), draw: () => editor().drawThumbnail() };
    },
    straight(scene) {
      straight = straight || zb.createStraight(host());
      return { canvas: straight.canvas, draw: () => straight.draw(scene) };
    },
    bare(scene) {
      bare = bare || zb.createBare(host());
      return { canvas: bare.canvas, draw: () => bare.draw(scene) };
    },
    konva(scene) {
      return zb.createKonva(host(), scene);
    },
    floor(scene) {
      floor = floor || zb.createFloor(host());
      floor.prepare(scene);
      return { canvas: floor.canvas, draw: () => floor.draw(), destroy: () => floor.release() };
    },
    rebuilt(scene) {
      rebuilt = rebuilt || zb.createFloor(host(), { rebuild: true });
      rebuilt.prepare(scene);
      return { canvas: rebuilt.canvas, draw: () => rebuilt.draw(), destroy: () => rebuilt.release() };
    },
  };

  // A 1-pixel read makes the engine finish the queued drawing before the loop's clock stops.
  const drain = (canvas) => canvas.getContext('2d').getImageData(0, 0, 1, 1);

  function loop(draw, n, warm) {
    for (let i = 0; i < warm; i++) draw(i);
    const samples = new Array(n);
    const t0 = now();
    for (let i = 0; i < n; i++) {
      const a = now();
      draw(i);
      samples[i] = now() - a;
    }
    return { samples, t0 };
  }

  // One contender drawing one scene n times; loopMs includes draining the queued work once.
  zb.compose = (kind, scene, n, warm = 5) => {
    const c = makers[kind](scene);
    const { samples, t0 } = loop(c.draw, n, warm);
    drain(c.canvas);
    const loopMs = (now() - t0) / n;
    if (c.destroy) c.destroy();
    return { samples, loopMs };
  };

  // Every contender drawing one scene n times, interleaved: rounds of `block` draws each, the
  // contenders taking turns at going first, so that a slow spell of a loaded machine falls on all
  // of them alike. Each block ends by draining the contender's queued work, inside its clock.
  // The editor is made last: the other contenders must not change its scene.
  zb.composeAll = (kinds, scene, n, block = 6, warm = 5) => {
    const order = [...kinds.filter((k) => k !== 'editor'), ...kinds.filter((k) => k === 'editor')];
    const made = Object.fromEntries(order.map((k) => [k, makers[k](scene)]));
    const out = {};
    for (const k of kinds) {
      for (let i = 0; i < warm; i++) made[k].draw(i);
      drain(made[k].canvas);
      out[k] = { samples: [], total: 0 };
    }
    const rounds = Math.ceil(n / block);
    for (let r = 0; r < rounds; r++) {
      for (let j = 0; j < kinds.length; j++) {
        const k = kinds[(r + j) % kinds.length];
        const c = made[k], o = out[k];
        const t0 = now();
        for (let i = 0; i < block; i++) {
          const a = now();
          c.draw(i);
          o.samples.push(now() - a);
        }
        drain(c.canvas);
        o.total += now() - t0;
      }
    }
    for (const k of kinds) if (made[k].destroy) made[k].destroy();
    return Object.fromEntries(kinds.map((k) => [k, { samples: out[k].samples, loopMs: out[k].total / out[k].samples.length }]));
  };

  // The last visible graphic layer is the one a press on its anchor picks (last entry first).
  function dragTarget(state) {
    for (let i = state.shapes.length - 1; i >= 0; i--) if (state.shapes[i].visible) return state.shapes[i];
    return null;
  }

  function clientPoint(canvas, x, y) {
    const box = canvas.getBoundingClientRect();
    return [box.left + (x * box.width) / canvas.width, box.top + (y * box.height) / canvas.height];
  }
  // The page drags through Pointer Events; pointer 1 is the mouse, and its left button is held from
  // the press to the release.
  const mouse = (type, x, y) => new PointerEvent(type, {
    bubbles: true, cancelable: true, clientX: x, clientY: y, button: type === 'pointermove' ? -1 : 0,
    buttons: type === 'pointerup' ? 0 : 1, pointerId: 1, pointerType: 'mouse', isPrimary: true, view: window,
  });

  // n pointer moves of a graphic-layer drag through the page's own handlers, each timed; the pointer
  // goes back and forth by `step` client pixels so the layer stays on the canvas.
  zb.drag = (scene, n, step = 3, warm = 5) => {
    const z = editor();
    zb.applyToEditor(scene);
    z.drawThumbnail();
    const target = dragTarget(z.state);
    z.setActiveLayer('shape', target.id);
    const canvas = byId('thumbnailCanvas');
    const [x0, y0] = clientPoint(canvas, canvas.width / 2 + target.posX, canvas.height / 2 - target.posY);
    byId('canvasContainer').dispatchEvent(mouse('pointerdown', x0, y0));
    if (!z.state.isDragging) throw new Error('the press did not start a drag');
    let x = x0;
    const move = (i) => { x += i % 2 === 0 ? step : -step; window.dispatchEvent(mouse('pointermove', x, y0)); };
    const { samples, t0 } = loop(move, n, warm);
    drain(canvas);
    const loopMs = (now() - t0) / n;
    window.dispatchEvent(mouse('pointerup', x, y0));
    return { samples, loopMs, target: target.id };
  };

  // The straightforward composition of the same drag: grid, guide, and the target moving.
  zb.dragStraight = (scene, n, step = 3, warm = 5) => {
    straight = straight || zb.createStraight(host());
    const s = copy(scene);
    const target = dragTarget(s);
    const drag = { type: 'shape', target };
    const { samples, t0 } = loop((i) => { target.posX += i % 2 === 0 ? step : -step; straight.draw(s, drag); }, n, warm);
    drain(straight.canvas);
    return { samples, loopMs: (now() - t0) / n };
  };

  // One saveHistory over a history of N snapshots, against JSON.stringify + setItem of the very
  // record it writes, built outside the clock from the same history objects. Web storage skips a
  // write whose value equals the stored one, so every round writes a record different from the
  // last (the file name alternates between two names of one length), and both contenders start
  // each round from the same freshly built history.
  zb.commit = (scene, sizes, iters) => {
    const z = editor(), st = z.state;
    zb.applyToEditor(scene);
    z.drawThumbnail();
    z.saveHistory();
    const snap = st.historyStack[st.historyIndex];
    const name = byId('fileName').value || 'zb';
    const names = [name, name.slice(0, -1) + (name.endsWith('x') ? 'y' : 'x')];
    const stored = () => localStorage.getItem('zanforaState') || '';
    // What saveHistory writes once it has appended its snapshot, in its field order.
    const recordAfterPush = () => {
      st.historyStack.push(copy(snap));
      st.historyIndex++;
      const f = z.readFields();
      return {
        layers: st.layers, shapes: st.shapes, activeLayerType: st.activeLayerType, activeLayerId: st.activeLayerId,
        historyStack: st.historyStack, historyIndex: st.historyIndex, canvasWidth: f.canvasWidth,
        canvasHeight: f.canvasHeight, bgColor: f.bgColor, gridDivX: f.gridDivX, gridDivY: f.gridDivY, fileName: f.fileName,
      };
    };
    const out = [];
    for (const n of sizes) {
      const reset = (k) => {
        st.historyStack = Array.from({ length: n }, () => copy(snap));
        st.historyIndex = n - 1;
        byId('fileName').value = names[k % 2];
      };
      // The contenders take turns at going first, so that neither always pays for the garbage
      // the other's round left behind.
      const rounds = Math.max(6, Math.round(iters * Math.min(1, 500 / n)));
      const save = [], cold = [], bareSamples = [];
      let kept = n + 1, chars = 0, same = true;
      // The page serialises a snapshot once and keeps its text: the first write of a history read
      // from storage serialises it all ("cold"), every later write only the document and the new
      // snapshot. The timed write is such a later one (its history written once before, untimed),
      // and the cold write of the same history is timed too, in the other rounds.
      let calls = 0;
      const editorRound = (k) => {
        reset(k);
        if (calls++ % 2 === 0) {
          z.saveToLocalStorage();
          const a = now();
          z.saveHistory();
          save.push(now() - a);
        } else {
          const a = now();
          z.saveHistory();
          cold.push(now() - a);
        }
        kept = Math.min(kept, st.historyStack.length);
        return stored();
      };
      const bareRound = (k) => {
        reset(k);
        const record = recordAfterPush();
        const a = now();
        localStorage.setItem('zanforaState', JSON.stringify(record));
        bareSamples.push(now() - a);
        return stored();
      };
      for (let k = 0; k < rounds; k++) {
        let written, other;
        if (k % 2 === 0) { written = editorRound(k); other = bareRound(k + 1); }
        else { other = bareRound(k); written = editorRound(k + 1); }
        chars = written.length;
        if (k === 0) same = other.length === chars && other !== written;
      }
      reset(0);
      out.push({ snapshots: n, chars, kept, same, save, cold, bare: bareSamples });
    }
    byId('fileName').value = name;
    return out;
  };

  function difference(a, b, width) {
    let max = 0, over = 0, firstOver = -1;
    for (let i = 0; i < a.length; i++) {
      const d = Math.abs(a[i] - b[i]);
      if (d > max) max = d;
      if (d > 0) { over++; if (firstOver < 0) firstOver = i >> 2; }
    }
    const at = firstOver < 0 ? null : [firstOver % width, Math.floor(firstOver / width)];
    return { max, over, at };
  }

  // The cost of NEW as the project grows: a project of n text layers with the history that n
  // clicks of NEW leave (the last snapshots, as many as the storage quota keeps), then `clicks`
  // clicks of the NEW button, each timed to the end of its handler (add, card rebuild, redraw,
  // record, write) and to the page laid out again. The layers are copies of the one NEW makes.
  zb.growth = (scene, sizes, clicks, keep = 60) => {
    const z = editor(), st = z.state;
    const button = byId('addLayerBtn');
    const out = [];
    for (const n of sizes) {
      localStorage.removeItem('zanforaState');
      zb.applyToEditor(scene);
      st.historyStack = []; st.historyIndex = -1;
      button.click();
      const made = copy(st.layers[st.layers.length - 1]);
      delete made.bounds;
      const layers = copy(scene.layers);
      while (layers.length < n) layers.push({ ...copy(made), id: layers.length + 1 });
      const f = z.readFields();
      const snapshotOf = (k) => ({
        layers: copy(layers.slice(0, k)), shapes: copy(scene.shapes), activeLayerType: 'text',
        activeLayerId: layers[k - 1].id, canvasWidth: f.canvasWidth, canvasHeight: f.canvasHeight,
        bgColor: f.bgColor, gridDivX: f.gridDivX, gridDivY: f.gridDivY,
      });
      st.layers = copy(layers);
      st.historyStack = [];
      for (let k = Math.max(1, n - keep + 1); k <= n; k++) st.historyStack.push(snapshotOf(k));
      st.historyIndex = st.historyStack.length - 1;
      z.saveToLocalStorage(); // trims the history to what the quota holds, as the clicks before did
      z.setActiveLayer('text', layers[n - 1].id);
      void document.body.offsetHeight;
      const handler = [], laidOut = [];
      for (let i = 0; i < clicks; i++) {
        const a = now();
        button.click();
        const b = now();
        void document.body.offsetHeight;
        handler.push(b - a);
        laidOut.push(now() - a);
      }
      out.push({ layers: n, snapshots: st.historyStack.length, chars: (localStorage.getItem('zanforaState') || '').length, handler, laidOut });
    }
    return out;
  };

  // Pixels of the editor's composition against the straightforward one and against the floor, for
  // one scene. `over` counts the channels that differ at all.
  zb.compare = (scene) => {
    const z = editor();
    zb.applyToEditor(scene);
    z.drawThumbnail();
    const ec = byId('thumbnailCanvas');
    const a = ec.getContext('2d').getImageData(0, 0, ec.width, ec.height).data;
    const result = { width: ec.width, height: ec.height };
    straight = straight || zb.createStraight(host());
    straight.draw(scene);
    // The floor and its rebuilding twin know the seven kinds only: pictures are compared with the
    // straightforward composition alone.
    if (scene.shapes.some((s) => s.type === 'image')) {
      result.straight = difference(a, straight.ctx.getImageData(0, 0, ec.width, ec.height).data, ec.width);
      result.floor = result.rebuilt = { max: 0, over: 0, skipped: true, note: 'n/a (pictures)' };
      return result;
    }
    floor = floor || zb.createFloor(host());
    floor.prepare(scene);
    floor.draw();
    rebuilt = rebuilt || zb.createFloor(host(), { rebuild: true });
    rebuilt.prepare(scene);
    rebuilt.draw();
    rebuilt.draw(); // the second draw renders meshes made for it, after releasing the first ones
    for (const [name, c] of [['straight', straight], ['floor', floor], ['rebuilt', rebuilt]]) {
      const cv = c.canvas;
      if (cv.width !== ec.width || cv.height !== ec.height) {
        result[name] = { max: 255, over: -1, note: `size ${cv.width}x${cv.height}` };
        continue;
      }
      result[name] = difference(a, c.ctx.getImageData(0, 0, cv.width, cv.height).data, ec.width);
    }
    floor.release();
    rebuilt.release();
    return result;
  };

  // Marks the first composition once it has happened: the first draw writes `bounds`.
  zb.composedYet = () => !!(editor() && editor().state.layers.some((l) => l.bounds));
})();
